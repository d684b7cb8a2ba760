// The animal's side of the view cone: the flags its behaviours read, the level-lock sign and
// the catch bar's escape call, driven by a real cone.
#include <gtest/gtest.h>

#include <memory>

#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "content/HuntFeedbackContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchLayers.h"
#include "content/ViewConeContent.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "hunting/feedback/AnimalLock.h"
#include "hunting/feedback/AnimalsHP.h"
#include "hunting/view/AnimalColliderHelper.h"
#include "hunting/view/FieldOfView.h"

using engine::Vector3;

namespace {

// An eighth of a second is exact in binary, so frame counts turn into times without rounding: 16
// frames make exactly 2 s.
constexpr double kDt = 0.125;

// The hunter's cone at the origin looks along +z (radius 7, 70 degrees wide).
struct AnimalColliderHelperTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>(), 5};
    PlayerData* playerData = nullptr;
    FieldOfView* fov = nullptr;
    int level = 0;

    void SetUp() override
    {
        app.AddScene({"t", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          playerData = &CreatePlayerData(s.app().assets(), DefaultPlayerDataTuning());
                          auto& camera = s.CreateObject("camera").AddComponent<engine::Camera>();
                          auto& hud = s.CreateObject("HUD").AddComponent<engine::Canvas>();
                          AddHuntFeedback(s, hud, camera);
                          ViewConeTuning cone = HunterViewConeValues();
                          // With the node at the hunter's own origin, the positions given to the
                          // animals are also their offsets from the cone.
                          cone.nodePosition = Vector3::zero();
                          fov = &AddViewCone(s.CreateObject("hunter"), s.app().assets(), cone);
                      }});
        app.LoadScene(0);
        // Read from the loaded player data, so the tests place kinds relative to the player's
        // level and hold for whatever level the default tuning starts with.
        level = engine::Mathf::TruncToInt(playerData->levelEntity->GetAmount());
    }

    // An animal whose kind opens at the player's level plus levelsAbove.
    AnimalColliderHelper& AddAnimal(const Vector3& at, int levelsAbove)
    {
        // The counter gives each animal an asset name of its own, info0, info1 and so on, so one
        // test can add several kinds with different levels.
        auto& info = app.assets().Create<AnimalInfo>("info" + std::to_string(count_++));
        info.availabilityLevel = level + levelsAbove;
        engine::GameObject& body = app.activeScene().CreateObject("animal");
        body.SetActive(false);  // its agent stays dormant: only its data is read here
        auto& animal = body.AddComponent<Animal>();
        animal.playerData = playerData;
        animal.myInfo = &info;
        // The collider and the helper sit on a second object that stays active. On the inactive
        // body they would be dormant too, and the cone could not find the animal.
        engine::GameObject& o = app.activeScene().CreateObject("shape");
        o.SetLayer(RanchLayers::Animal);
        o.transform().SetPosition(at);
        auto& shape = o.AddComponent<engine::SphereCollider>();
        auto& helper = o.AddComponent<AnimalColliderHelper>();
        helper.animal = &animal;
        helper.myCollider = &shape;
        helper.animalLockPos = &o.transform();
        return helper;
    }
    static AnimalValues& Values(AnimalColliderHelper& h) { return *h.animal->animalValues; }

private:
    int count_ = 0;
};

