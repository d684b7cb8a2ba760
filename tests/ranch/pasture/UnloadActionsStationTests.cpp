// The unload station at a pasture's gate: its two waits while the player stands in it (and only
// the player), starting over after leaving; and one unload: as many animals of the pasture's
// kind as there is room for, counted at once and hopping in one by one from the hunter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/tools/Tweener_Vector3.h"
#include "engine/anim/Animation.h"
#include "engine/app/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "hunting/hunter/Hunter.h"
#include "player/movement/CharacterColliderHndler.h"
#include "ranch/pasture/UnloadActionsStation.h"
#include "tests/ranch/pasture/PastureFixture.h"

namespace {

using pasture_test::kDt;
using pasture_test::PastureFixture;

const engine::Vector3 kGate{0.0f, 0.0f, -10.0f};  // pasture 0's station
// Thirty units from the gate along z, well past the box's half depth of 1.5 plus a body's radius
// of 0.4, so a body parked here does not touch the station.
const engine::Vector3 kAway{0.0f, 0.0f, -40.0f};

// Remembers when a body first touched the station (the physics step's time).
class EnterProbe : public engine::Component, public engine::ITriggerListener {
public:
    // One entry for each body that enters, not just the player, in order of entry. In the timing
    // test index 0 is therefore the stranger, and 1 and 2 are the player's two visits.
    std::vector<float> enters;
    void OnTriggerEnter(engine::Collider&) override { enters.push_back(time().time()); }
};

// A gate with the real station on pasture 0, a tagged player carrying a hunter, and an untagged
// body of the same shape, so that only the tag and the player's components tell the two apart. The
// pointers stay null until a test's Load builds the scene.
struct UnloadStationTest : PastureFixture {
    UnloadActionsStation* station = nullptr;
    EnterProbe* probe = nullptr;
    Hunter* hunter = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* stranger = nullptr;

