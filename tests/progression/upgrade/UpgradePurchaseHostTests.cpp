// Buying at the upgrade point in the running game, by touch: the hunter walks onto the mat, the
// page opens and holds the joystick, a tap on the backpack lets a full hunter catch again and a
// tap on the boots makes the next walk faster.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "content/RanchLayout.h"
#include "core/data/CashEntity.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "engine/store/MemoryStore.h"
#include "hunting/hunter/Hunter.h"
#include "hunting/view/FieldOfView.h"
#include "player/movement/CharacterMoveState.h"
#include "player/movement/CharacterMovment.h"
#include "tests/app/TouchPlay.h"

namespace {

using touch_play::ButtonCentre;
using touch_play::TapButton;

// A game past the tutorial with the upgrade point shown, 1000 in cash and a full backpack.
std::unique_ptr<GameHost> StartGame()
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_MainTutorialStep", 10);
    store->SetInt("#SAVE_KEY#_Tutorial_Upgrade", 0);
    store->SetInt("#SAVE_KEY#_UpgradeStation", 1);
    store->SetInt("#SAVE_KEY#_Level", 2);
    store->SetInt("#SAVE_KEY#_Cash", 1000);
    store->SetInt("#SAVE_KEY#_Animals_Cow", 10);  // the backpack holds 10
    auto host = std::make_unique<GameHost>(std::move(store), 5, 1080, 1920);
    host->Run(1.0);
    return host;
}

CharacterMovment& Character(GameHost& host) { return *host.app().activeScene().FindObjectOfType<CharacterMovment>(); }

bool PageShown(const GameHost& host)
{
    const auto ui = nlohmann::json::parse(host.UiJson());
    for (const auto& entry : ui.at("ui"))
        if (entry.at("name") == "UpgradePage" && entry.at("kind") == "page") return true;
    return false;
}

void Tap(GameHost& host, const std::string& button) { ASSERT_TRUE(TapButton(host, button, 1)) << button; }

// The thumb pushed down the screen for a moment, below the page.
void Drag(GameHost& host, double seconds)
{
    host.PointerDown(0, 540.0f, 260.0f);
    host.Frame(GameHost::kFrameSeconds);
    for (int i = 0; i < int(seconds / GameHost::kFrameSeconds); ++i) {
        host.PointerMove(0, 540.0f + float(i % 2), 40.0f);
        host.Frame(GameHost::kFrameSeconds);
    }
}

void Lift(GameHost& host)
{
    host.PointerUp(0, 540.0f, 40.0f);
    host.Run(1.0);
}

}  // namespace

TEST(UpgradePurchaseHostTest, TheBackpackAndTheBootsBoughtByTouchTakeEffect)
{
    const auto host = StartGame();
    PlayerData& data = *host->content().playerData;
    CharacterMovment& character = Character(*host);
    Hunter& hunter = *character.gameObject().GetComponent<Hunter>();
    ASSERT_NE(hunter.myFOV, nullptr);
    ASSERT_FALSE(hunter.myFOV->isScanningValid) << "a full backpack stops the cone";

    const engine::Vector3 mat = RanchLayout::UpgradeStation();
    ASSERT_TRUE(host->Teleport(mat.x, mat.z));
    host->Run(1.2);
    ASSERT_TRUE(PageShown(*host));

    // The page holds the joystick: a drag beside it leaves the hunter where it stands.
    const engine::Vector3 before = character.transform().position();
    Drag(*host, 0.5);
    EXPECT_LT(engine::Vector3::Distance(character.transform().position(), before), 0.05f);
    Lift(*host);

    Tap(*host, "CapacityUpgradeButton");
    EXPECT_EQ(int(data.huntCapacityEntity->GetAmount("Player")), 11);
    EXPECT_EQ(int(data.cashEntity->GetAmount()), 900);
    EXPECT_TRUE(hunter.myFOV->isScanningValid) << "room for one more: the cone runs again";

    const float speed = data.speedEntity->GetAmount("Player_MoveSpeed");
    Tap(*host, "SpeedUpgradeButton");
    EXPECT_NEAR(data.speedEntity->GetAmount("Player_MoveSpeed"), speed + 0.2f, 1e-4f);
    EXPECT_EQ(int(data.cashEntity->GetAmount()), 820);

    Tap(*host, "UpgradeCloseButton");
    EXPECT_FALSE(PageShown(*host));

    // Off the mat the walk goes at the bought speed.
    Drag(*host, 0.6);
    auto* move = character.gameObject().GetComponent<CharacterMoveState>();
    ASSERT_NE(move, nullptr);
    EXPECT_NEAR(move->currentMoveSpeed, speed + 0.2f, 1e-4f);
    EXPECT_GT(engine::Vector3::Distance(character.transform().position(), before), 1.0f);
    Lift(*host);
}
