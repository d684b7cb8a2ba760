// The world exit and its end page: the level gate of the pad, the page opened by paying the pad
// with the player's totals, its continue button (the joystick back, nothing lost), and a restart
// after the exit was reached; the totals kept by RanchStats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/OnAnimalHuntedEvent.h"
#include "core/events/OnLevelChangedEvent.h"
#include "core/events/SetInputBroadcastStatusEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/unlock/PasturePriceSignHandler.h"
#include "progression/unlock/RanchStats.h"
#include "progression/unlock/WorldExitHandler.h"
#include "progression/unlock/WorldExitPageHandler.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/cashier/MoneyStacker.h"
#include "tests/progression/unlock/UnlockTestScene.h"

using namespace unlocktest;

namespace {

// Kept outside the fixture because LogBroadcast is a free function and has no fixture to write to.
// SetUp empties it for each test, but a second Load inside one test goes on appending.
std::vector<bool> broadcasts;  // every SetInputBroadcastStatusEvent, in order
void LogBroadcast(bool status) { broadcasts.push_back(status); }

struct WorldExitTest : UnlockTest {
    CashStackHandler* cashier = nullptr;
    // Set by Load and read by TearDown: a test that never loads a scene, such as the one on time
    // formatting, has no listener to take off.
    bool listening = false;

