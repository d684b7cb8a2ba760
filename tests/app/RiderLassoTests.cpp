// The horse rider's lasso on the ranch: a riding catch swings, throws, pulls the animal in and
// coils the rope again; the catch is counted and saved once. Also what becomes of a throw when
// the rope is already out, or when the rider is swapped out mid-throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "animals/counter/AnimalCounter.h"
#include "animals/counter/AnimalCounterIcon.h"
#include "app/host/GameHost.h"
#include "content/CharacterContent.h"
#include "content/HuntFeedbackContent.h"
#include "content/RanchLayout.h"
#include "core/data/PlayerData.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "hunting/feedback/HuntRopeHandler.h"
#include "hunting/feedback/TubeRenderer.h"
#include "hunting/view/FieldOfView.h"
#include "player/movement/CharacterMoveState.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/RiderMoveState.h"

namespace {

using engine::Vector3;

constexpr float kThumbX = 540.0f, kThumbY = 500.0f;  // where the thumb rests (1080 × 1920 screen)
constexpr double kDt = GameHost::kFrameSeconds;

// The catch channels in the order they were raised, by animal kind name.
struct CatchLog {
    std::vector<std::string> calls;
    void OnHunted(AnimalInfo* info) { calls.push_back("hunted " + info->animalName); }
    void OnSave(HuntedAnimalChange c)
    {
        calls.push_back("save " + c.animalInfo->animalName + " " + std::to_string(c.change));
    }
};

std::unique_ptr<engine::MemoryStore> LevelOneStore()
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 1);
    return store;
}

// The ranch with the rider swapped in (as the stable will do) in the middle of the wild-hunt
// ground.
struct RiderLassoTest : testing::Test {
    CatchLog log;  // outlives the game
    GameHost host{LevelOneStore(), 3, 1080, 1920};
    engine::GameObject* walker = nullptr;
    engine::GameObject* rider = nullptr;
    HuntRopeHandler* rope = nullptr;
    FieldOfView* cone = nullptr;
    engine::Animator* animator = nullptr;

    void SetUp() override
    {
        host.Run(1.0);
        engine::Scene& scene = host.app().activeScene();
        walker = &scene.FindObjectOfType<CharacterMoveState>(true)->gameObject();
        rider = &scene.FindObjectOfType<RiderMoveState>(true)->gameObject();
        rope = rider->GetComponent<HuntRopeHandler>();
        ASSERT_NE(rope, nullptr);
        cone = rider->GetComponentInChildren<FieldOfView>(true);
        animator = &CharacterAnimator(*rider);
        Ride(true);
        ASSERT_TRUE(host.Teleport(RanchLayout::WildCentre().x, RanchLayout::WildCentre().z));
        host.Run(0.2);
        OnAnimalHuntedEvent::Register(OnAnimalHuntedEvent::Callback::Bind<&CatchLog::OnHunted>(&log));
        SetHuntedAnimalSave::Register(SetHuntedAnimalSave::Callback::Bind<&CatchLog::OnSave>(&log));
    }

    void Ride(bool riding)
    {
        (riding ? walker : rider)->SetActive(false);
        (riding ? rider : walker)->SetActive(true);
    }

    std::vector<Animal*> WildAnimals() const
    {
        std::vector<Animal*> all, wild;
        host.app().activeScene().FindObjectsOfType<Animal>(all);
        for (Animal* a : all)
            if (!a->pasture && !a->animalValues->hasAnimalHunted && a->IsAnimalAllowedToBeHunted()) wild.push_back(a);
        return wild;
    }

    Animal* NearestWild() const
    {
        Animal* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        const Vector3 at = rider->transform().position();
        for (Animal* a : WildAnimals())
            if (const float d = Vector3::Distance(a->transform().position(), at); d < best) nearest = a, best = d;
        return nearest;
    }

    // Chases the nearest huntable wild animal with the stick until the rider catches one (the
    // lasso goes out); the stick is let go in that frame. Null when none is caught in 60 s.
    Animal* ChaseUntilACatch()
    {
        host.PointerDown(0, kThumbX, kThumbY);
        host.Frame(kDt);
        const double start = host.app().time().time();
        while (!rope->IsThrowing() && host.app().time().time() - start < 60.0) {
            Animal* prey = NearestWild();
            if (!prey) break;
            const Vector3 toward = prey->transform().position() - rider->transform().position();
            // Up the screen is north (−x); a real thumb trembles by a pixel from frame to frame.
            const engine::Vector2 screen = engine::Vector2(toward.z, -toward.x).Normalized() * 220.0f;
            const float tremble = host.app().time().frameCount() % 2 == 0 ? 1.0f : -1.0f;
            host.PointerMove(0, kThumbX + screen.x + tremble, kThumbY + screen.y);
            host.Frame(kDt);
        }
        host.PointerUp(0, kThumbX, kThumbY);
        return rope->IsThrowing() ? rope->animal : nullptr;
    }

