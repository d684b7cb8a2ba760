// The clip player: default and named clips, one-shot ends, end-of-clip events, activation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/IAnimationEventListener.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// Drives clip players through a real application and scene, frame by frame. The fixture puts an
// Animation and a listener on one object; its tests choose a clip, run frames of 0.25 s and read
// the playing clip, its time and the events received. Handlers are called from inside the frame's
// pass and may start a clip or deactivate objects, so several tests concern a player whose state
// changes under it. The last test does without the fixture and has four players share one pass.
struct Listener : Component, IAnimationEventListener {
    std::vector<std::string> heard;
    void OnAnimationEvent(const AnimationEvent& event) override { heard.push_back(event.functionName); }
};

struct AnimationTest : ::testing::Test {
    // A quarter second has an exact binary form and divides the fixture's clip lengths, so ends
    // and event times are met exactly: 0.5 s is two frames.
    static constexpr double kFrame = 0.25;
    Application app{std::make_unique<MemoryStore>()};
    GameObject* sign = nullptr;
    Animation* animation = nullptr;
    Listener* listener = nullptr;

    // A max-sign-like player: "SpawnAnim" (one shot, end event) then the looping "MaxSignBounce".
    void SetUp() override
    {
        app.AddScene({"test", [this](Scene& s) {
                          sign = &s.CreateObject("sign");
                          animation = &sign->AddComponent<Animation>();
                          // The default clip starts by itself on enabling; the ones in clips wait
                          // for Play, which finds the default by name as well.
                          animation->clip = {.name = "Pop", .length = 0.5f};
                          animation->clips = {
                              {.name = "SpawnAnim",
                               .length = 0.5f,
                               .events = {{.time = 0.5f, .functionName = "OnSPawnAnimEnd"}}},
                              {.name = "MaxSignBounce",
                               .length = 0.5f,
                               .loop = true,
                               .events = {{.time = 0.25f, .functionName = "Bounce"}}}};
                          listener = &sign->AddComponent<Listener>();
                      }});
        app.LoadScene(0);
    }
    void Run(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) app.Frame(kFrame);
    }
};

TEST_F(AnimationTest, TheDefaultClipPlaysWhenEnabledAndAOneShotStopsAtItsEnd)
{
    EXPECT_TRUE(animation->IsPlaying("Pop"));
    Run();
    EXPECT_FLOAT_EQ(animation->normalizedTime(), 0.5f);
    Run();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FALSE(animation->IsPlaying("Pop"));
    EXPECT_EQ(animation->currentClip(), nullptr);

    // a pooled object plays it again on every activation
    sign->SetActive(false);
    sign->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("Pop"));
}

