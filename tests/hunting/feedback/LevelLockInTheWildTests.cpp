// The level-lock sign in play: at level 1 the wild field already shows a giraffe or two (a kind
// of level 2), and a hunter that keeps one in its view cone sees the padlock with that level,
// never a catch bar, and never catches it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "app/host/GameHost.h"
#include "core/data/PlayerAnimalsEntity.h"
#include "core/data/PlayerData.h"
#include "engine/math/Quaternion.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "hunting/feedback/AnimalLock.h"
#include "hunting/feedback/AnimalsHP.h"
#include "player/movement/CharacterMovment.h"

namespace {

std::vector<Animal*> WildAnimals(GameHost& host, AnimalKind kind)
{
    std::vector<Animal*> animals, wild;
    host.app().activeScene().FindObjectsOfType<Animal>(animals);
    for (Animal* a : animals)
        if (!a->pasture && !a->animalValues->hasAnimalHunted && a->AnimalKind() == kind) wild.push_back(a);
    return wild;
}

}  // namespace

TEST(LevelLockInTheWildTest, AtLevelOneAGiraffeInTheConeShowsItsLockAndIsNeverCaught)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 1);
    GameHost host(std::move(store), 3, 1080, 1920);
    host.Run(1.0);

    const std::vector<Animal*> giraffes = WildAnimals(host, AnimalKind::Giraffe);
    ASSERT_GE(giraffes.size(), 1u) << "the field shows what level 2 brings";
    EXPECT_LE(giraffes.size(), 2u) << "a few only: the field stays the cows'";
    EXPECT_GE(WildAnimals(host, AnimalKind::Cow).size(), 3u) << "enough cows for the first catch lesson";
    Animal& giraffe = *giraffes.front();
    ASSERT_FALSE(giraffe.IsAnimalAllowedToBeHunted());

    // Only the giraffe stays in the field, so the cone can pick nothing else.
    std::vector<Animal*> animals;
    host.app().activeScene().FindObjectsOfType<Animal>(animals);
    for (Animal* a : animals)
        if (a != &giraffe) a->gameObject().SetActive(false);

    // For longer than a giraffe's catch time the hunter stands 4 m off, facing it.
    CharacterMovment& hunter = *host.app().activeScene().FindObjectOfType<CharacterMovment>();
    const float catchTime = giraffe.myInfo->animalData->catchTime;
    bool lockShown = false, barShown = false;
    int lockLevel = 0;
    for (double t = 0.0; t < 2.0 * catchTime + 1.0; t += GameHost::kFrameSeconds) {
        const engine::Vector3 at = giraffe.transform().position();
        host.Teleport(at.x + 4.0f, at.z);  // south of it (north is −x), looking north at it
        hunter.transform().SetRotation(engine::Quaternion::LookRotation({-1.0f, 0.0f, 0.0f}));
        host.Frame(GameHost::kFrameSeconds);
        if (AnimalLock* lock = giraffe.animalValues->animalLock) {
            lockShown = true;
            lockLevel = std::stoi(lock->levelText->text);
        }
        barShown = barShown || giraffe.animalValues->myHP != nullptr || giraffe.animalValues->isInTargetedByHunter;
    }
    EXPECT_TRUE(lockShown) << "the padlock pops up over it";
    EXPECT_EQ(lockLevel, giraffe.myInfo->availabilityLevel);
    EXPECT_EQ(lockLevel, 2);
    EXPECT_FALSE(barShown) << "no catch bar, no target";
    EXPECT_FALSE(giraffe.animalValues->hasAnimalHunted);
    EXPECT_EQ(host.app().store().GetInt("#SAVE_KEY#_Animals_Giraffe", 0), 0);
    EXPECT_EQ(host.content().playerData->currentHuntedAnimalCount, 0);
}