    // The wild animal nearest to the rider is caught (what its catch countdown does when it runs
    // out) with the rider `metres` away from it. Null when no animal is left.
    Animal* CatchNearest(float metres = 8.0f)
    {
        Animal* prey = NearestWild();
        if (!prey) return nullptr;
        RideAwayFrom(*prey, metres);
        prey->animalValues->onAnimalCought();
        return prey;
    }

    // The rider gallops on while it swings: it ends up `metres` from the animal, on the far side
    // of where it was.
    void RideAwayFrom(const Animal& animal, float metres)
    {
        const Vector3 from = animal.transform().position();
        Vector3 away = rider->transform().position() - from;
        away.y = 0.0f;
        away = away.SqrMagnitude() > 1e-4f ? away.Normalized() : Vector3(0.0f, 0.0f, 1.0f);
        host.Teleport(from.x + away.x * metres, from.z + away.z * metres);
    }

    // Runs frames until the rope is coiled again (at most `seconds`).
    void RunUntilCoiled(double seconds = 5.0)
    {
        for (double t = 0.0; t < seconds && rope->IsThrowing(); t += kDt) host.Frame(kDt);
    }

    int Saved(const Animal& a) const
    {
        return host.app().store().GetInt("#SAVE_KEY#_Animals_" + a.myInfo->animalName, 0);
    }
    int Carried(const Animal& a) const
    {
        const auto& table = host.content().playerData->allHutedAnimalInfo;
        const auto entry = table.find(a.AnimalKind());
        return entry == table.end() ? 0 : entry->second;
    }
    int OnCounter(const Animal& a) const
    {
        return AnimalCounter::Instance()->animalKindCounter.at(a.AnimalKind())->AnimalCount();
    }
    std::vector<std::string> CatchCalls(const Animal& a) const
    {
        return {"hunted " + a.myInfo->animalName, "save " + a.myInfo->animalName + " 1"};
    }

    // The rope coiled on the saddle and the controller back at rest.
    void ExpectIdleRope() const
    {
        EXPECT_FALSE(rope->IsThrowing());
        EXPECT_FALSE(rope->isFireingRopeValid);
        EXPECT_FALSE(rope->isPullingRopeValid);
        EXPECT_TRUE(rope->idleRopeStuff->activeSelf());
        EXPECT_FALSE(rope->fireRopeStuff->activeSelf());
        EXPECT_FALSE(animator->GetBool("PullRope"));
        EXPECT_FALSE(animator->GetBool("Catch"));
        EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 1.0f);
        EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Throw"));
        EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("PullRope"));
    }
};

