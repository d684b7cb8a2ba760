// The rider's lasso: throw, flight to the neck at fireSpeed, the pull that drags the animal to
// the rider, the return to the coiled rope, and throws that are ignored or cut short.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/HuntFeedbackContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Application.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "hunting/feedback/HuntRopeHandler.h"
#include "hunting/feedback/TubeRenderer.h"

using engine::Vector3;

namespace {

// Throws the lasso from a rider at an animal's neck 10 m away and steps the game at 60 frames a
// second. StartFireTheRope swaps the coiled rope for the flying one, OnFireAnimDone releases the
// loop, the flight turns into the pull at the neck, and the end of the pull coils the rope again.
// The animal is replaced by two recording functions, which write into the current test's log and
// drag the neck along. Tests that don't care about the throw animation call OnFireAnimDone
// themselves right after the throw.
constexpr double kDt = 1.0 / 60.0;
// At 60 frames a second the clip takes about 36 frames, so 30 frames fall before its event and 40
// after it.
constexpr float kThrowLength = 0.6f;

// What the lasso told the animal; the pull drags the neck along like the animal would.
struct AnimalLog {
    std::vector<Vector3> pulls;
    int reached = 0;
    // Must be null before the neck object is destroyed, since RecordPull writes to it.
    engine::Transform* neck = nullptr;
};
// The recorders are free functions with no state of their own, so they reach the running test's
// log through this pointer. SetUp sets it and TearDown clears it.
AnimalLog* g_log = nullptr;

void RecordPull(Animal&, const Vector3& ground)
{
    g_log->pulls.push_back(ground);
    // The neck takes x and z from the pull but stays at height 1, where SetUp put it. This closes
    // the circle: the pull moves the neck, and the nearer neck lets the pull end.
    if (g_log->neck) g_log->neck->SetPosition({ground.x, 1.0f, ground.z});
}
void RecordReached(Animal&) { ++g_log->reached; }

struct HuntRopeHandlerTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::AnimatorController riderController;
    engine::AnimatorController horseController;
    HuntRopeHandler* rope = nullptr;
    engine::GameObject* neck = nullptr;
    AnimalLog log;
    int animalStandIn = 0;  // the lasso only hands the pointer back to the animal calls
    // Only the address counts, for comparing and passing on. The recorders leave their Animal
    // reference unread, and they must stay that way, as there is no Animal behind it.
    Animal* animal = reinterpret_cast<Animal*>(&animalStandIn);

    void SetUp() override
    {
        using C = engine::AnimatorController;
        // Catch leads from Ride to Throw, and Throw returns to Ride at its end. The clip's event
        // names OnFireAnimDone, so the name has to match the handler's method.
        riderController.parameters = {{.name = "Catch", .type = C::ParameterType::Trigger},
                                      {.name = "PullRope", .type = C::ParameterType::Bool}};
        // The throw lets the loop go at its end.
        riderController.layers = {
            {.name = "Base",
             .states = {{.name = "Ride",
                         .clip = {.name = "Ride", .length = 1.0f, .loop = true},
                         .transitions = {{.destination = "Throw", .conditions = {{.parameter = "Catch"}}}}},
                        {.name = "Throw",
                         .clip = {.name = "Throw", .length = kThrowLength,
                                  .events = {{.time = kThrowLength, .functionName = "OnFireAnimDone"}}},
                         .transitions = {{.destination = "Ride", .hasExitTime = true}}}}}};
        // Starts at 1 so that the drop to 0 during a throw and the return afterwards both show.
        horseController.parameters = {{.name = "IdleSpeed", .type = C::ParameterType::Float, .floatValue = 1.0f}};
        g_log = &log;
        HuntRopeHandler::animalCalls = {&RecordPull, &RecordReached};
        app.AddScene({"t", [this](engine::Scene& s) {
                          engine::GameObject& rider = s.CreateObject("rider");
                          auto& riderAnimator = rider.AddComponent<engine::Animator>();
                          riderAnimator.SetController(&riderController);
                          engine::GameObject& horse = rider.CreateChild("horse");
                          auto& horseAnimator = horse.AddComponent<engine::Animator>();
                          horseAnimator.SetController(&horseController);

                          rope = &AddHuntRope(rider, riderAnimator, &horseAnimator, s.app().assets());

                          neck = &s.CreateObject("neck");
                          neck->transform().SetPosition({0.0f, 1.0f, 10.0f});
                      }});
        app.LoadScene(0);
        app.Frame(kDt);
        // Can only be set after the load, because the scene's build callback creates the neck.
        log.neck = &neck->transform();
    }

