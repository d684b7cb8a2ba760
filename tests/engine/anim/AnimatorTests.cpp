// The state machine of an Animator: parameters, transitions, exit times, events, clip sets,
// Play, layer weights and enabling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/IAnimationEventListener.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

using namespace engine;
using C = AnimatorController;

namespace {

// Steps an Animator's state machine through the frame loop and reads back states, parameters and
// events. BuildController supplies two layers: a base layer driven by a bool and a trigger, and a
// shop layer driven by an int and silent at its default weight of 0. Tests set parameters or call
// Play, run frames of 0.25 s and check the outcome. Order within a frame matters: transitions are
// tested first and the resulting state then advances, so a state entered in a frame has already
// played 0.25 s when it ends, and a clip end reached in one frame is left in the next.
struct Listener : Component, IAnimationEventListener {
    std::vector<std::string> heard;
    void OnAnimationEvent(const AnimationEvent& event) override { heard.push_back(event.functionName); }
};

AnimationClip Clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {})
{
    return {.name = std::move(name), .length = length, .loop = loop, .events = std::move(events)};
}

C::Condition If(std::string p) { return {.mode = C::ConditionMode::If, .parameter = std::move(p)}; }
C::Condition IfNot(std::string p) { return {.mode = C::ConditionMode::IfNot, .parameter = std::move(p)}; }
// The threshold is a float even when the parameter is an Int, so the test for -1 is written as
// -1.0f.
C::Condition Equals(std::string p, float v)
{
    return {.mode = C::ConditionMode::Equals, .parameter = std::move(p), .threshold = v};
}

// A rider-like base layer and a customer-like shop layer.
//   Base: Idle <-> Run on "isMoving"; any state -> Throw on trigger "Catch"; Throw -> Idle at its end.
//   Shop (weight 0 by default): ShopIdle -> ShopLeft when "Customer_Shop" == -1, back at its end.
void BuildController(C& c)
{
    // These are the values the animator starts from and that Rebind brings back.
    c.parameters = {{.name = "isMoving", .type = C::ParameterType::Bool},
                    {.name = "RunSpeed", .type = C::ParameterType::Float, .floatValue = 0.5f},
                    {.name = "Catch", .type = C::ParameterType::Trigger},
                    {.name = "Customer_Shop", .type = C::ParameterType::Int, .intValue = 0}};
    // The first state listed in a layer is the one it starts in.
    c.layers = {
        {.name = "Base",
         .states = {{.name = "Idle",
                     .clip = Clip("Idle", 1.0f, true),
                     .transitions = {{.destination = "Run", .conditions = {If("isMoving")}}}},
                    {.name = "Run",
                     .clip = Clip("Run", 0.5f, true),
                     .transitions = {{.destination = "Idle", .conditions = {IfNot("isMoving")}}}},
                    {.name = "Throw",
                     .clip = Clip("Throw", 0.75f, false, {{.time = 0.75f, .functionName = "OnFireAnimDone"}}),
                     .transitions = {{.destination = "Idle", .hasExitTime = true, .exitTime = 1.0f}}}},
         .anyStateTransitions = {{.destination = "Throw", .conditions = {If("Catch")}}}},
        {.name = "Shop",
         .states = {{.name = "ShopIdle",
                     .clip = Clip("ShopIdle", 1.0f, true),
                     .transitions = {{.destination = "ShopLeft", .conditions = {Equals("Customer_Shop", -1.0f)}}}},
                    {.name = "ShopLeft",
                     .clip = Clip("ShopLeft", 0.5f, false, {{.time = 0.5f, .functionName = "OnBuyAnimationActionsDone"}}),
                     .transitions = {{.destination = "ShopIdle", .hasExitTime = true, .exitTime = 1.0f}}}},
         .defaultWeight = 0.0f}};
}

struct AnimatorTest : ::testing::Test {
    static constexpr double kFrame = 0.25;
    Application app{std::make_unique<MemoryStore>()};
    C controller;
    GameObject* model = nullptr;
    Animator* animator = nullptr;
    Listener* listener = nullptr;

    void SetUp() override
    {
        // Filled in before the scene loads, because the scene's builder hands the animator a
        // pointer to it.
        BuildController(controller);
        app.AddScene({"test", [this](Scene& s) {
                          model = &s.CreateObject("model");
                          animator = &model->AddComponent<Animator>();
                          animator->SetController(&controller);
                          listener = &model->AddComponent<Listener>();
                      }});
        app.LoadScene(0);
    }
    void Run(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) app.Frame(kFrame);
    }
    std::string State(int layer = 0) const { return std::string(animator->GetCurrentAnimatorStateInfo(layer).name); }
    float Normalized(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime; }
};