    void SetUp() override
    {
        UnlockTest::SetUp();
        broadcasts.clear();
        // The name doubles as the store key under which the paid amount is checked later, and 300
        // is the full price. Both settings are made here so that they are in place before a test
        // calls Load.
        tuning.worldExitPad = {"Unlocker_WorldExit", 300};
        tuning.worldExitLevel = 8;
    }
    void Load(bool showPads = false)
    {
        UnlockTest::Load(showPads);
        // Registered after the base has loaded, so whatever is broadcast during a test's first
        // load stays out of the list.
        SetInputBroadcastStatusEvent::Register(SetInputBroadcastStatusEvent::Callback::Bind<&LogBroadcast>());
        listening = true;
    }
    void TearDown() override
    {
        if (listening) SetInputBroadcastStatusEvent::UnRegister(SetInputBroadcastStatusEvent::Callback::Bind<&LogBroadcast>());
    }
    // Puts the camera 12 m to the side and 16 m up, which is 20 m from the pad, and then turns it.
    // The position has to come first because LookAt works from where the camera stands. Signs
    // react in the next Frame, not in this call.
    void LookAtTheExit()
    {
        engine::Transform& camera = area.priceSigns->cam->transform();
        camera.SetPosition(RanchLayout::WorldExitPad() + engine::Vector3(12.0f, 16.0f, 0.0f));
        camera.LookAt(RanchLayout::WorldExitPad());
    }
    engine::GameObject& ExitPad() { return area.worldExitPad->gameObject(); }
    engine::GameObject& Page() { return *area.endPage->page; }
    // Depth-first search by name: a child is compared before its own subtree, the starting
    // transform itself is not compared, and the first match wins. Inactive objects are found too,
    // which the hidden level sign relies on. Answers null when nothing matches.
    engine::GameObject* Find(engine::Transform& under, const std::string& name)
    {
        for (engine::Transform* child : under.children()) {
            if (child->gameObject().name() == name) return &child->gameObject();
            if (engine::GameObject* found = Find(*child, name)) return found;
        }
        return nullptr;
    }
    // Pays the exit pad in full and waits for its list.
    void PayTheExit()
    {
        MovePlayer(RanchLayout::WorldExitPad());
        // The limit of 400 frames makes a page that never opens fail the test instead of hanging
        // it.
        for (int i = 0; i < 400 && !area.endPage->IsPageOpen(); ++i) Frame();
        // A failed ASSERT only leaves this helper; the calling test still carries on after it.
        ASSERT_TRUE(area.endPage->IsPageOpen());
    }
};

TEST_F(WorldExitTest, ThePadShowsFromTheExitsLevelOnAndTheInformationSignBeforeIt)
{
    struct Case {
        int level;
        bool pad, info;
    };
    // One level below the limit of 8, the limit itself and one above it, so both an off-by-one and
    // an "exactly equal" comparison would show.
    for (const Case& c : {Case{7, false, true}, Case{8, true, false}, Case{9, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The cases share one store, so it is emptied before the level is set; otherwise a case
        // would start from what the previous one saved.
        store().DeleteAll();
        SetLevel(c.level);
        Load();
        EXPECT_EQ(ExitPad().activeSelf(), c.pad);
        EXPECT_EQ(area.worldExitInfo->activeSelf(), c.info);
        // The search starts at the parent of the price signs' object, so it also covers that
        // object's siblings.
        engine::GameObject* levelSign = Find(*area.priceSigns->transform().parent(), "WorldExitLevelSign");
        ASSERT_NE(levelSign, nullptr);
        EXPECT_FALSE(levelSign->activeSelf()) << "out of view";
        LookAtTheExit();
        Frame();
        // Being in view is not enough: at levels 8 and 9 the sign stays hidden although the camera
        // now faces it.
        EXPECT_EQ(levelSign->activeSelf(), c.info) << "the level needed shows with the information sign";
    }
}

TEST_F(WorldExitTest, TheLevelUpPageClosingOnTheExitsLevelShowsThePad)
{
    SetLevel(7);
    Load();
    ASSERT_FALSE(ExitPad().activeSelf());
    SetLevel(8);
    Frame();
    EXPECT_FALSE(ExitPad().activeSelf()) << "the level alone changes nothing until the page closes";
    // Raised by hand in place of the page closing. The checks around it show that the pad follows
    // this event and does not poll the level.
    OnLevelChangedEvent::Invoke();
    Frame();
    EXPECT_TRUE(ExitPad().activeSelf());
    EXPECT_FALSE(area.worldExitInfo->activeSelf());
    ASSERT_NE(area.worldExitPad->priceSign, nullptr);
    EXPECT_EQ(area.worldExitPad->priceSign->currentPrice, 300);
}

TEST_F(WorldExitTest, PayingTheExitOpensTheTotalsAndKeepPlayingClosesThemWithNothingLost)
{
    SetLevel(8);
    // 400 against a price of 300 leaves 100, the amount checked after paying and again after the
    // page is closed.
    SetCash(400);
    data->payingMoneyValueRange = {100.0f, 100.0f};
    // Saved before Load so that the scene starts with these totals. They all differ, so two texts
    // swapped on the page would fail the test.
    store().SetInt(Key(RanchStats::kCaughtKey), 41);
    store().SetInt(Key(RanchStats::kSoldKey), 37);
    store().SetInt(Key(RanchStats::kCashEarnedKey), 2980);
    store().SetFloat(Key(RanchStats::kPlayTimeKey), 1500.0f);  // 25 minutes
    Load();
    PayTheExit();

    WorldExitPageHandler& page = *area.endPage;
    EXPECT_EQ(Page().name(), "EndPage");
    EXPECT_EQ(page.caughtText->text, "41");
    EXPECT_EQ(page.soldText->text, "37");
    EXPECT_EQ(page.cashText->text, "2980$");
    // Only the minutes are compared, because play time runs on while the pad is being paid: 1500 s
    // is 25:00, and the seconds shown depend on how long that took.
    EXPECT_EQ(page.timeText->text.substr(0, 3), "25:") << page.timeText->text;
    EXPECT_EQ(broadcasts, std::vector<bool>{false}) << "the joystick stops while the page is open";
    EXPECT_FALSE(ExitPad().activeSelf());
    EXPECT_EQ(store().GetInt(Key(WorldExitPageHandler::kExitReachedKey), 0), 1);
    EXPECT_EQ(Cash(), 100);

    engine::GameObject* button = Find(Page().transform(), "EndContinueButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Page().activeSelf());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(broadcasts, (std::vector<bool>{false, true}));
    Run(1.0);
    EXPECT_EQ(Cash(), 100);
    // The full price stays recorded as paid; the default of -1 would reveal a missing entry.
    EXPECT_EQ(store().GetInt(Key("Unlocker_WorldExit"), -1), 300);
    EXPECT_EQ(store().GetInt(Key(RanchStats::kCaughtKey), -1), 41);
    EXPECT_FALSE(ExitPad().activeSelf());

    // A later level change does not bring the bought pad back; a restart neither reopens the page.
    OnLevelChangedEvent::Invoke();
    Run(0.5);
    EXPECT_FALSE(ExitPad().activeSelf());
    // The store is not cleared here, so this load plays the part of a restart with the exit
    // already paid.
    Load();
    Run(0.5);
    EXPECT_FALSE(Page().activeSelf());
    EXPECT_FALSE(ExitPad().activeSelf());
    EXPECT_TRUE(area.endPage->IsExitReached());
    // Load does not empty the list, so its last entry is still the true from the continue button
    // unless the restart switched the joystick off again.
    EXPECT_TRUE(broadcasts.empty() || broadcasts.back());
}

TEST_F(WorldExitTest, PlayTimeIsFormattedInMinutesOrHours)
{
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions are cut, not rounded (59.9 gives 0:59). The hours field appears from 3600 s on,
    // and minutes are then padded to two digits. 45296 is 12 * 3600 + 34 * 60 + 56.
    for (const Case& c : {Case{0.0f, "0:00"}, Case{59.9f, "0:59"}, Case{61.0f, "1:01"}, Case{3599.0f, "59:59"},
                          Case{3600.0f, "1:00:00"}, Case{45296.0f, "12:34:56"}})
        EXPECT_EQ(WorldExitPageHandler::FormatPlayTime(c.seconds), c.shown) << c.seconds;
}

struct RanchStatsTest : WorldExitTest {
    // A bare cashier that stacks its bookings into a grid of its own.
    void AddCashier(engine::Scene& s)
    {
        engine::GameObject& object = s.CreateObject("Cashier");
        cashier = &object.AddComponent<CashStackHandler>();
        cashier->playerData = playerData;
        cashier->data = data;
        cashier->moneyStackerPrefab = money.stacker;
        cashier->stackingStartPos = &s.CreateObject("Grid").transform();
    }
};

TEST_F(RanchStatsTest, CatchesAndTheCashiersBookingsAddUpAcrossARestart)
{
    store().SetInt(Key(RanchStats::kCaughtKey), 3);
    app.AddScene({"pads+cashier", [this](engine::Scene& s) {
                      // The cashier is created ahead of the rest of the scene, so it already
                      // exists when Build runs.
                      AddCashier(s);
                      Build(s);
                  }});
    Load();
    RanchStats& stats = *area.stats;
    EXPECT_EQ(stats.AnimalsCaught(), 3);
    // The null argument shows that the count goes by the event alone: 3 saved catches and 2 raises
    // make 5.
    OnAnimalHuntedEvent::Invoke(nullptr);
    OnAnimalHuntedEvent::Invoke(nullptr);
    EXPECT_EQ(stats.AnimalsCaught(), 5);

    engine::Transform& payer = scene->CreateObject("payer").transform();
    cashier->SetStackInfo(40, &payer, nullptr);
    cashier->SetStackInfo(15, &payer, nullptr);
    EXPECT_EQ(stats.CashEarned(), 0) << "waiting payments are not earned yet";
    cashier->SetCashierStatus(true);
    cashier->SetCashierStatus(true);  // the mat books every step; each payment counts once
    EXPECT_EQ(stats.CashEarned(), 55);
    EXPECT_EQ(stats.AnimalsSold(), 2) << "a payer that is no customer counts one animal";
    EXPECT_EQ(Cash(), 55);

    Load();
    // Read through area again, because the reference taken above belongs to the scene before the
    // restart.
    EXPECT_EQ(area.stats->AnimalsCaught(), 5);
    EXPECT_EQ(area.stats->CashEarned(), 55);
    EXPECT_EQ(area.stats->AnimalsSold(), 2);
}

TEST_F(RanchStatsTest, PlayTimeIsSavedAboutOnceASecondAndGoesOnAfterARestart)
{
    Load();
    const float start = area.stats->PlayTime();
    Run(2.5);
    EXPECT_NEAR(area.stats->PlayTime() - start, 2.5f, 0.05f);
    const float saved = store().GetFloat(Key(RanchStats::kPlayTimeKey), 0.0f);
    EXPECT_GE(saved, area.stats->PlayTime() - 1.0f) << "at most a second not saved yet";
    EXPECT_LT(saved, area.stats->PlayTime() + 1e-3f);

    // A restart (the scene torn down and built again) runs on from the saved time.
    Load();
    EXPECT_GE(area.stats->PlayTime(), saved);
    EXPECT_LE(area.stats->PlayTime(), start + 2.5f + 0.05f);
    Run(1.0);
    // 2.5 s before the restart and 1 s after it. The tolerance lets the restart lose about a tenth
    // of a second, far less than the whole second allowed for the periodic save.
    EXPECT_NEAR(area.stats->PlayTime() - start, 3.5f, 0.1f);
}

}  // namespace