TEST_F(RiderLassoTest, ARidingCatchThrowsPullsTheAnimalInAndCountsItOnce)
{
    Animal* caught = ChaseUntilACatch();
    ASSERT_NE(caught, nullptr) << host.AnimalsJson();
    const double catchTime = host.app().time().time();
    EXPECT_EQ(log.calls, CatchCalls(*caught));  // hunted before saved
    EXPECT_EQ(rope->target, caught->animalNeck);
    EXPECT_EQ(Carried(*caught), 1);
    EXPECT_EQ(Saved(*caught), 1);

    // The swing: the throw clip plays, the loop stays in the hand, the horse stands still.
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Throw"));
    const engine::AnimationClip& throwClip = *animator->GetCurrentClip(0);
    EXPECT_EQ(throwClip.name, "HorseRider_Throw");
    ASSERT_FALSE(throwClip.events.empty());
    EXPECT_EQ(throwClip.events.back().functionName, "OnFireAnimDone");
    EXPECT_FLOAT_EQ(throwClip.events.back().time, throwClip.length);
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 0.0f);
    EXPECT_FALSE(rope->idleRopeStuff->activeSelf());
    EXPECT_TRUE(rope->fireRopeStuff->activeSelf());
    rope->StartFireTheRope(rider->transform(), nullptr);  // a throw mid-swing is ignored
    EXPECT_EQ(rope->target, caught->animalNeck);
    EXPECT_EQ(rope->animal, caught);
    RideAwayFrom(*caught, 9.0f);

    const float radius = HuntFeedbackValues().ropeRadius;
    const int sides = HuntFeedbackValues().ropeSides;
    double flyStart = -1.0, pullStart = -1.0;
    float longestRope = 0.0f;
    Vector3 pulledFrom;
    while (rope->IsThrowing() && host.app().time().time() - catchTime < 5.0) {
        host.Frame(kDt);
        const double now = host.app().time().time();
        if (rope->isFireingRopeValid && flyStart < 0.0) flyStart = now;
        if (flyStart < 0.0) {
            // Still in the hand, where the coiled loop hangs.
            EXPECT_LT(Vector3::Distance(rope->fireRopeCircle->transform().position(),
                                        rope->idleRopeCircle->transform().position()),
                      1e-4f)
                << "the loop left before the throw";
        }
        if (rope->isPullingRopeValid && pullStart < 0.0) {
            pullStart = now;
            pulledFrom = caught->transform().position();
            EXPECT_TRUE(animator->GetBool("PullRope"));
        }
        if (rope->isPullingRopeValid) {
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("PullRope"));
        }
        if (rope->isFireingRopeValid) {
            // The tube runs from the hand (its own node) to the loop: two rings of the rope's radius.
            const TubeRenderer& tube = *rope->fireRopePart;
            ASSERT_EQ(tube._mesh->vertexCount(), 2 * sides);
            const Vector3 hand = tube.transform().InverseTransformPoint(tube.transform().position());
            const Vector3 loop =
                tube.transform().InverseTransformPoint(rope->fireRopeCirclePos->transform().position());
            for (int k = 0; k < sides; ++k) {
                EXPECT_NEAR(Vector3::Distance(tube._mesh->vertices()[k], hand), radius, 1e-3f);
                EXPECT_NEAR(Vector3::Distance(tube._mesh->vertices()[sides + k], loop), radius, 1e-3f);
            }
            longestRope = std::max(longestRope, Vector3::Distance(hand, loop));
        }
    }
    ASSERT_FALSE(rope->IsThrowing()) << "the rope never came back";
    // The throw animation's own end let the loop go.
    EXPECT_NEAR(flyStart - catchTime, throwClip.length, 2.5 * kDt);
    EXPECT_GT(pullStart, flyStart);
    EXPECT_GT(longestRope, 5.0f);
    // Pulled in to the rider, then on its flight into the backpack.
    EXPECT_LT(Vector3::Distance(caught->transform().position(), rope->hunterPos->position()),
              Vector3::Distance(pulledFrom, rope->hunterPos->position()));

    host.Run(2.0);  // the flight into the backpack and the splash to the counter land
    EXPECT_FALSE(caught->gameObject().activeSelf());  // back in its pool
    ExpectIdleRope();
    EXPECT_EQ(log.calls, CatchCalls(*caught));
    EXPECT_EQ(Carried(*caught), 1);
    EXPECT_EQ(host.content().playerData->currentHuntedAnimalCount, 1);
    EXPECT_EQ(Saved(*caught), 1);
    EXPECT_EQ(OnCounter(*caught), 1);
}

// The rope's reset comes a frame after it coils; a catch in between keeps its own swing and the
// horse's stop.
TEST_F(RiderLassoTest, ACatchTheMomentTheRopeCoilsThrowsAgain)
{
    Animal* first = CatchNearest();
    ASSERT_NE(first, nullptr);
    RunUntilCoiled();
    ASSERT_FALSE(rope->IsThrowing());
    ASSERT_TRUE(animator->GetBool("PullRope"));  // not reset yet
    Animal* second = CatchNearest();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(rope->animal, second);
    host.Frame(kDt);
    host.Frame(kDt);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Throw"));
    EXPECT_FALSE(animator->GetBool("PullRope"));
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 0.0f);
    RunUntilCoiled();
    host.Run(2.0);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    ExpectIdleRope();
    EXPECT_EQ(host.content().playerData->currentHuntedAnimalCount, 2);
}

