// Routines and delayed calls: when they resume and when they stop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// Adds nothing to Component; the tests only need a component they can start routines and delayed
// calls on.
struct Host : Component {};

// LoadScene runs the scene callback that fills `host`, and it must have done so by the time SetUp
// ends, since the tests use `host` at once. The scene owns the object; the fixture only points at
// it.
struct RoutineTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    Host* host = nullptr;
    void SetUp() override
    {
        app.AddScene({"r", [this](Scene& s) { host = &s.CreateObject("host").AddComponent<Host>(); }});
        app.LoadScene(0);
    }
    // Runs frames of 0.1 s and returns the frame numbers at which `hits` grew.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) app.Frame(0.1);
    }
};

}  // namespace

TEST_F(RoutineTest, StepsRunAtOnceThenAfterEachWait)
{
    std::vector<int> frames;
    // `step` lives in the mutable lambda, so each resume carries on at the next case.
    host->StartRoutine([&, step = 0]() mutable {
        frames.push_back(app.time().frameCount());
        switch (step++) {
            case 0: return Wait::Frame();
            case 1: return Wait::Seconds(0.25f);  // 0.1 s frames: three frames later
            case 2: return Wait::RealSeconds(0.1f);
            default: return Wait::Done();
        }
    });
    Frames(8);
    // The first step runs inside StartRoutine, at frame 0. Wait::Frame resumes at 1, 0.25 s is
    // first passed after three more frames (0.3 s) at 4, and 0.1 real seconds end at 5, where the
    // default case finishes the routine.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(app.activeScene().routineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceAndCancelByName)
{
    int pooled = 0, other = 0;
    host->Invoke("Pool", 0.3f, [&] { ++pooled; });
    host->Invoke("Other", 0.3f, [&] { ++other; });
    EXPECT_TRUE(host->IsInvoking("Pool"));
    host->CancelInvoke("Pool");
    EXPECT_FALSE(host->IsInvoking("Pool"));
    host->StopAllRoutines();  // routines only: delayed calls stay
    // Five frames make 0.5 s, past both 0.3 s delays, so a cancelled call that survived would have
    // counted.
    Frames(5);
    EXPECT_EQ(pooled, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(RoutineTest, EverythingStopsWhenTheComponentIsDisabledDeactivatedOrDestroyed)
{
    struct Case {
        const char* how;
        std::function<void(Host&)> stop;
    };
    const std::vector<Case> cases{
        {"component disabled", [](Host& h) { h.SetEnabled(false); }},
        {"object deactivated", [](Host& h) { h.gameObject().SetActive(false); }},
        {"parent deactivated", [](Host& h) { h.transform().parent()->gameObject().SetActive(false); }},
        {"object destroyed", [](Host& h) { h.scene().Destroy(h.gameObject()); }},
    };
    for (const Case& c : cases) {
        // A new parent and child for each case, because the one before was left disabled, inactive
        // or destroyed.
        GameObject& parent = app.activeScene().CreateObject("parent");
        Host& h = parent.CreateChild("h").AddComponent<Host>();
        int ran = 0;
        h.StartRoutine(AfterWait(Wait::Seconds(0.2f), [&] { ++ran; }));
        h.Invoke("later", 0.2f, [&] { ++ran; });
        // One frame is 0.1 s, so both 0.2 s waits are still pending when the stop comes; the four
        // frames after it would let a survivor run.
        app.Frame(0.1);
        c.stop(h);
        Frames(4);
        EXPECT_EQ(ran, 0) << c.how;
        EXPECT_EQ(app.activeScene().routineCount(), 0u) << c.how;
    }
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrStartOthersWhileRunning)
{
    int a = 0, b = 0;
    host->StartRoutine([&]() {
        ++a;
        if (a == 2) {
            host->StartRoutine([&] { return ++b < 3 ? Wait::Frame() : Wait::Done(); });
            host->StopAllRoutines();  // stops itself (and the new one) mid-step
        }
        // Returned after the routine has already been stopped, so this wait must not queue it
        // again: `a` stays at 2.
        return Wait::Frame();
    });
    Frames(5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);  // its first step ran at once, then it was stopped
    EXPECT_EQ(app.activeScene().routineCount(), 0u);
}

TEST_F(RoutineTest, ADelayedCallIsPendingWhileItRunsAndMayRearmItself)
{
    std::vector<int> frames;
    std::vector<bool> invokingInside;
    std::function<void()> call = [&] {
        frames.push_back(app.time().frameCount());
        // Asked before the cancel below, so the answer is about the call now running.
        invokingInside.push_back(host->IsInvoking("again"));
        // The size already counts this run, so runs one and two rearm and the third doesn't. At
        // two frames per 0.2 s they land on 2, 4 and 6.
        if (frames.size() < 3) {
            host->CancelInvoke("again");  // drops only the running call, the new one below stays
            host->Invoke("again", 0.2f, call);
        }
    };
    host->Invoke("again", 0.2f, call);
    Frames(10);
    EXPECT_EQ(frames, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(invokingInside, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(host->IsInvoking("again"));
    EXPECT_EQ(app.activeScene().routineCount(), 0u);
}
