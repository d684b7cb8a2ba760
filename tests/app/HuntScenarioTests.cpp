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
#include "tests/app/TouchPlay.h"

using namespace touch_play;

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
        ThumbPush(host, HuntDirection(host));
        host.Frame(GameHost::kFrameSeconds);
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