// Once caught, an animal no longer needs the cone: a rider that stops looking (a full backpack
// switches the cone off) and rides away still pulls it in.
TEST_F(RiderLassoTest, TheRopeBringsTheAnimalInWhenTheRiderStopsTargetingMidThrow)
{
    Animal* caught = CatchNearest();
    ASSERT_NE(caught, nullptr);
    cone->StopFOV();
    RideAwayFrom(*caught, 9.0f);
    RunUntilCoiled();
    EXPECT_FALSE(rope->IsThrowing());
    host.Run(2.0);
    EXPECT_FALSE(caught->gameObject().activeSelf());
    ExpectIdleRope();
    EXPECT_EQ(log.calls, CatchCalls(*caught));
    EXPECT_EQ(Carried(*caught), 1);
    EXPECT_EQ(Saved(*caught), 1);
    EXPECT_EQ(OnCounter(*caught), 1);
}

// The three moments a rope is out: the swing, the loop's flight and the pull.
const struct RopeMoment {
    const char* moment;
    bool (*reached)(const HuntRopeHandler&);
} kRopeMoments[] = {
    {"swing", [](const HuntRopeHandler& r) { return r.IsThrowing(); }},
    {"flight", [](const HuntRopeHandler& r) { return r.isFireingRopeValid; }},
    {"pull", [](const HuntRopeHandler& r) { return r.isPullingRopeValid; }},
};

// A second animal caught while the rope is out (in the swing, the flight or the pull) cannot
// wait for it: it flies into the backpack by itself, and the first is still pulled in.
TEST_F(RiderLassoTest, ACatchWhileTheRopeIsOutFliesInByItself)
{
    for (const RopeMoment& m : kRopeMoments) {
        SCOPED_TRACE(m.moment);
        log.calls.clear();
        Animal* first = CatchNearest();
        ASSERT_NE(first, nullptr);
        for (int i = 0; i < 120 && !m.reached(*rope); ++i) host.Frame(kDt);
        ASSERT_TRUE(m.reached(*rope));
        Animal* second = nullptr;
        for (Animal* a : WildAnimals())
            if (a != first) second = a;
        ASSERT_NE(second, nullptr);
        const int firstSaved = Saved(*first), secondSaved = Saved(*second);
        const int secondOnCounter = OnCounter(*second);
        second->animalValues->onAnimalCought();  // what its catch countdown does when it runs out
        EXPECT_EQ(rope->animal, first);
        RunUntilCoiled();
        host.Run(2.0);
        EXPECT_FALSE(first->gameObject().activeSelf());
        EXPECT_FALSE(second->gameObject().activeSelf()) << "the second animal was left in the field";
        std::vector<std::string> expected = CatchCalls(*first);
        for (const std::string& call : CatchCalls(*second)) expected.push_back(call);
        EXPECT_EQ(log.calls, expected);
        if (first->AnimalKind() == second->AnimalKind()) {
            EXPECT_EQ(Saved(*first), firstSaved + 1);
            EXPECT_EQ(OnCounter(*second), secondOnCounter + 2);
        } else {
            EXPECT_EQ(Saved(*second), secondSaved + 1);
            EXPECT_EQ(OnCounter(*second), secondOnCounter + 1);
        }
        ExpectIdleRope();
    }
    EXPECT_EQ(host.content().playerData->currentHuntedAnimalCount, 6);
}

// The stable swaps the rider out mid-throw: its animal still flies into the backpack, and the
// rider comes back later with the rope coiled, ready for the next catch.
TEST_F(RiderLassoTest, ARiderSwappedOutMidThrowHandsItsAnimalOverAndComesBackCoiled)
{
    int carried = 0;
    for (const RopeMoment& m : kRopeMoments) {
        SCOPED_TRACE(m.moment);
        log.calls.clear();
        Animal* caught = CatchNearest();
        ASSERT_NE(caught, nullptr);
        ++carried;
        for (int i = 0; i < 120 && !m.reached(*rope); ++i) host.Frame(kDt);
        ASSERT_TRUE(m.reached(*rope));
        const int saved = Saved(*caught), onCounter = OnCounter(*caught);
        Ride(false);
        host.Run(2.0);
        EXPECT_FALSE(caught->gameObject().activeSelf()) << "the animal was left in the field";
        EXPECT_EQ(OnCounter(*caught), onCounter + 1);
        EXPECT_EQ(Saved(*caught), saved);  // saved once, at the catch
        EXPECT_EQ(log.calls, CatchCalls(*caught));
        EXPECT_EQ(host.content().playerData->currentHuntedAnimalCount, carried);

        Ride(true);
        host.Frame(kDt);
        ExpectIdleRope();
    }
}

}  // namespace
