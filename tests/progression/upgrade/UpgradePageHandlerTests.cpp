// The upgrade page: each upgrade's level and price from its list, "Maxed" past the list's end,
// buy buttons only while the cash covers the price, what a purchase adds and takes, the
// pointing hand with the close button, and the joystick kept still while the page shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "tests/progression/upgrade/UpgradeFixture.h"

namespace {

using upgrade_test::UpgradeFixture;

struct UpgradePageTest : UpgradeFixture {
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        tuning.capacityUpgradePrices = {50, 120};
        tuning.speedUpgradePrices = {30, 70};
    }
};

// What one row of the page shows and what buying through it changes.
struct Upgrade {
    const char* name;
    engine::Text* UpgradePageHandler::*priceText;
    engine::Text* UpgradePageHandler::*levelText;
    engine::Button* UpgradePageHandler::*button;
    void (UpgradePageHandler::*buy)();
    std::vector<int> prices;
    float step;  // what a purchase adds to the amount
    float (*amount)(PlayerData&);
    int (*level)(PlayerData&);
};

const Upgrade kUpgrades[] = {
    {"capacity", &UpgradePageHandler::capacityUpgradePriceTxt, &UpgradePageHandler::capacityUpgradeLevelTxt,
     &UpgradePageHandler::capacityButton, &UpgradePageHandler::OnCapactityUpgrade, {50, 120}, 1.0f,
     [](PlayerData& d) { return d.huntCapacityEntity->GetAmount("Player"); },
     [](PlayerData& d) { return d.huntCapacityEntity->GetUpgradeLevel("Player"); }},
    {"speed", &UpgradePageHandler::speedUpgradePriceTxt, &UpgradePageHandler::speedUpgradeLevelTxt,
     &UpgradePageHandler::speedButton, &UpgradePageHandler::OnSpeedUpgarde, {30, 70}, 0.2f,
     [](PlayerData& d) { return d.speedEntity->GetAmount("Player_MoveSpeed"); },
     [](PlayerData& d) { return d.speedEntity->GetUpgradeLevel("Player"); }},
};

}  // namespace

TEST_F(UpgradePageTest, EachPurchaseRaisesTheLevelAndTheNextPriceUntilTheListIsUsedUp)
{
    withTutorial = false;
    Load();
    SetCash(1000);
    Page().SetActivationState(true);
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        UpgradePageHandler& page = Page();
        const float startAmount = u.amount(*playerData);
        int cash = Cash();
        for (std::size_t bought = 0; bought <= u.prices.size(); ++bought) {
            SCOPED_TRACE(bought);
            const bool maxed = bought == u.prices.size();
            EXPECT_EQ((page.*u.priceText)->text, maxed ? "Maxed" : std::to_string(u.prices[bought]));
            // A maxed row keeps the level it showed last.
            const int shownLevel = int(maxed ? bought : bought + 1);
            EXPECT_EQ((page.*u.levelText)->text, "* Level " + std::to_string(shownLevel));
            EXPECT_EQ((page.*u.button)->interactable, !maxed);

            int moneyEvents = 0;
            auto counter = [&moneyEvents] { ++moneyEvents; };
            OnMoneyCollectedEvent::Register(OnMoneyCollectedEvent::Callback::Bind(&counter));
            (page.*u.buy)();
            OnMoneyCollectedEvent::UnRegister(OnMoneyCollectedEvent::Callback::Bind(&counter));
            if (!maxed) cash -= u.prices[bought];
            const int bought_after = int(maxed ? bought : bought + 1);
            EXPECT_EQ(Cash(), cash);
            EXPECT_NEAR(u.amount(*playerData), startAmount + u.step * float(bought_after), 1e-4f);
            EXPECT_EQ(u.level(*playerData), bought_after + 1);
            EXPECT_EQ(moneyEvents, maxed ? 0 : 1) << "the HUD hears of every purchase";
        }
    }
}

