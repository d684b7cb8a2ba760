// An animal flees from the character the player has now: after the stable has swapped the hunter
// on foot for the rider, the parked hunter frightens nobody.
#include <gtest/gtest.h>

#include "animals/behaviour/Animal_EscapeAction.h"
#include "content/HunterContent.h"
#include "content/PlayerDataContent.h"
#include "core/events/GameEventsManager.h"
#include "hunting/hunter/Hunter.h"
#include "tests/animals/behaviour/AnimalBehaviourFixture.h"

namespace {

using engine::Vector3;

// The animal at the origin was given the hunter on foot (5 m south of it, +x) when it was set
// up; the rider waits, switched off, 5 m north (−x).
struct EscapeFromActiveHunterTest : AnimalBehaviourTest {
    Animal_EscapeAction escape;
    engine::GameObject* walker = nullptr;
    engine::GameObject* rider = nullptr;

    void Build(engine::Scene& s) override
    {
        s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
        PlayerData& playerData = CreatePlayerData(s.app().assets(), DefaultPlayerDataTuning());
        walker = &s.CreateObject("Hunter");
        walker->transform().SetPosition({5.0f, 0.0f, 0.0f});
        rider = &s.CreateObject("HorseRider");
        rider->transform().SetPosition({-5.0f, 0.0f, 0.0f});
        rider->SetActive(false);
        AddHunterToCharacter(*walker, playerData, {});
        AddHunterToCharacter(*rider, playerData, {.isRiding = true});
    }
    void SetUp() override
    {
        AnimalBehaviourTest::SetUp();
        data->escapeRandomDirChanceRange = {0.0f, 0.0f};
        data->escapeRandonDirChance = 1.0f;  // no random offsets
        data->escape180turnChanceRange = {0.0f, 0.0f};
        data->escape180turnChance = 1.0f;  // no turn-backs
        Hunter& given = *walker->GetComponent<Hunter>();
        values().hunter = &given;
        values().hunterTransform = &given.transform();
        values().hunterBackTransform = given.HunterBackTransform();
    }
    void Swap()
    {
        walker->SetActive(false);
        rider->SetActive(true);
    }
    // The way the animal runs this step.
    Vector3 Flight()
    {
        escape.Act(*agent);
        return agent->navMeshAgent->velocity().Normalized();
    }
};

TEST_F(EscapeFromActiveHunterTest, FleesFromTheRiderWhenTheEscapeStartsAfterTheSwap)
{
    Swap();
    escape.OnStateEnter(*agent);
    EXPECT_EQ(values().hunter, rider->GetComponent<Hunter>());
    EXPECT_EQ(values().hunterTransform, &rider->transform());
    EXPECT_EQ(values().hunterBackTransform, rider->GetComponent<Hunter>()->HunterBackTransform());
    EXPECT_GT(Flight().x, 0.99f);  // south, away from the rider
}

TEST_F(EscapeFromActiveHunterTest, TurnsFromTheRiderWhenTheSwapComesDuringTheFlight)
{
    escape.OnStateEnter(*agent);
    EXPECT_LT(Flight().x, -0.99f);  // north, away from the hunter on foot
    Swap();
    EXPECT_GT(Flight().x, 0.99f);
    EXPECT_EQ(values().hunter, rider->GetComponent<Hunter>());
}

}  // namespace