TEST_F(AnimatorTest, ParametersReadBackByNameAndType)
{
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 0.5f);  // the controller's default
    animator->SetBool("isMoving", true);
    animator->SetFloat("RunSpeed", 0.9f);
    animator->SetInteger("Customer_Shop", -1);
    animator->SetTrigger("Catch");
    EXPECT_TRUE(animator->GetBool("isMoving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 0.9f);
    EXPECT_EQ(animator->GetInteger("Customer_Shop"), -1);
    EXPECT_TRUE(animator->GetBool("Catch"));
    animator->ResetTrigger("Catch");
    EXPECT_FALSE(animator->GetBool("Catch"));

    // wrong type: ignored; unknown: reads as zero; undeclared: made by the first Set
    animator->SetFloat("isMoving", 3.0f);
    // The float write of 3 is dropped: the bool set earlier stays true, and reading it as a float
    // gives 0, not 1 or 3.
    EXPECT_TRUE(animator->GetBool("isMoving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("isMoving"), 0.0f);
    EXPECT_FALSE(animator->GetBool("nothing"));
    EXPECT_EQ(animator->GetInteger("nothing"), 0);
    animator->SetFloat("WlakSpeedCo", 0.4f);
    EXPECT_FLOAT_EQ(animator->GetFloat("WlakSpeedCo"), 0.4f);
    // Four declared by the controller plus WlakSpeedCo; the reads of "nothing" did not add one.
    EXPECT_EQ(animator->parameters().size(), 5u);

    animator->Rebind();  // declared defaults back, made ones gone
    EXPECT_FALSE(animator->GetBool("isMoving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 0.5f);
    EXPECT_FALSE(animator->HasParameter("WlakSpeedCo"));
}

TEST_F(AnimatorTest, LayerWeightsStartAtTheirDefaultsAndTheBaseLayerStaysAtOne)
{
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
    animator->SetLayerWeight(1, 1.0f);
    animator->SetLayerWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    // Weights are held to an upper limit of 1, so 7 is stored as 1.
    animator->SetLayerWeight(1, 7.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorTest, ABoolConditionSwitchesStatesBothWays)
{
    Run();
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("isMoving", true);
    Run();
    EXPECT_EQ(State(), "Run");
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);  // entered, then played this frame: 0.25 s of 0.5 s
    Run();
    EXPECT_EQ(State(), "Run");
    animator->SetBool("isMoving", false);
    Run();
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatUsesIt)
{
    Run();
    animator->SetTrigger("Catch");
    // Enters Throw and plays 0.25 s of it; the frames after that reach 0.5 s, then 0.75 s with the
    // event, then Idle.
    Run();
    EXPECT_EQ(State(), "Throw");
    EXPECT_FALSE(animator->GetBool("Catch"));
    Run(3);  // plays to its end (0.75 s) and goes back at the exit time: a single throw
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(listener->heard, std::vector<std::string>{"OnFireAnimDone"});

    // a trigger no transition can take yet waits: "any state" does not re-enter the current state
    animator->SetTrigger("Catch");
    Run();
    EXPECT_EQ(State(), "Throw");
    animator->SetTrigger("Catch");
    Run();
    EXPECT_EQ(State(), "Throw");
    EXPECT_TRUE(animator->GetBool("Catch"));
    animator->ResetTrigger("Catch");  // the lasso clears it one frame after the pull
    // Had the trigger stayed set, Idle would have been left for another Throw soon after it became
    // current again.
    Run(4);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AnExitTimeTransitionWaitsForTheClipEnd)
{
    animator->Play("Throw");
    const std::vector<std::string> expected = {"Throw", "Throw", "Throw", "Idle"};  // 0.33, 0.67, 1.0, then back
    for (const std::string& state : expected) {
        Run();
        EXPECT_EQ(State(), state);
    }
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(AnimatorTest, AnExitTimeBelowOneOnALoopIsCheckedEachPassAtThatPoint)
{
    C c;
    c.parameters = {{.name = "bored", .type = C::ParameterType::Bool}};
    c.layers = {{.name = "Base",
                 .states = {{.name = "Idle",
                             .clip = Clip("Idle", 1.0f, true),
                             .transitions = {{.destination = "Look",
                                              .conditions = {If("bored")},
                                              .hasExitTime = true,
                                              .exitTime = 0.5f}}},
                            {.name = "Look", .clip = Clip("Look", 1.0f, true)}}}};
    // Replaces the fixture's controller in a loaded scene; the animator starts over in the new
    // one's first state.
    animator->SetController(&c);
    Run(3);  // 0.75 into the first pass: the 0.5 point has gone by
    // Being past 0.5 is not enough: the exit point has to be crossed while the condition holds,
    // and on a loop of 1 s the next crossing is at 1.5.
    animator->SetBool("bored", true);
    Run(2);  // 1.25: not yet
    EXPECT_EQ(State(), "Idle");
    Run();  // this frame's advance crosses 1.5 ...
    EXPECT_EQ(State(), "Idle");
    Run();  // ... so the next frame takes the transition
    EXPECT_EQ(State(), "Look");
}

TEST_F(AnimatorTest, EventsReachListenersAndNamedHandlersUntilRemoved)
{
    int handled = 0;
    float parameter = 0.0f;
    const int id = animator->AddEventHandler("OnFireAnimDone", [&](const AnimationEvent& e) {
        ++handled;
        parameter = e.floatParameter;
    });
    // Adding 100 makes a call to the wrong handler stand out from the single steps counted above.
    animator->AddEventHandler("SomethingElse", [&](const AnimationEvent&) { handled += 100; });
    animator->Play("Throw");
    Run(2);
    EXPECT_EQ(handled, 0);
    Run();  // reaches 0.75 s exactly
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(listener->heard.size(), 1u);
    Run(3);
    EXPECT_EQ(handled, 1);

    // Removal by id affects this handler alone: the listener hears the second throw, while handled
    // stays at 1.
    animator->RemoveEventHandler(id);
    animator->Play("Throw");
    Run(3);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(listener->heard.size(), 2u);
    EXPECT_FLOAT_EQ(parameter, 0.0f);
}

TEST_F(AnimatorTest, AClipSetSwapsTheClipWithItsLengthAndEvents)
{
    AnimatorOverrideController zebra;
    // Replacements are filed under the original's name. The state is still called Throw
    // afterwards, while clipName reports Zebra_Throw.
    zebra.Set("Throw", Clip("Zebra_Throw", 0.5f, false, {{.time = 0.25f, .functionName = "Hoof"}}));
    zebra.Set("Idle", Clip("Zebra_Idle", 2.0f, true));
    Run(2);  // Idle at 0.5
    animator->SetOverrideController(&zebra);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.clipName, "Zebra_Idle");
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    // Progress is kept as a fraction, not in seconds: 0.5 s of 1 s becomes 1 s of 2 s.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);  // kept across the swap

    animator->SetTrigger("Catch");
    // One frame enters Throw and reaches 0.25 s, where the replacement's event sits.
    Run();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).clipName, "Zebra_Throw");
    EXPECT_EQ(listener->heard, std::vector<std::string>{"Hoof"});
    Run();  // 0.5 s: the replacement has ended
    EXPECT_EQ(State(), "Throw");
    // The exit time is a fraction of the replacement's length, so 1.0 now falls at 0.5 s and not
    // at 0.75 s.
    Run();
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(listener->heard, std::vector<std::string>{"Hoof"});  // the original's event is gone

    animator->SetOverrideController(nullptr);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).clipName, "Idle");
}

TEST_F(AnimatorTest, PlayRestartsTheStateAndFindsLayers)
{
    animator->SetBool("isMoving", true);  // Run would fall back to Idle otherwise
    animator->Play("Run");
    Run();
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);
    // Naming the current state in Play sends it back to 0, where Animation::Play would leave a
    // running clip alone.
    animator->Play("Run");
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    // The third argument is the starting point as a fraction of the clip.
    animator->Play("Run", 0, 0.5f);
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);

    EXPECT_FALSE(animator->Play("Nowhere"));
    // An explicit layer limits the search to that layer; -1 lets Play find ShopLeft on layer 1.
    EXPECT_FALSE(animator->Play("ShopLeft", 0));
    EXPECT_TRUE(animator->Play("ShopLeft", -1));
    EXPECT_EQ(State(1), "ShopLeft");
    EXPECT_EQ(State(0), "Run");
}

