// Pay pads: each throw clamped to the cash and to what is left, the next throw's value from the
// standing time (halves to even), moving and leaving, a player without cash, the unlock a quarter
// second after the last throw, the paid amount across a restart, and the price sign's digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Text.h"
#include "progression/unlock/PasturePriceSign.h"
#include "ranch/money/Money.h"
#include "tests/progression/unlock/UnlockTestScene.h"

using namespace unlocktest;
using engine::AnimationCurve;

namespace {

// The base fixture gives every test a new application with no cash and level 0. Prices, ranges,
// stored amounts and cash are set before Load, because loading builds the pads from them.
struct UnlockerTest : UnlockTest {};

TEST_F(UnlockerTest, AThrowTakesNoMoreThanTheCashNorThanWhatIsLeft)
{
    struct Case {
        const char* name;
        int price, paidBefore, cash, throwValue;
        int paid;  // by the first throw
    };
    // The first throw takes the smallest of the throw value, the cash and the rest. With 20 in
    // cash, 30 to throw and 100 to pay it takes 20; with 95 of 100 already paid it takes 5.
    const Case cases[] = {
        {"the cash is short", 100, 0, 20, 30, 20},
        {"the rest is short", 100, 95, 50, 30, 5},
        {"a full throw", 100, 0, 50, 30, 30},
        {"the cash and the rest match", 100, 70, 30, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tuning.pasturePads[0].unlockPrice = c.price;
        data->payingMoneyValueRange = {static_cast<float>(c.throwValue), static_cast<float>(c.throwValue)};
        // All cases share one application, so the store is wiped before the case writes its cash
        // and paid amount. Wiping later would erase them, and Load then rebuilds the pads from
        // what is stored.
        store().DeleteAll();
        SetCash(c.cash);
        store().SetInt(Key("Unlocker_Pasture0"), c.paidBefore);
        Load();
        EXPECT_EQ(SignPrice(Pad(0)), c.price - c.paidBefore);

        MovePlayer(PadAt(0));
        ASSERT_TRUE(UntilNextThrow(Pad(0)));
        EXPECT_EQ(Pad(0).PaidPrice(), c.paidBefore + c.paid);
        EXPECT_EQ(store().GetInt(Key("Unlocker_Pasture0"), -1), c.paidBefore + c.paid) << "saved at once";
        EXPECT_EQ(Cash(), c.cash - c.paid);
        // Two cases pay the pad off, and their sign must read 0. SignPrice gives -1 without a
        // sign, so this also shows that the sign outlives the last throw's frame.
        EXPECT_EQ(SignPrice(Pad(0)), c.price - c.paidBefore - c.paid);
    }
}

TEST_F(UnlockerTest, TheNextThrowIsTheRangeBlendRoundedHalfToEven)
{
    struct Case {
        float low, high;  // the curve gives 0.5 all along: the blend is their middle
        int next;
    };
    // The middles are 4.5, 3.5, 1.5, 2.5 and 11.5, which go to the even neighbours 4, 4, 2, 2 and
    // 12. Rounding halves up would turn 4.5 into 5, and cutting off the fraction would turn 3.5
    // into 3.
    const Case cases[] = {{2.0f, 7.0f, 4}, {2.0f, 5.0f, 4}, {1.0f, 2.0f, 2}, {0.0f, 5.0f, 2}, {10.0f, 13.0f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
        data->payingMoneyValueRange = {c.low, c.high};
        data->payingCashValueCurve = AnimationCurve::Linear(0.0f, 0.5f, 3.0f, 0.5f);
        store().DeleteAll();
        SetCash(500);
        Load();
        EXPECT_EQ(Pad(0).cashValue, static_cast<int>(c.low)) << "a new stay starts at the low end";
        MovePlayer(PadAt(0));
        // For the range starting at 0 a throw of 0 leaves the paid amount as it was, so the wait
        // runs on to a throw that pays. The flat curve keeps the next value the same whichever
        // throw that is.
        ASSERT_TRUE(UntilNextThrow(Pad(0)));
        EXPECT_EQ(Pad(0).cashValue, c.next);
    }
}

TEST_F(UnlockerTest, ThrowsGrowWithTheStandingTimeAndANoteFliesOntoThePad)
{
    data->payingMoneyValueRange = {1.0f, 25.0f};
    // The value grows by 8 a second from 1: about 9 after one second, 17 after two, and 25 from
    // three seconds on.
    data->payingCashValueCurve = AnimationCurve::Linear(0.0f, 0.0f, 3.0f, 1.0f);
    // At most 80 throws of 25 are made, 2000 in all, so neither the price nor the cash of 5000 can
    // cut a throw short.
    tuning.pasturePads[0].unlockPrice = 100000;
    SetCash(5000);
    Load();
    MovePlayer(PadAt(0));

    std::vector<int> throws;
    std::vector<float> at;
    const float entered = Now();
    for (int i = 0; i < 80 && Now() - entered < 4.5f; ++i) {
        const int before = Pad(0).PaidPrice();
        if (!UntilNextThrow(Pad(0))) break;
        throws.push_back(Pad(0).PaidPrice() - before);
        at.push_back(Now() - entered);
        if (throws.size() == 1) {
            // Counted at the first throw only, when no earlier note can still be on its way.
            int flying = 0;
            for (engine::Transform* child : Pad(0).transform().children())
                if (child->gameObject().activeSelf() && child->gameObject().GetComponent<Money>()) ++flying;
            EXPECT_EQ(flying, 1) << "the throw's note flies onto the pad";
        }
    }
    ASSERT_GT(throws.size(), 20u);
    EXPECT_EQ(throws.front(), 1);
    EXPECT_NEAR(at.front(), 0.1f, 0.03f) << "the first throw comes `time` after stepping on";
    // Equal neighbours are allowed: in 0.1 s the value grows by only 0.8, so two throws can round
    // to the same number.
    for (std::size_t i = 1; i < throws.size(); ++i) EXPECT_GE(throws[i], throws[i - 1]) << "throw " << i;
    EXPECT_EQ(throws.back(), 25) << "after about 3 s the throws stay at the top of the range";
    for (std::size_t i = 0; i < throws.size(); ++i) {
        // At 2.5 s the value is about 21, well short of the top, so a 25 this early would mean the
        // growth is too fast.
        if (at[i] < 2.5f) {
            EXPECT_LT(throws[i], 25) << "throw " << i << " at " << at[i] << " s";
        }
    }
}

TEST_F(UnlockerTest, MovingRestartsTheCountdownButKeepsTheThrowLeavingResetsIt)
{
    data->payingMoneyValueRange = {1.0f, 25.0f};
    data->payingCashValueCurve = AnimationCurve::Linear(0.0f, 0.0f, 3.0f, 1.0f);
    tuning.padTime = 0.5f;
    SetCash(5000);
    Load();
    MovePlayer(PadAt(0));
    // The throws come every half second and take about 1, 5, 9 and 13, which leaves the price of
    // 100 far from paid. The next value, set at about 2 s, is near 17.
    Run(2.2);  // four throws; the next value has grown
    const int grown = Pad(0).cashValue;
    ASSERT_GT(grown, 10);
    const int paid = Pad(0).PaidPrice();

    // Only the flag changes. The body stays inside the pad's trigger, so this is moving on the pad
    // and not leaving it.
    moveState->isMoving = true;
    Run(1.0);
    EXPECT_EQ(Pad(0).PaidPrice(), paid) << "no throw while moving";
    EXPECT_EQ(Pad(0).cashValue, grown) << "moving keeps the throw value";
    moveState->isMoving = false;
    const float stopped = Now();
    ASSERT_TRUE(UntilNextThrow(Pad(0)));
    EXPECT_NEAR(Now() - stopped, 0.5f, 0.05f) << "a full countdown after standing still again";
    EXPECT_EQ(Pad(0).PaidPrice() - paid, grown);
    // The throw after the stop still used the grown value, but the one after it is worked out from
    // the new standing time of about half a second, so it drops to around 5.
    EXPECT_LT(Pad(0).cashValue, grown) << "the standing time started over";

    // One frame is enough for the pad to notice the exit and let go of the player, the timer and
    // the grown value together.
    MovePlayer(kFarAway);
    EXPECT_EQ(Pad(0).cashValue, 1) << "leaving resets the throw to the low end";
    EXPECT_EQ(Pad(0).characterMovment, nullptr);
    EXPECT_FALSE(Pad(0).stayCashPayTimer.has_value());
}

TEST_F(UnlockerTest, APlayerWhoStepsOnWithoutCashIsNeverChargedUntilComingBack)
{
    Load();
    MovePlayer(PadAt(0));
    Run(0.5);
    EXPECT_EQ(Pad(0).PaidPrice(), 0);
    // The amount is written straight to the store, and Cash reads it back at once, so the lack of
    // a throw is not for want of visible cash.
    SetCash(50);  // cash arrives while standing there
    Run(1.0);
    EXPECT_EQ(Pad(0).PaidPrice(), 0) << "the pad cannot charge until the player enters again";
    EXPECT_EQ(Cash(), 50);

    // Each move runs its own frame, so the pad sees an exit and then a new entry.
    MovePlayer(kFarAway);
    MovePlayer(PadAt(0));
    ASSERT_TRUE(UntilNextThrow(Pad(0)));
    EXPECT_EQ(Pad(0).PaidPrice(), 30);
    EXPECT_EQ(Cash(), 20);
}

TEST_F(UnlockerTest, PaidInFullItUnlocksOnceAQuarterSecondLaterAndHides)
{
    store().SetInt(Key("Unlocker_Pasture0"), 95);
    SetCash(200);
    Load();
    PasturePriceSign* sign = Pad(0).priceSign;
    ASSERT_NE(sign, nullptr);
    MovePlayer(PadAt(0));
    ASSERT_TRUE(UntilNextThrow(Pad(0)));
    EXPECT_EQ(Pad(0).PaidPrice(), 100);
    EXPECT_EQ(Cash(), 195) << "the last throw takes only the 5 left";
    const float paidAt = Now();

    Frame();  // the next step in the volume schedules the unlock
    EXPECT_FALSE(sign->gameObject().activeSelf()) << "the sign goes back to its pool";
    EXPECT_EQ(unlockCalls[0], 0);
    while (unlockCalls[0] == 0 && Now() - paidAt < 1.0f) Frame();
    EXPECT_EQ(unlockCalls[0], 1);
    EXPECT_GE(Now() - paidAt, 0.25f);
    // The margin of three frames, 0.06 s, covers the frame that schedules the unlock and the
    // rounding of the delay to whole frames.
    EXPECT_LE(Now() - paidAt, 0.25f + 3 * kDt);
    EXPECT_FALSE(Pad(0).gameObject().activeSelf());
    // The player is still standing on the spot, and a further second there must neither run the
    // list again nor take more cash.
    Run(1.0);
    EXPECT_EQ(unlockCalls[0], 1);
    EXPECT_EQ(Cash(), 195);
}

TEST_F(UnlockerTest, ARestartShowsWhatIsLeftAndAPaidPadHidesWithoutItsList)
{
    store().SetInt(Key("Unlocker_Pasture0"), 100);   // paid in full earlier
    // The opened state has its own key beside the paid amount. With both stored the pad only
    // hides; with the amount alone its list would still run.
    store().SetInt(Key("Unlocker_Pasture0Done"), 1);  // and its pasture opened then
    store().SetInt(Key("Unlocker_Pasture1"), 750);   // 1250 still to pay
    SetCash(300);
    Load();
    EXPECT_FALSE(Pad(0).gameObject().activeSelf()) << "hidden on its first frame";
    EXPECT_EQ(Pad(0).priceSign, nullptr) << "no sign for a paid pad";
    ASSERT_NE(Pad(1).priceSign, nullptr);
    EXPECT_EQ(Pad(1).priceSign->currentPrice, 1250);
    ASSERT_NE(Pad(1).priceSign->priceText, nullptr);
    EXPECT_EQ(Pad(1).priceSign->priceText->text, "1250") << "plain digits, no grouping";
    EXPECT_TRUE(Pad(1).priceSign->gameObject().activeSelf());

    // Standing where the hidden pad lies must not wake it, charge the player or run its list.
    MovePlayer(PadAt(0));
    Run(1.0);
    EXPECT_EQ(unlockCalls[0], 0);
    EXPECT_EQ(Cash(), 300);
}

TEST_F(UnlockerTest, TheSignFollowsItsPadOnTheScreen)
{
    Load();
    PasturePriceSign* sign = Pad(1).priceSign;
    ASSERT_NE(sign, nullptr);
    engine::Camera& camera = *sign->cam;
    // The sign's position is in screen coordinates, so the tag's world position is projected
    // through the sign's own camera before x and y are compared.
    const engine::Vector3 expected = camera.WorldToScreenPoint(Pad(1).priceTagTr->position());
    EXPECT_NEAR(sign->transform().position().x, expected.x, 1e-3f);
    EXPECT_NEAR(sign->transform().position().y, expected.y, 1e-3f);
    EXPECT_NEAR(Pad(1).priceTagTr->position().y, 2.5f, 1e-4f) << "the tag hangs over the pad";

    // Moving the camera shifts the projection while the pad stays put, so a sign placed only once
    // would now be in the wrong spot.
    camera.transform().SetPosition(camera.transform().position() + engine::Vector3(0.0f, 0.0f, 3.0f));
    Frame();
    const engine::Vector3 moved = camera.WorldToScreenPoint(Pad(1).priceTagTr->position());
    EXPECT_NEAR(sign->transform().position().x, moved.x, 1e-3f);
    EXPECT_NEAR(sign->transform().position().y, moved.y, 1e-3f);
}

}  // namespace

// A game closed in the quarter second between the last throw and the unlock has taken the whole
// price: on the next start the pad runs its list once and hides.
TEST_F(UnlockerTest, APadPaidInFullWhoseListNeverRanRunsItOnTheNextStart)
{
    store().SetInt(Key("Unlocker_Pasture0"), 100);
    SetCash(300);
    Load();
    // The list has run by the end of Load, with no player on the pad: the stored amount alone sets
    // it off.
    EXPECT_EQ(unlockCalls[0], 1);
    EXPECT_FALSE(Pad(0).gameObject().activeSelf());
    EXPECT_EQ(Pad(0).priceSign, nullptr);
    // This mark makes the next start take the other path, where the pad hides without running its
    // list again.
    EXPECT_EQ(store().GetInt(Key("Unlocker_Pasture0Done"), 0), 1);
    EXPECT_EQ(Cash(), 300) << "nothing is charged again";
}
