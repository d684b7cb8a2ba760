// A new player walks into the wild-hunt ground by touch and catches a cow, as on a phone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "animals/AnimalInfo.h"
#include "animals/agent/Animal.h"
#include "animals/counter/AnimalCounter.h"
#include "animals/counter/AnimalCounterIcon.h"
#include "app/host/GameHost.h"
#include "content/RanchLayout.h"
#include "core/data/PlayerAnimalsEntity.h"
#include "core/data/PlayerData.h"
#include "engine/store/MemoryStore.h"
#include "player/movement/CharacterMovment.h"

namespace {

constexpr float kThumbX = 540.0f, kThumbY = 500.0f;  // where the thumb rests (1080 × 1920 screen)

engine::Vector3 HunterPosition(GameHost& host)
{
    return host.app().activeScene().FindObjectOfType<CharacterMovment>()->transform().position();
}

// The nearest wild cow, or null.
const Animal* NearestCow(GameHost& host, const engine::Vector3& from)
{
    std::vector<Animal*> animals;
    host.app().activeScene().FindObjectsOfType<Animal>(animals);
    const Animal* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Animal* a : animals) {
        if (a->pasture || a->AnimalKind() != AnimalKind::Cow) continue;
        const float d = engine::Vector3::Distance(a->transform().position(), from);
        if (d < bestDistance) best = a, bestDistance = d;
    }
    return best;
}

// Holds the thumb pushed toward a world direction: up the screen is north (−x), right is +z. A
// real thumb never stays perfectly still, so it trembles by a pixel from frame to frame.
void Steer(GameHost& host, const engine::Vector3& worldDirection)
{
    engine::Vector2 screen(worldDirection.z, -worldDirection.x);
    screen = screen.Normalized() * 220.0f;
    const float tremble = host.app().time().frameCount() % 2 == 0 ? 1.0f : -1.0f;
    host.PointerMove(0, kThumbX + screen.x + tremble, kThumbY + screen.y);
    host.Frame(GameHost::kFrameSeconds);
}

}  // namespace

TEST(HuntScenarioTest, ANewPlayerCatchesACowWithinAMinuteAndKeepsItAfterARestart)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 1);
    GameHost host(std::move(store), 3, 1080, 1920);
    host.Run(1.0);
    const PlayerData& data = *host.content().playerData;
    const std::string cowKey = "#SAVE_KEY#_Animals_Cow";

    host.PointerDown(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
    const double start = host.app().time().time();
    // Walk north into the wild-hunt ground, then chase the nearest cow until one is caught.
    while (host.app().store().GetInt(cowKey, 0) == 0 && host.app().time().time() - start < 60.0) {
        const engine::Vector3 at = HunterPosition(host);
        const bool inWild = -at.x > RanchLayout::kPathEnd;
        const Animal* cow = inWild ? NearestCow(host, at) : nullptr;
        Steer(host, cow ? cow->transform().position() - at : RanchLayout::North());
    }
    host.PointerUp(0, kThumbX, kThumbY);
    host.Run(2.0);  // the flight into the backpack and the splash to the counter land

    const int saved = host.app().store().GetInt(cowKey, 0);
    ASSERT_GE(saved, 1) << "no cow caught within 60 s of game time; the hunter is at " << HunterPosition(host).x
                        << ", " << HunterPosition(host).z << "\n" << host.AnimalsJson();
    EXPECT_EQ(data.allHutedAnimalInfo.at(AnimalKind::Cow), saved);
    ASSERT_NE(AnimalCounter::Instance(), nullptr);
    EXPECT_EQ(AnimalCounter::Instance()->animalKindCounter.at(AnimalKind::Cow)->AnimalCount(), saved);

    host.Restart();
    host.Run(1.0);
    EXPECT_EQ(data.allHutedAnimalInfo.at(AnimalKind::Cow), saved);  // rebuilt from the store
    EXPECT_EQ(AnimalCounter::Instance()->animalKindCounter.at(AnimalKind::Cow)->AnimalCount(), saved);
}
