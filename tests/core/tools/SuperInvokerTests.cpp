// Delayed calls that live and die with the component they run on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tools/SuperInvoker.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

namespace {

// Exercises calls queued on a component and run by the frame loop. SetUp loads a scene with two
// hosts, Record makes a callback that logs the frame number at which it fires, and Frames advances
// the clock by 0.25 s at a time, so the log shows both whether and when a call came. Tests queue
// first, then run frames, with any disabling or stopping in between.
struct Host : engine::Component {};

struct SuperInvokerTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    Host* host = nullptr;
    Host* other = nullptr;
    std::vector<int> calls;  // frame numbers of the calls

    void SetUp() override
    {
        app.AddScene({"s", [this](engine::Scene& s) {
                          host = &s.CreateObject("host").AddComponent<Host>();
                          other = &s.CreateObject("other").AddComponent<Host>();
                      }});
        app.LoadScene(0);
    }
    std::function<void()> Record()
    {
        return [this] { calls.push_back(app.time().frameCount()); };
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) app.Frame(0.25);
    }
};

}  // namespace

TEST_F(SuperInvokerTest, CallsOnceAfterOneFrameOrAfterTheDelay)
{
    SuperInvoker::SuperInvoke(*host, Record());
    SuperInvoker::SuperInvoke(*host, Record(), 0.5f);  // two frames of 0.25 s
    Frames(5);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(SuperInvokerTest, DisablingTheComponentDropsItsPendingCalls)
{
    const std::vector<std::function<void(Host&)>> stops = {
        [](Host& h) { h.SetEnabled(false); },
        [](Host& h) { h.gameObject().SetActive(false); },
    };
    // Both ways of stopping are undone before the frames run, so the calls stay away because they
    // were dropped, not because the host is still disabled.
    for (const auto& stop : stops) {
        calls.clear();
        SuperInvoker::SuperInvoke(*host, Record());
        SuperInvoker::SuperInvoke(*host, Record(), 0.5f);
        stop(*host);
        host->SetEnabled(true);  // coming back does not bring them back
        host->gameObject().SetActive(true);
        Frames(4);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(SuperInvokerTest, StopSuperInvokeStopsEveryRoutineOfThatComponentOnly)
{
    int otherRoutineSteps = 0;
    SuperInvoker::SuperInvoke(*host, Record());
    SuperInvoker::SuperInvoke(*host, Record(), 0.5f);
    // A routine started directly on the host, without SuperInvoke. It asks to wait one frame after
    // its first step, so a count stuck at 1 proves that StopSuperInvoke ended it too.
    host->StartRoutine([&] {
        ++otherRoutineSteps;
        return engine::Wait::Frame();
    });
    SuperInvoker::SuperInvoke(*other, Record(), 0.5f);

    SuperInvoker::StopSuperInvoke(*host);
    Frames(3);
    EXPECT_EQ(calls, std::vector<int>{2});  // only the other component's call
    EXPECT_EQ(otherRoutineSteps, 1);        // the first step ran when it started
}