TEST_F(AnimationTest, PlayingTheClipAlreadyPlayingDoesNotRewindAnotherClipReplacesIt)
{
    EXPECT_TRUE(animation->Play("MaxSignBounce"));
    Run();
    EXPECT_TRUE(animation->Play("MaxSignBounce"));
    EXPECT_FLOAT_EQ(animation->time(), 0.25f);
    EXPECT_TRUE(animation->Play("Pop"));
    EXPECT_FLOAT_EQ(animation->time(), 0.0f);
    EXPECT_TRUE(animation->IsPlaying("Pop"));
    EXPECT_FALSE(animation->IsPlaying("MaxSignBounce"));
    // An unknown name returns false and leaves the current clip running.
    EXPECT_FALSE(animation->Play("Nothing"));
    EXPECT_TRUE(animation->IsPlaying("Pop"));

    // once a one-shot has ended, playing it again starts it over
    Run(2);
    EXPECT_TRUE(animation->Play("Pop"));
    EXPECT_FLOAT_EQ(animation->time(), 0.0f);
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, AnEndEventCanStartTheNextClipWhichThenLoops)
{
    int ends = 0;
    animation->AddEventHandler("OnSPawnAnimEnd", [&](const AnimationEvent&) {
        ++ends;
        animation->Play("MaxSignBounce");
    });
    animation->Play("SpawnAnim");
    Run(2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(animation->IsPlaying("MaxSignBounce"));
    Run(4);  // two passes of the bounce
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnSPawnAnimEnd", "Bounce", "Bounce"}));
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(AnimationTest, AnEndEventThatReplaysItsOwnClipRestartsIt)
{
    // Play leaves a running clip alone, but a one-shot at its end counts as over, so this call
    // rewinds. Ends fall on frames 2 and 4, hence two events and a clip that is playing again.
    animation->AddEventHandler("OnSPawnAnimEnd", [&](const AnimationEvent&) { animation->Play("SpawnAnim"); });
    animation->Play("SpawnAnim");
    Run(4);
    EXPECT_EQ(listener->heard.size(), 2u);
    EXPECT_TRUE(animation->IsPlaying("SpawnAnim"));
}

TEST_F(AnimationTest, AnEndEventThatSendsTheObjectBackToItsPoolStopsPlayback)
{
    // The player is disabled from inside the system's own pass. It must drop its clip and leave
    // the list, and the third frame then runs with no players.
    animation->AddEventHandler("OnSPawnAnimEnd", [&](const AnimationEvent&) { sign->SetActive(false); });
    animation->Play("SpawnAnim");
    Run(3);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(app.activeScene().GetService<AnimationSystem>().animations().empty());
}

TEST_F(AnimationTest, ADisabledPlayerStandsStill)
{
    // Turns off the automatic start, then cycles the player to show that enabling no longer starts
    // Pop.
    animation->playAutomatically = false;
    animation->SetEnabled(false);
    animation->SetEnabled(true);
    EXPECT_FALSE(animation->isPlaying());
    animation->Play("MaxSignBounce");
    // Speed zero holds the clip at 0 although it is playing on an enabled player, so the event at
    // 0.25 s is not reached.
    animation->speed = 0.0f;
    Run(3);
    EXPECT_FLOAT_EQ(animation->time(), 0.0f);
    EXPECT_TRUE(listener->heard.empty());
}

// Players leaving the pass from inside it: the others run once each, the leaver not at all.
TEST(AnimationSystemPass, APlayerDisabledByAnEarlierOneIsSkippedAndNoOtherIsMissed)
{
    Application app{std::make_unique<MemoryStore>()};
    std::vector<Animation*> players;
    std::vector<int> heard(4, 0);
    app.AddScene({"test", [&](Scene& s) {
                      for (int i = 0; i < 4; ++i) {
                          auto& a = s.CreateObject("p").AddComponent<Animation>();
                          // The event at time 0 fires on the first frame and again on wrapping at
                          // 1.0 s, so it counts the passes a player has begun.
                          a.clip = {.name = "Tick", .length = 1.0f, .loop = true, .events = {{.time = 0.0f, .functionName = "Tick"}}};
                          // i is captured by value because the loop variable is gone when the
                          // handler runs, while heard has to be shared with the test body.
                          a.AddEventHandler("Tick", [&heard, i](const AnimationEvent&) { ++heard[static_cast<std::size_t>(i)]; });
                          players.push_back(&a);
                      }
                  }});
    app.LoadScene(0);
    players[0]->AddEventHandler("Tick", [&](const AnimationEvent&) {
        // Player 1 is still waiting for its turn, so it must not tick. Player 2 gives up its place
        // and rejoins behind 3, to be run once, neither twice nor missed.
        players[1]->SetEnabled(false);
        players[2]->SetEnabled(false);
        players[2]->SetEnabled(true);  // rejoins at the back of this pass
    });
    app.Frame(0.25);
    EXPECT_EQ(heard, (std::vector<int>{1, 0, 1, 1}));
    const auto& live = app.activeScene().GetService<AnimationSystem>().animations();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[0], players[0]);
    EXPECT_EQ(live[1], players[3]);
    EXPECT_EQ(live[2], players[2]);

    players[0]->SetEnabled(false);  // outside the pass: the last member takes its place
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0], players[2]);
    EXPECT_EQ(live[1], players[3]);
    for (int i = 0; i < 3; ++i) app.Frame(0.25);  // both live players reach their next pass at 1.0
    EXPECT_EQ(heard, (std::vector<int>{1, 0, 2, 2}));
}

}  // namespace