TEST_F(AnimatorTest, AnIntConditionOnAnUpperLayerAndItsWeightGateTheEvents)
{
    int done = 0;
    animator->AddEventHandler("OnBuyAnimationActionsDone", [&](const AnimationEvent&) { ++done; });
    animator->SetInteger("Customer_Shop", -1);
    // Frame 1 enters ShopLeft, frame 2 ends the clip, frame 3 returns to ShopIdle. The weight
    // mutes events but does not stop the state machine.
    Run(3);  // weight 0: the shop clip plays to its end silently
    EXPECT_EQ(done, 0);
    EXPECT_EQ(State(1), "ShopIdle");

    animator->SetLayerWeight(1, 1.0f);
    // Customer_Shop is still -1, as an int is not used up by a transition the way a trigger is, so
    // the shop state starts again without a new Set.
    Run();
    EXPECT_EQ(State(1), "ShopLeft");
    Run();
    EXPECT_EQ(done, 1);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndRestartsWhenEnabledAgain)
{
    animator->SetBool("isMoving", true);
    Run(2);
    const float before = Normalized();
    animator->SetEnabled(false);
    // Set while disabled, to show below that enabling clears this too.
    animator->SetTrigger("Catch");
    Run(3);
    EXPECT_EQ(State(), "Run");
    EXPECT_FLOAT_EQ(Normalized(), before);

    animator->SetEnabled(true);  // default state, default values
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("isMoving"));
    EXPECT_FALSE(animator->GetBool("Catch"));

    // With this flag the state and its time survive: Run is at 0.5 before the object is
    // deactivated and still there after two inactive frames.
    animator->keepStateOnDisable = true;
    animator->SetBool("isMoving", true);
    animator->Play("Run");
    Run();
    model->SetActive(false);
    Run(2);
    model->SetActive(true);
    EXPECT_EQ(State(), "Run");
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);
}

