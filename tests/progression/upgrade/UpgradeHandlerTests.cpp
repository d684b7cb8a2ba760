// The upgrade point: its mat hidden until the player first reaches level 2 and shown for good
// after (saved), the tutorial's upgrade step started once the mat shows and the cash is at
// least 100 (looked at again whenever money is collected or spent), and the mat opening the
// page once per stay.
#include <gtest/gtest.h>

#include <vector>

#include "tests/progression/upgrade/UpgradeFixture.h"

namespace {

using upgrade_test::kDt;
using upgrade_test::kShownKey;
using upgrade_test::UpgradeFixture;

using UpgradeHandlerTest = UpgradeFixture;

}  // namespace

TEST_F(UpgradeHandlerTest, TheMatShowsFromLevelTwoForGood)
{
    SetLevel(1);
    Load();
    EXPECT_FALSE(StationShown());
    const struct {
        int level;
        bool shown;
    } levels[] = {{1, false}, {2, true}, {1, true}, {3, true}};  // once shown it stays (a lower level is a damaged save)
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        ReachLevel(l.level);
        EXPECT_EQ(StationShown(), l.shown);
        EXPECT_EQ(app.store().GetInt(kShownKey, -1), l.shown ? 1 : -1);
    }

    // A saved game shows it from the start, whatever the level.
    app.LoadScene(0);
    SetLevel(0);
    app.Frame(kDt);
    app.Frame(kDt);
    EXPECT_TRUE(StationShown());
}

TEST_F(UpgradeHandlerTest, ASavedFlagOtherThanOneKeepsTheMatHidden)
{
    app.store().SetInt(kShownKey, 2);
    SetLevel(5);
    Load();
    EXPECT_FALSE(StationShown());
    ReachLevel(5);  // the next level change shows it and saves the flag properly
    EXPECT_TRUE(StationShown());
    EXPECT_EQ(app.store().GetInt(kShownKey), 1);
}

TEST_F(UpgradeHandlerTest, TheUpgradeStepStartsOnceTheMatShowsAndTheCashReachesAHundred)
{
    SetLevel(1);
    SetCash(150);
    Load();
    OnMoneyCollectedEvent::Invoke();
    EXPECT_TRUE(started.raised.empty()) << "no mat yet";

    // Reaching level 2 with enough cash starts the step at once, pointing at the point.
    ReachLevel(2);
    ASSERT_EQ(started.raised.size(), 1u);
    EXPECT_EQ(started.raised[0], (LegacyGameEvent::Parameters{&point.handler->gameObject(), steps.upgrade}));

    const struct {
        const char* what;
        int cash;
        bool stepToDo;
        bool starts;
    } cases[] = {
        {"99 is not enough", 99, true, false},
        {"exactly 100", 100, true, true},
        {"a lot", 5000, true, true},
        {"the step is done", 5000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        started.raised.clear();
        steps.upgrade->SetIsThisAvailable(c.stepToDo);
        SetCash(c.cash);
        OnMoneyCollectedEvent::Invoke();  // collected or spent: the step's hooks look again
        EXPECT_EQ(started.raised.size(), c.starts ? 1u : 0u);
    }
}

TEST_F(UpgradeHandlerTest, ReachingLevelTwoWithLittleCashWaitsForTheMoney)
{
    SetLevel(1);
    SetCash(40);
    Load();
    ReachLevel(2);
    EXPECT_TRUE(started.raised.empty());
    SetCash(100);
    steps.upgrade->thisStepActionsEvent->Raise();  // the tutorial's own kick reaches the same hook
    EXPECT_EQ(started.raised.size(), 1u);
}

TEST_F(UpgradeHandlerTest, StayingOnTheMatOpensThePageOncePerStay)
{
    app.store().SetInt(kShownKey, 1);
    Load();
    ASSERT_TRUE(StationShown());
    const float stay = point.actionStation->onStationStayTime;

    StepOn();
    Run(stay * 0.5);
    EXPECT_FALSE(PageShown()) << "not before the stay time";
    Run(stay * 0.5 + 0.1);
    EXPECT_TRUE(PageShown());

    Page().OnCloseButton();
    Run(2.0);
    EXPECT_FALSE(PageShown()) << "still standing: it does not open again";

    StepOff();
    Run(0.2);
    StepOn();
    Run(stay + 0.1);
    EXPECT_TRUE(PageShown()) << "stepping off and on again reopens it";
    EXPECT_EQ(broadcast.statuses, (std::vector<bool>{false, true, false}));
}

TEST_F(UpgradeHandlerTest, OnlyThePlayerOpensThePage)
{
    app.store().SetInt(kShownKey, 1);
    Load();
    player->SetTag("Untagged");
    StepOn();
    Run(2.0);
    EXPECT_FALSE(PageShown());
}