    void TearDown() override
    {
        // The calls belong to the class, not to one rope, so they would outlive this fixture and
        // reach a log that is gone.
        HuntRopeHandler::animalCalls = {};
        g_log = nullptr;
    }

    Vector3 loop() const { return rope->fireRopeCircle->transform().position(); }

    // Frames until the flight turns into the pull; the seconds it took.
    float FlyUntilPulling(int maxFrames = 600)
    {
        const float start = app.time().time();
        // The frame limit ends the loop after 10 s if the loop of the rope never arrives, so the
        // test fails instead of hanging.
        for (int i = 0; i < maxFrames && !rope->isPullingRopeValid; ++i) app.Frame(kDt);
        return app.time().time() - start;
    }
};

TEST_F(HuntRopeHandlerTest, ThrowSwapsTheRopesAndWaitsForTheAnimation)
{
    rope->StartFireTheRope(neck->transform(), animal);
    EXPECT_TRUE(rope->myAnimator->GetBool("Catch"));
    EXPECT_FLOAT_EQ(rope->horseAnimator->GetFloat("IdleSpeed"), 0.0f);
    EXPECT_FALSE(rope->idleRopeStuff->activeSelf());
    EXPECT_TRUE(rope->fireRopeStuff->activeSelf());
    const Vector3 hand = rope->idleRopeCircle->transform().position();
    EXPECT_EQ(loop(), hand);
    // Two points make two rings, so the tube has twice as many vertices as sides.
    EXPECT_EQ(rope->fireRopePart->_mesh->vertexCount(), 2 * HuntFeedbackValues().ropeSides);
    // Half a second, still short of the 0.6 s at which the clip releases the loop.
    for (int i = 0; i < 30; ++i) app.Frame(kDt);
    EXPECT_EQ(loop(), hand);  // still in the rider's hand
    EXPECT_FALSE(rope->isFireingRopeValid);
}

TEST_F(HuntRopeHandlerTest, TheThrowAnimationsEndReleasesTheLoop)
{
    rope->StartFireTheRope(neck->transform(), animal);
    for (int i = 0; i < 30; ++i) app.Frame(kDt);
    EXPECT_FALSE(rope->isFireingRopeValid);
    // Stops on the first frame that shows the release; the ten frames reach about 0.67 s, past the
    // clip's event.
    for (int i = 0; i < 10 && !rope->isFireingRopeValid; ++i) app.Frame(kDt);
    EXPECT_TRUE(rope->isFireingRopeValid);
    app.Frame(kDt);
    EXPECT_GT(loop().z, 0.0f);
}

TEST_F(HuntRopeHandlerTest, LoopReachesTheNeckTenUnitsAwayInAboutHalfASecond)
{
    rope->StartFireTheRope(neck->transform(), animal);
    // Released by hand, so the measured time holds the flight alone and not the 0.6 s of the
    // throw.
    rope->OnFireAnimDone();
    const float seconds = FlyUntilPulling();
    // About 10 m to within 0.5 of the neck at 20 m a second.
    EXPECT_GT(seconds, 0.45f);
    // 9.5 m at 20 m a second take 0.475 s; the bounds leave room for whole frames and for the
    // hand's distance from the origin.
    EXPECT_LT(seconds, 0.5f);
    EXPECT_TRUE(rope->myAnimator->GetBool("PullRope"));
    EXPECT_FALSE(rope->isFireingRopeValid);
    // The tube ends at the loop.
    EXPECT_GT(rope->fireRopePart->_mesh->bounds().max.z, 9.0f);
}