TEST_F(AnimalColliderHelperTest, HuntingIsAllowedFromTheKindsLevelUntilCaught)
{
    // The level may equal the player's but not exceed it: 0 above is allowed, 1 above is not.
    // Being caught overrides the level, so even a kind one level below is refused.
    struct Case {
        int levelsAbove;
        bool hunted;
        bool allowed;
    } cases[] = {{-1, false, true}, {0, false, true}, {1, false, false}, {0, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        // At z = -20 the animal is far outside the cone, and no frame runs here, so the flags can
        // change only through the direct calls below.
        AnimalColliderHelper& h = AddAnimal({0.0f, 0.0f, -20.0f}, c.levelsAbove);
        Values(h).hasAnimalHunted = c.hunted;
        EXPECT_EQ(h.IsItAllowedToHuntMe(), c.allowed) << c.levelsAbove << " " << c.hunted;
        EXPECT_EQ(h.MyCollider(), h.myCollider);
        h.OnBeingTargeted();
        h.OnBeingInHunterField();
        // The two flags follow different rules. Targeting needs the full permission, while the
        // field flag needs only an uncaught animal: the case {1, false} raises the field flag and
        // leaves the targeted flag down.
        EXPECT_EQ(Values(h).isInTargetedByHunter, c.allowed) << c.levelsAbove << " " << c.hunted;
        EXPECT_EQ(Values(h).isInHunterField, !c.hunted) << c.levelsAbove << " " << c.hunted;
    }
}

TEST_F(AnimalColliderHelperTest, ATargetedAnimalFleesAndEscapesWithItsCatchBarGone)
{
    AnimalColliderHelper& h = AddAnimal({0.0f, 0.0f, 4.0f}, 0);
    app.Frame(kDt);
    EXPECT_TRUE(Values(h).isInHunterField);
    EXPECT_TRUE(Values(h).isInTargetedByHunter);

    AnimalsHP bar;
    int escapes = 0;
    // The callback clears itself while it is being called, so the helper has to cope with it being
    // empty afterwards. The count comes first because the assignment can destroy the running
    // lambda.
    bar.onAnimalEscaped = [&] {
        ++escapes;
        bar.onAnimalEscaped = nullptr;  // as the bar's own PoolHP does
    };
    Values(h).myHP = &bar;
    // Four units behind is still within the radius of 7, so the animal is lost by angle and not by
    // distance.
    h.transform().SetPosition({0.0f, 0.0f, -4.0f});
    app.Frame(kDt);
    app.Frame(kDt);
    EXPECT_FALSE(Values(h).isInHunterField);
    EXPECT_FALSE(Values(h).isInTargetedByHunter);
    // The total over both frames is one, so an escape is not reported to the bar again while the
    // animal stays out of sight.
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(Values(h).myHP, nullptr);
}

TEST_F(AnimalColliderHelperTest, AnAboveLevelAnimalShowsOneLockSignAtATimeAndIsNeverTargeted)
{
    AnimalColliderHelper& h = AddAnimal({0.0f, 0.0f, 4.0f}, 2);
    int spawns = 0;
    const AnimalLock* shown = nullptr;
    for (int i = 0; i < 24; ++i) {  // 3 s: the 2-second sign, then a fresh one
        app.Frame(kDt);
        // A sign counts when the pointer differs from the last frame's. A null is remembered as
        // well, so a pooled sign that comes back at the same address still counts as a fresh one.
        if (Values(h).animalLock && Values(h).animalLock != shown) ++spawns;
        shown = Values(h).animalLock;
        EXPECT_FALSE(Values(h).isInTargetedByHunter);
        // For an animal that may not be hunted the cone calls OnHuntingNotValid in place of
        // OnBeingInHunterField, so this flag stays down although a direct call would raise it.
        EXPECT_FALSE(Values(h).isInHunterField);
    }
    EXPECT_EQ(spawns, 2);
}

// A helper destroyed while its sign shows is not called back when the sign ends; the sign still
// goes back to its pool, and the next animal's sign calls its own helper.
TEST_F(AnimalColliderHelperTest, AHelperGoneBeforeItsSignEndsIsNotCalledBack)
{
    AnimalColliderHelper& gone = AddAnimal({0.0f, 0.0f, 4.0f}, 2);
    // The values belong to the animal on the other object, which is not destroyed, so this
    // reference stays usable after the helper is gone.
    AnimalValues& goneValues = Values(gone);
    app.Frame(kDt);
    AnimalLock* lock = goneValues.animalLock;
    ASSERT_NE(lock, nullptr);
    app.activeScene().Destroy(gone.gameObject());
    for (int i = 0; i < 17; ++i) app.Frame(kDt);  // past the sign's 2 s
    EXPECT_FALSE(lock->gameObject().activeSelf());
    EXPECT_EQ(goneValues.animalLock, lock) << "nobody cleared it: the helper was not called";

    // This sign may be the pooled one from above. A callback still bound to the destroyed helper
    // would leave the new animal's pointer set, so the null expected at the end shows that the new
    // helper was called.
    AnimalColliderHelper& next = AddAnimal({0.0f, 0.0f, 4.0f}, 2);
    app.Frame(kDt);
    ASSERT_NE(Values(next).animalLock, nullptr);
    next.transform().SetPosition({0.0f, 0.0f, -20.0f});  // out of view: no fresh sign
    for (int i = 0; i < 17; ++i) app.Frame(kDt);
    EXPECT_EQ(Values(next).animalLock, nullptr);
}

TEST_F(AnimalColliderHelperTest, ACaughtAnimalIgnoresEveryCall)
{
    AnimalColliderHelper& h = AddAnimal({0.0f, 0.0f, 4.0f}, 2);
    AnimalValues& v = Values(h);
    // Both flags and the bar are set by hand before the calls, so any clearing by the helper would
    // show. The kind is two levels too high, so an uncaught animal would also get a lock sign from
    // OnHuntingNotValid.
    v.hasAnimalHunted = true;
    v.isInHunterField = true;
    v.isInTargetedByHunter = true;
    AnimalsHP bar;
    v.myHP = &bar;
    h.OnEscapedFromHunter();
    h.OnHuntingNotValid();
    EXPECT_TRUE(v.isInHunterField);
    EXPECT_TRUE(v.isInTargetedByHunter);
    EXPECT_EQ(v.myHP, &bar);
    EXPECT_EQ(v.animalLock, nullptr);
}

}  // namespace