TEST_F(AnimatorTest, AHandlerThatSwitchesStateStopsTheOldClipsEvents)
{
    C c;
    c.layers = {{.name = "Base",
                 .states = {{.name = "Spawn",
                             .clip = Clip("Spawn", 0.5f, false,
                                          {{.time = 0.5f, .functionName = "OnSPawnAnimEnd"},
                                           {.time = 0.5f, .functionName = "Late"}})},
                            {.name = "Bounce",
                             .clip = Clip("Bounce", 0.5f, true, {{.time = 0.0f, .functionName = "Bounce"}})}}}};
    animator->SetController(&c);
    // Both events sit at 0.5 s, so they come due in the same frame. The handler switches state
    // between them, and what remains of the old clip's events is then discarded.
    animator->AddEventHandler("OnSPawnAnimEnd", [&](const AnimationEvent&) { animator->Play("Bounce"); });
    Run(2);
    EXPECT_EQ(State(), "Bounce");
    EXPECT_EQ(listener->heard, std::vector<std::string>{"OnSPawnAnimEnd"});  // "Late" cut off
    // Bounce's event at time 0 was not sent by the handler's Play; it comes with the first frame
    // that advances the new state.
    Run();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnSPawnAnimEnd", "Bounce"}));
}

TEST_F(AnimatorTest, TheRendererSeesTheClipsStartedInTheLastFrame)
{
    auto& system = app.activeScene().GetService<AnimationSystem>();
    Run();
    // A start counts whatever the layer's weight: the shop layer is at 0 and still listed.
    EXPECT_EQ(system.ClipsStartedThisFrame().size(), 2u);  // the first clips of both layers
    Run();
    // The list covers the latest frame alone, so a reader has to look after each frame or miss
    // starts.
    EXPECT_TRUE(system.ClipsStartedThisFrame().empty());
    animator->SetBool("isMoving", true);
    Run();
    ASSERT_EQ(system.ClipsStartedThisFrame().size(), 1u);
    const AnimationSystem::ClipStart& start = system.ClipsStartedThisFrame()[0];
    EXPECT_EQ(start.player.Get(), animator);
    EXPECT_EQ(start.layer, 0);
    EXPECT_EQ(start.state, "Run");
    EXPECT_EQ(start.clip, "Run");
    Run();
    EXPECT_TRUE(system.ClipsStartedThisFrame().empty());
    ASSERT_EQ(system.animators().size(), 1u);
    EXPECT_EQ(system.animators()[0], animator);
}

}  // namespace