TEST_F(HuntRopeHandlerTest, PullDragsTheAnimalToTheRiderThenTheRopeCoilsAgain)
{
    rope->StartFireTheRope(neck->transform(), animal);
    rope->OnFireAnimDone();
    FlyUntilPulling();
    for (int i = 0; i < 120 && rope->isPullingRopeValid; ++i) app.Frame(kDt);
    // The loop above also ends after 120 frames, so this tells a finished pull from one that ran
    // out of time.
    ASSERT_FALSE(rope->isPullingRopeValid);
    ASSERT_FALSE(log.pulls.empty());
    EXPECT_FLOAT_EQ(log.pulls.front().y, 0.0f);  // the loop's ground point
    // Each pull must bring the animal strictly nearer along z; even a frame that repeats the same
    // point fails.
    for (std::size_t i = 1; i < log.pulls.size(); ++i) EXPECT_LT(log.pulls[i].z, log.pulls[i - 1].z);
    EXPECT_EQ(log.reached, 1);
    EXPECT_LE(Vector3::Distance(neck->transform().position(), rope->hunterPos->position()), 4.0f);
    EXPECT_FALSE(rope->fireRopeStuff->activeSelf());
    EXPECT_TRUE(rope->idleRopeStuff->activeSelf());
    EXPECT_TRUE(rope->myAnimator->GetBool("PullRope"));  // reset one frame later
    app.Frame(kDt);
    app.Frame(kDt);
    EXPECT_FALSE(rope->myAnimator->GetBool("PullRope"));
    EXPECT_FALSE(rope->myAnimator->GetBool("Catch"));
    EXPECT_FLOAT_EQ(rope->horseAnimator->GetFloat("IdleSpeed"), 1.0f);
    rope->OnFireAnimDone();  // a throw event arriving late sends nothing
    EXPECT_FALSE(rope->isFireingRopeValid);
    // Gives a wrongly restarted throw half a second to show itself as a second arrival.
    for (int i = 0; i < 30; ++i) app.Frame(kDt);
    EXPECT_EQ(log.reached, 1);
}

TEST_F(HuntRopeHandlerTest, ThrowEventDuringThePullLeavesThePullAlone)
{
    rope->StartFireTheRope(neck->transform(), animal);
    rope->OnFireAnimDone();  // released early; the clip's own event comes mid-pull
    FlyUntilPulling();
    // The flight takes about 0.48 s and the clip 0.6 s, so after an early release the clip's event
    // really does fall into the pull. This call plays that case directly.
    rope->OnFireAnimDone();
    EXPECT_FALSE(rope->isFireingRopeValid);
    EXPECT_TRUE(rope->isPullingRopeValid);
}

TEST_F(HuntRopeHandlerTest, SecondCatchWhileFlyingOrPullingIsIgnored)
{
    engine::GameObject& other = neck->scene().CreateObject("otherNeck");
    other.transform().SetPosition({5.0f, 1.0f, 5.0f});
    rope->StartFireTheRope(neck->transform(), animal);
    rope->OnFireAnimDone();
    app.Frame(kDt);
    // The null animal and the other neck would show up in the checks below if the second throw
    // replaced either one.
    rope->StartFireTheRope(other.transform(), nullptr);
    EXPECT_EQ(rope->target, &neck->transform());
    FlyUntilPulling();
    rope->StartFireTheRope(other.transform(), nullptr);
    EXPECT_EQ(rope->target, &neck->transform());
    EXPECT_EQ(rope->animal, animal);
}

TEST_F(HuntRopeHandlerTest, AnAnimalThatGoesMidThrowLeavesTheRopeCoiled)
{
    rope->StartFireTheRope(neck->transform(), animal);
    rope->OnFireAnimDone();
    app.Frame(kDt);
    // Cleared first, so that a pull recorded after the destruction can't write to a transform that
    // is gone.
    log.neck = nullptr;
    neck->scene().Destroy(*neck);
    app.Frame(kDt);
    app.Frame(kDt);
    EXPECT_FALSE(rope->isFireingRopeValid);
    EXPECT_FALSE(rope->isPullingRopeValid);
    EXPECT_TRUE(rope->idleRopeStuff->activeSelf());
    EXPECT_FALSE(rope->fireRopeStuff->activeSelf());
    // The throw is dropped, not completed: the rope is coiled again without telling any animal
    // that it arrived.
    EXPECT_EQ(log.reached, 0);
}

}  // namespace