    void SetUp() override
    {
        PastureFixture::SetUp();
        // Only stored here and run during Load, which leaves a test free to save unlocked pastures
        // or animal counts first.
        extraScene = [this](engine::Scene& s) {
            engine::GameObject& gate = s.CreateObject("Gate");
            gate.transform().SetPosition(kGate);
            gate.AddComponent<engine::BoxCollider>().isTrigger = true;
            gate.GetComponent<engine::BoxCollider>()->size = {3.0f, 2.0f, 3.0f};
            station = &gate.AddComponent<UnloadActionsStation>();
            ApplyUnloadStationContent(*station, Pasture(0), content, 0);
            probe = &gate.AddComponent<EnterProbe>();

            player = &MakeBody(s, "Player", "Player");
            auto& handler = player->AddComponent<CharacterColliderHndler>();
            hunter = &player->AddComponent<Hunter>();
            hunter->playerData = playerData;
            auto& backpack = player->AddComponent<engine::Animation>();
            // The clip must not start by itself: the tests read isPlaying as the sign that the
            // hunter was asked for animals.
            backpack.playAutomatically = false;
            backpack.clips = {engine::AnimationClip{.name = Hunter::kBackPackBounce, .length = 0.3f}};
            hunter->backPackAnimation = &backpack;
            handler.Hunter = hunter;

            stranger = &MakeBody(s, "Stranger", "Untagged");
        };
    }
    engine::GameObject& MakeBody(engine::Scene& s, const char* name, const char* tag)
    {
        engine::GameObject& body = s.CreateObject(name);
        body.SetTag(tag);
        body.transform().SetPosition(kAway);
        body.AddComponent<engine::SphereCollider>().radius = 0.4f;
        // Kinematic, so the body stays exactly where SetPosition puts it and a test can move it in
        // and out of the gate by hand.
        body.AddComponent<engine::Rigidbody>().isKinematic = true;
        return body;
    }
    // Raises the count per kind and the total together, since the two must agree. It adds to what
    // is already carried, so a test that loops has to clear both first.
    void Carry(AnimalKind kind, int count)
    {
        playerData->allHutedAnimalInfo[kind] += count;
        playerData->currentHuntedAnimalCount += count;
    }
    int Carried(AnimalKind kind) { return playerData->allHutedAnimalInfo[kind]; }
};

TEST_F(UnloadStationTest, UnloadsAfterActivationAndStayThenEveryStayTimeAndStartsOverAfterLeaving)
{
    Load();
    std::vector<float> fired;
    // Replaces the station's actions with a recorder, so this test times the calls and no animals
    // move.
    station->onStationAction = {[this, &fired](Hunter& h) {
        EXPECT_EQ(&h, hunter);
        fired.push_back(app.time().time());
    }};
    const float activation = station->stationActivationTime;
    const float stay = station->stationActionStayTime;
    // Entry and waiting advance in whole physics steps, so a firing may come up to two steps late.
    // It may not come early, beyond 1e-4 for float rounding.
    const float step = app.time().fixedDeltaTime();

    stranger->transform().SetPosition(kGate);  // only the player counts
    Run(2.0);
    EXPECT_TRUE(fired.empty());

    player->transform().SetPosition(kGate);
    Run(1.5);
    // The stranger's entry and the player's. The stranger stays in the gate to the end, so it adds
    // no further entry.
    ASSERT_EQ(probe->enters.size(), 2u);
    const float entered = probe->enters[1];
    ASSERT_GE(fired.size(), 3u);
    EXPECT_GE(fired[0] - entered, activation + stay - 1e-4f);
    EXPECT_LE(fired[0] - entered, activation + stay + 2.0f * step);
    // The activation wait is paid once per visit; while the player keeps standing there, only the
    // stay time separates one firing from the next.
    for (std::size_t i = 1; i < fired.size(); ++i) {
        EXPECT_GE(fired[i] - fired[i - 1], stay - 1e-4f) << i;
        EXPECT_LE(fired[i] - fired[i - 1], stay + 2.0f * step) << i;
    }

    player->transform().SetPosition(kAway);
    // Time for the exit to be noticed. The list is cleared after this run, so a last firing on the
    // way out cannot pass for one of the new visit.
    Run(0.5);
    fired.clear();
    player->transform().SetPosition(kGate);  // the waits start over
    Run(1.0);
    ASSERT_EQ(probe->enters.size(), 3u);
    ASSERT_FALSE(fired.empty());
    // Measured from the new entry: had the activation wait been kept from the first visit, this
    // firing would come after the stay time alone and fail here.
    EXPECT_GE(fired[0] - probe->enters[2], activation + stay - 1e-4f);
    EXPECT_LE(fired[0] - probe->enters[2], activation + stay + 2.0f * step);
}

TEST_F(UnloadStationTest, StandingAtTheGateHandsTheCarriedCowsOver)
{
    SaveUnlocked(0);
    Load();
    Carry(AnimalKind::Cow, 3);
    Carry(AnimalKind::Giraffe, 2);
    player->transform().SetPosition(kGate);
    // Goes through the trigger and both waits instead of calling UnLoadAnimals directly, and
    // leaves time for the three cows to hop in and queue.
    Run(3.0);
    EXPECT_EQ(Carried(AnimalKind::Cow), 0);
    EXPECT_EQ(Carried(AnimalKind::Giraffe), 2);  // not this pasture's kind
    EXPECT_EQ(Pasture(0).AnimalCount(), 3);
    EXPECT_EQ(Queued(0, AnimalKind::Cow), 3u);
}

TEST_F(UnloadStationTest, AnUnloadTakesWhatTheFenceHasRoomFor)
{
    SaveUnlocked(0);
    Load();
    Run(0.1);  // past the start's restore (of nothing)
    struct Case {
        const char* name;
        int inPasture;  // capacity 10
        int cowsCarried;
        int giraffesCarried;
        bool hunterAsked;  // it then bounces its backpack
        int moved;
    };
    // What moves is the smaller of the cows carried and the room left: with 7 inside, 10 - 7 = 3
    // of the 5 cows go and 2 stay carried. The asking changes between 10 and 11: no room still
    // asks the hunter, negative room does not.
    const std::vector<Case> cases = {
        {"room for all", 2, 5, 0, true, 5},
        {"room for some", 7, 5, 0, true, 3},
        {"full: asked, nothing moves", 10, 5, 0, true, 0},
        {"over full: not asked", 11, 5, 0, false, 0},
        {"none of the kind", 0, 0, 4, false, 0},
    };
    for (const Case& c : cases) {
        playerData->allHutedAnimalInfo.clear();
        playerData->currentHuntedAnimalCount = 0;
        Carry(AnimalKind::Cow, c.cowsCarried);
        Carry(AnimalKind::Giraffe, c.giraffesCarried);
        // Sets the number alone and creates no cows, which is why the live cows are compared as a
        // difference from before the unload and not with the pasture's count.
        Pasture(0).SetAnimalCount(c.inPasture);
        // A bounce lasts 0.3 s but a row that moves nothing runs only 0.1 s. Without this stop the
        // bounce of the full row would still be playing in the over full row and read as asked.
        hunter->backPackAnimation->Stop();
        const std::size_t before = LiveAnimals(AnimalKind::Cow).size();

        station->UnLoadAnimals(*hunter);
        EXPECT_EQ(hunter->backPackAnimation->isPlaying(), c.hunterAsked) << c.name;
        EXPECT_EQ(Pasture(0).AnimalCount(), c.inPasture + c.moved) << c.name;  // at once
        EXPECT_EQ(Carried(AnimalKind::Cow), c.cowsCarried - c.moved) << c.name;
        EXPECT_EQ(Carried(AnimalKind::Giraffe), c.giraffesCarried) << c.name;
        // Animals leave 0.25 s apart with the first at once, so three are out after 0.5 s and this
        // waits 0.85 s.
        Run(0.25 * c.moved + 0.1);
        EXPECT_EQ(LiveAnimals(AnimalKind::Cow).size() - before, std::size_t(c.moved)) << c.name;
    }
}

TEST_F(UnloadStationTest, UnloadedAnimalsStartFromWhereTheHunterIsAsEachLeaves)
{
    SaveUnlocked(0, 7);
    Load();
    Run(3.0);  // the seven saved cows are home
    const std::vector<Animal*> home = LiveAnimals(AnimalKind::Cow);
    ASSERT_EQ(home.size(), 7u);
    // Seven are home and the capacity is 10, so three of these five fit and two stay with the
    // hunter.
    Carry(AnimalKind::Cow, 5);
    const engine::Vector3 here{1.0f, 0.0f, -9.0f};
    const engine::Vector3 there{-3.0f, 0.0f, -12.0f};
    player->transform().SetPosition(here);

    station->UnLoadAnimals(*hunter);
    EXPECT_EQ(Pasture(0).AnimalCount(), 10);
    EXPECT_EQ(Carried(AnimalKind::Cow), 2);
    // Finds the new cows by comparing pointers with the snapshot, so nothing depends on the order
    // in which LiveAnimals lists them.
    auto newcomers = [&] {
        std::vector<Animal*> fresh;
        for (Animal* a : LiveAnimals(AnimalKind::Cow))
            if (std::find(home.begin(), home.end(), a) == home.end()) fresh.push_back(a);
        return fresh;
    };
    ASSERT_EQ(newcomers().size(), 1u);  // the first leaves at once
    Animal* first = newcomers()[0];
    EXPECT_EQ(first->transform().position(), here);
    EXPECT_EQ(first->pastureEnteringTweener->Values().from, here);

    // Moved between two departures: a start position read once for the whole unload would still
    // give the old place for the second cow.
    player->transform().SetPosition(there);
    // One gap plus a frame: the second cow has left, while the third is not due until 0.5 s.
    Run(0.25 + kDt);
    const std::vector<Animal*> two = newcomers();
    ASSERT_EQ(two.size(), 2u);
    Animal* second = two[0] == first ? two[1] : two[0];
    EXPECT_EQ(second->pastureEnteringTweener->Values().from, there);
    Run(1.5);
    EXPECT_EQ(newcomers().size(), 3u);
    // The seven from the save and the three newcomers all end up in the queue.
    EXPECT_EQ(Queued(0, AnimalKind::Cow), 10u);
}

}  // namespace