TEST_F(UpgradePageTest, ABuyButtonTakesPressesOnlyWhileTheCashCoversThePrice)
{
    withTutorial = false;
    Load();
    const struct {
        int cash;
        bool capacity;  // price 50
        bool speed;     // price 30
    } cases[] = {
        {0, false, false}, {29, false, false}, {30, false, true}, {49, false, true}, {50, true, true}, {999, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        SetCash(c.cash);
        Page().SetActivationState(true);  // every showing looks at the cash again
        EXPECT_EQ(Page().capacityButton->interactable, c.capacity);
        EXPECT_EQ(Page().speedButton->interactable, c.speed);
        EXPECT_EQ(Page().capacityButton->IsInteractable(), c.capacity);
        Page().SetActivationState(false);
    }

    // A press that still reaches the handler changes nothing without the cash.
    SetCash(49);
    Page().SetActivationState(true);
    Page().OnCapactityUpgrade();
    Page().OnSpeedUpgarde();
    SetCash(29);
    Page().OnSpeedUpgarde();
    EXPECT_EQ(Cash(), 29);
    EXPECT_EQ(playerData->huntCapacityEntity->GetUpgradeLevel("Player"), 1);
    EXPECT_EQ(playerData->speedEntity->GetUpgradeLevel("Player"), 2) << "49 bought one speed (30)";
}

TEST_F(UpgradePageTest, TheHandPointsAtTheBackpackForTheFirstTwoPurchasesWhileTheStepIsToDo)
{
    tuning.capacityUpgradePrices = {50, 120, 200};
    Load();
    SetCash(1000);
    Page().SetActivationState(true);
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(HandsShown(), 1);
    EXPECT_EQ(Page().handTutorialObject->transform().parent(), &Page().transform());
    const engine::Vector3 button = Page().capacityButton->gameObject().GetComponent<engine::RectTransform>()->position();
    const engine::Vector3 hand = Page().handTutorialObject->transform().position();
    EXPECT_NEAR(hand.x, button.x, 1e-3f);
    EXPECT_NEAR(hand.y, button.y - 50.0f, 1e-3f);
    EXPECT_FALSE(CloseShown()) << "the player is kept until the backpack is bought";

    Page().OnSpeedUpgarde();  // a refresh keeps the one hand
    EXPECT_EQ(HandsShown(), 1);
    EXPECT_FALSE(CloseShown());

    // The first purchase completes the step's event (the manager decides whether it was current);
    // while the step is still to do the hand comes back for the second.
    Page().OnCapactityUpgrade();
    ASSERT_EQ(completed.raised.size(), 1u);
    EXPECT_EQ(completed.raised[0], (LegacyGameEvent::Parameters{steps.upgrade}));
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(HandsShown(), 1);
    EXPECT_FALSE(CloseShown());

    Page().OnCapactityUpgrade();  // level 3: no more hand
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(HandsShown(), 0);
    EXPECT_TRUE(CloseShown());
    EXPECT_EQ(completed.raised.size(), 2u);
}

TEST_F(UpgradePageTest, TheHandAndTheCloseButtonFollowTheStepAndTheCash)
{
    const struct {
        const char* what;
        bool stepToDo;
        int cash;
        bool hand;
        bool close;
    } cases[] = {
        {"step to do, backpack affordable", true, 50, true, false},
        // The hand still points, but the page must not keep a player who cannot buy.
        {"step to do, too little cash", true, 49, true, true},
        {"step done", false, 500, false, true},
    };
    Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        steps.upgrade->SetIsThisAvailable(c.stepToDo);
        SetCash(c.cash);
        Page().SetActivationState(true);
        EXPECT_EQ(HandShown(), c.hand);
        EXPECT_EQ(CloseShown(), c.close);
        if (!c.close) {
            // A press without the cash (spent elsewhere meanwhile) still hides the hand and
            // lets the player go.
            SetCash(c.cash - 1);
            Page().OnCapactityUpgrade();
            EXPECT_FALSE(HandShown());
            EXPECT_TRUE(CloseShown());
            EXPECT_EQ(Cash(), c.cash - 1);
        }
        Page().OnCloseButton();
        EXPECT_FALSE(PageShown());
        EXPECT_EQ(HandsShown(), 0) << "closing the page puts its hand away";
    }
}

TEST_F(UpgradePageTest, TheJoystickIsSwitchedOffWhileThePageShows)
{
    Load();
    Page().SetActivationState(true);
    Page().SetActivationState(true);  // already open: nothing more
    EXPECT_EQ(broadcast.statuses, (std::vector<bool>{false}));
    Page().OnCloseButton();
    Page().OnCloseButton();
    EXPECT_EQ(broadcast.statuses, (std::vector<bool>{false, true}));
}
