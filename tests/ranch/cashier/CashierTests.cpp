// The cashier: pay-line places and moving up, note values and counts, the cash grid's order,
// booking at the station (two payments in one step, the second stacking later), payments handed
// straight to a collecting collector, the effect over the station, and who the mat reacts to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "ranch/cashier/CashierActionsStation.h"
#include "ranch/cashier/MoneyStacker.h"
#include "ranch/money/Money.h"
#include "tutorial/TutorialHelper.h"
#include "tests/ranch/cashier/CashierTestScene.h"

using namespace cashiertest;
using engine::Vector2;
using engine::Vector3;

namespace {

struct CashierLineTest : CashierTest {};

// One started cashier serves all three cases, so each case has to hand back the places it took. An
// expected place is the step times its number with no offset added, which puts the cashier at the
// origin.
TEST_F(CashierLineTest, PlacesLieOneStepApartAlongTheCashiersRight)
{
    struct Case {
        float yaw;
        float width;
        Vector3 step;  // from one place to the next
    };
    const std::vector<Case> cases = {
        {0.0f, 0.3f, {0.8f, 0.0f, 0.0f}},   // gap 0.5 + width 0.3
        {90.0f, 0.3f, {0.0f, 0.0f, -0.8f}}, // right turns toward -z
        {0.0f, 0.7f, {1.2f, 0.0f, 0.0f}},   // a wider customer takes longer steps
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw) + ", width " + std::to_string(c.width));
        // The cashier is turned after Start(), so the places have to follow its rotation at the
        // time of the call. At yaw 90 its right points along -z, hence the step of -0.8 on z.
        area.cashier->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, c.yaw, 0.0f));
        cashier->gapBetweenCustomers = 0.5f;
        // Places are numbered from 1. Index 0 stands for no place, as the failed check further
        // down and the customer without a place both show.
        for (int expected = 1; expected <= 3; ++expected) {
            int index = 0;
            const Vector3 at = cashier->GetPayLinePos(c.width, index);
            EXPECT_EQ(index, expected);
            EXPECT_TRUE(Near(at, c.step * static_cast<float>(expected)));
        }
        EXPECT_EQ(cashier->allCustomerRecievedLinePosCount, 3);
        // Giving back all three places leaves the line empty. Otherwise the next case would start
        // at place 4 instead of 1.
        for (int i = 1; i <= 3; ++i) cashier->OnCustomerLeft(i);
        EXPECT_EQ(cashier->allCustomerRecievedLinePosCount, 0);
    }
}

TEST_F(CashierLineTest, AFreedPlaceGoesToTheNextJoinerOrToAWalkerFurtherBack)
{
    Start();
    cashier->gapBetweenCustomers = 0.5f;
    const float width = 0.3f;
    int index = 0;
    for (int i = 0; i < 3; ++i) cashier->GetPayLinePos(width, index);
    // Places 2 and 3 stay held, so the free ones are now 1 and 4, and the lowest must go out
    // first.
    cashier->OnCustomerLeft(1);

    // Someone joining takes place 1 (and gives it back, for the walkers' case below) ...
    int joined = 0;
    EXPECT_TRUE(Near(cashier->GetPayLinePos(width, joined), {0.8f, 0.0f, 0.0f}));
    EXPECT_EQ(joined, 1);
    cashier->OnCustomerLeft(joined);
    // ... and so does the walker at place 3 when it checks first; the walker at 2 stays.
    int newIndex = -1;
    // The starting values match neither a granted place nor a refusal, so the checks prove that
    // both outputs were written.
    Vector3 newPos{9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(cashier->CheckAheadPayLineIndexes(3, width, newIndex, newPos));
    EXPECT_EQ(newIndex, 1);
    EXPECT_TRUE(Near(newPos, {0.8f, 0.0f, 0.0f}));
    // The move gave place 3 back as it took place 1, so 3 and 4 are free and nothing lies ahead of
    // 2. A refusal must also overwrite the outputs, which still hold place 1 from the call before.
    EXPECT_FALSE(cashier->CheckAheadPayLineIndexes(2, width, newIndex, newPos));
    EXPECT_EQ(newIndex, 0);
    EXPECT_TRUE(Near(newPos, Vector3::zero()));
    // The freed place goes back in ascending order, which keeps the lowest free place first.
    // Moving up swaps one place for another, so the count stays at 2.
    EXPECT_EQ(cashier->allLinePosesIndex, (std::vector<int>{3, 4}));
    EXPECT_EQ(cashier->allCustomerRecievedLinePosCount, 2);
}

TEST_F(CashierLineTest, JoiningNeedsAFreePlaceAndNoStackingUnderWay)
{
    Start();
    int index = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(cashier->IsJoiningLineValid());
        cashier->GetPayLinePos(0.3f, index);
    }
    EXPECT_FALSE(cashier->IsJoiningLineValid()) << "all four places are taken";
    cashier->OnCustomerLeft(2);
    EXPECT_TRUE(cashier->IsJoiningLineValid());
    // Place 2 is free at this point, so only the stacking flag can cause the refusal.
    cashier->isStackingTheCash = true;
    EXPECT_FALSE(cashier->IsJoiningLineValid()) << "nobody joins while notes are being stacked";
}

TEST_F(CashierLineTest, GivingBackAPlaceNobodyHoldsChangesNothing)
{
    Start();
    int a = 0, b = 0;
    cashier->GetPayLinePos(0.3f, a);
    cashier->GetPayLinePos(0.3f, b);
    cashier->OnCustomerLeft(0);  // a customer that never had a place
    cashier->OnCustomerLeft(a);
    cashier->OnCustomerLeft(a);  // given back twice
    cashier->OnCustomerLeft(9);  // no such place
    // Of the four calls only the first return of place 1 counts. Two were held and one was given
    // back, leaving 1 held and 1, 3 and 4 free.
    EXPECT_EQ(cashier->allCustomerRecievedLinePosCount, 1);
    EXPECT_EQ(cashier->allLinePosesIndex, (std::vector<int>{1, 3, 4}));
    int c = 0, d = 0;
    // A place listed twice by the repeated return would be handed out twice here, with both c and
    // d getting 1.
    cashier->GetPayLinePos(0.3f, c);
    cashier->GetPayLinePos(0.3f, d);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 3) << "two customers got the same place";
}

// ---- Booking and stacking ----

struct CashierBookingTest : CashierTest {};

TEST_F(CashierBookingTest, EveryPaymentComesInNotesOfAValueByItsAmountAndTheCashGrowsByTheAmount)
{
    struct Case {
        int amount;
        int noteValue;
        // The amount divided by the note value, rounded up, and at least one. For 95 the value is
        // floor(5 + 45 * 85 / 990) + 1 = 9, and 95 / 9 = 10.6 gives 11 notes.
        int notes;
    };
    // Prices 10..1000 mapped onto note values 5..50, plus one.
    const std::vector<Case> cases = {
        {100, 10, 10},   // floor(5 + 45 * 90 / 990) + 1
        {95, 9, 11},     // 11 notes worth 99
        {10, 6, 2},      // the cheapest price: the smallest note
        {0, 6, 1},       // nothing to pay still sends one note
        {1000, 51, 20},  // the dearest price
        {2000, 51, 40},  // beyond it the value stays the largest
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount));
        EXPECT_EQ(MoneyStacker::CashValueFor(*data, c.amount), c.noteValue);
        const int cashBefore = Cash();
        // Notes of earlier cases stay stacked because the player never goes to collect them. Each
        // case therefore looks only at the notes added after this count.
        const std::size_t notesBefore = collector->onCollectActions.size();
        PayingCustomer& customer = Pay(c.amount, {4.0f, 0.0f, 2.0f});
        StandOnStationUntilBooked();
        // The cash is checked before the notes have finished stacking: booking credits the exact
        // amount, 95 and not the 99 that its notes add up to.
        EXPECT_EQ(Cash(), cashBefore + c.amount);
        RunUntilStackingEnds();
        EXPECT_EQ(customer.released, 1);
        ASSERT_EQ(collector->onCollectActions.size(), notesBefore + static_cast<std::size_t>(c.notes));
        for (std::size_t i = notesBefore; i < collector->onCollectActions.size(); ++i)
            EXPECT_EQ(collector->onCollectActions[i]->CashValue(), c.noteValue);
        // Stepping off the mat makes the next case a new arrival, with its own activation time to
        // wait out.
        MovePlayer(kFarAway);
    }
}

TEST_F(CashierBookingTest, TheGridFillsColumnsThenRowsThenLayersAndCollectingStepsBack)
{
    // Six slots a layer (2 columns x 3 rows); the pointer wraps to the next layer.
    Start();
    const std::vector<std::vector<int>> order = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                                 {0, 2, 0}, {1, 2, 0}, {0, 0, 1}, {1, 0, 1}};
    for (const std::vector<int>& slot : order) {
        int layer = -1;
        // The call returns the slot under the pointer and then moves the pointer on, so the first
        // call yields (0, 0) of layer 0. The layer comes back through the argument.
        const Vector2 at = cashier->GetNewGridIndex(layer);
        EXPECT_EQ((std::vector<int>{static_cast<int>(at.x), static_cast<int>(at.y), layer}), slot);
    }
    // After eight slots the pointer stands at (0, 1) of layer 1, so the first step back must give
    // (1, 0), the last slot handed out. Stepping back from (0, 0) of layer 1 must land on (1, 2)
    // of layer 0.
    for (auto slot = order.rbegin(); slot != order.rend(); ++slot) {
        cashier->SetPreviouseGridIndex();
        EXPECT_EQ((std::vector<int>{static_cast<int>(cashier->currentStackGridIndex.x),
                                    static_cast<int>(cashier->currentStackGridIndex.y), cashier->currentHeight}),
                  *slot);
    }
}

TEST_F(CashierBookingTest, NotesLandInTheirSlotsAndTheLastSentIsTheFirstSlotGivenBack)
{
    Start();
    // The value is floor(5 + 45 * 35 / 990) + 1 = 7, and 45 / 7 = 6.4 rounds up to seven notes.
    Pay(45, {4.0f, 0.0f, 2.0f});  // 7 notes of 7: one more than a layer holds
    StandOnStationUntilBooked();
    RunUntilStackingEnds();
    ASSERT_EQ(collector->onCollectActions.size(), 7u);
    // A note is 0.5 long (x), 0.05 high and 0.25 wide (z); gaps 0.1, 0.02 and 0.05.
    const std::vector<Vector3> slots = {{0, 0, 0},     {0.6f, 0, 0},     {0, 0, -0.3f},    {0.6f, 0, -0.3f},
                                        {0, 0, -0.6f}, {0.6f, 0, -0.6f}, {0, 0.07f, 0}};
    // Size plus gap gives the steps: 0.5 + 0.1 = 0.6 along x, 0.25 + 0.05 = 0.3 along -z and 0.05
    // + 0.02 = 0.07 upwards. The seventh note therefore lies right above the first.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_TRUE(Near(collector->onCollectActions[i]->transform().position(), kGridCorner + slots[i]));
        EXPECT_EQ(collector->onCollectActions[i]->transform().parent(), area.gridCorner);
    }
    // The pointer names the next free slot, not the last one used: seven notes fill layer 0 and
    // (0, 0) of layer 1, so it stands at (1, 0).
    EXPECT_EQ(cashier->currentHeight, 1);
    EXPECT_TRUE(Near({cashier->currentStackGridIndex.x, cashier->currentStackGridIndex.y, 0.0f}, {1.0f, 0.0f, 0.0f}));

    // Collecting the newest note frees (0, 0) of layer 1 again; collecting all, the first slot.
    MovePlayer(kCollector);
    // One note goes every 0.1 seconds. The extra frame lets the first interval run out without
    // reaching the second.
    Run(0.1 + kDt);
    ASSERT_EQ(collector->onCollectActions.size(), 6u);
    EXPECT_EQ(cashier->currentHeight, 1);
    EXPECT_TRUE(Near({cashier->currentStackGridIndex.x, cashier->currentStackGridIndex.y, 0.0f}, Vector3::zero()));
    // The six notes left need about 0.6 seconds, so a full second empties the grid.
    Run(1.0);
    EXPECT_TRUE(collector->onCollectActions.empty());
    EXPECT_EQ(cashier->currentHeight, 0);
    EXPECT_TRUE(Near({cashier->currentStackGridIndex.x, cashier->currentStackGridIndex.y, 0.0f}, Vector3::zero()));
}

TEST_F(CashierBookingTest, TwoWaitingPaymentsAreBookedInOneStepAndTheSecondStacksAGapLater)
{
    Start();
    const Vector3 first{4.0f, 0.0f, 3.0f};
    const Vector3 second{4.0f, 0.0f, -3.0f};
    PayingCustomer& a = Pay(100, first);
    PayingCustomer& b = Pay(95, second);
    EXPECT_EQ(cashier->allCustomerStackActionsAddedCount, 2);

    MovePlayer(kStation);
    const float arrived = Now();
    // Stops two frames short of the 0.3 seconds, so a booking that came early would show up as
    // cash here.
    Run(0.3 - 2 * kDt);  // the mat's activation time has not run yet
    EXPECT_EQ(Cash(), 0);
    float booked = -1.0f;
    // Going frame by frame finds the very frame in which the cash changes. Payments booked in
    // separate frames would leave 100 or 95 at that moment instead of 195.
    for (int i = 0; i < 10 && booked < 0.0f; ++i) {
        Frame();
        if (Cash() != 0) booked = Now();
    }
    EXPECT_EQ(Cash(), 195) << "both payments in the same step";
    EXPECT_NEAR(booked - arrived, 0.3f, kDt + 1e-4f);
    // The waiting list empties at booking, while the stacking of both payments goes on and is
    // counted separately.
    EXPECT_TRUE(cashier->cashStackHelper.empty());
    EXPECT_EQ(cashier->allCustomerStackActionsAddedCount, 0);
    EXPECT_TRUE(cashier->isStackingTheCash);
    EXPECT_EQ(cashier->allStackingActionCount, 2);

    // Each note is sent from its customer: the first customer's after stackRate, the second's
    // after customerStackTimeGap.
    float firstFromA = -1.0f, firstFromB = -1.0f;
    std::size_t seen = 0;
    for (int i = 0; i < 200 && cashier->isStackingTheCash; ++i) {
        Frame();
        // The index carries over between frames, so each note is looked at once, in the frame it
        // joined the list. Only then is it still at its customer's position; later it is on its
        // way to the grid.
        for (; seen < collector->onCollectActions.size(); ++seen) {
            const Vector3 from = collector->onCollectActions[seen]->transform().position();
            if (Near(from, first) && firstFromA < 0.0f) firstFromA = Now() - booked;
            if (Near(from, second) && firstFromB < 0.0f) firstFromB = Now() - booked;
        }
    }
    // Both times count from the booking. The tolerance of one and a half frames allows for timers
    // that can only fire on a frame.
    EXPECT_NEAR(firstFromA, 0.1f, 1.5f * kDt);
    EXPECT_NEAR(firstFromB, 0.5f, 1.5f * kDt);
    EXPECT_FALSE(cashier->isStackingTheCash) << "stacking ends once both stackers have landed every note";
    EXPECT_EQ(cashier->allStackingActionCount, 0);
    EXPECT_EQ(cashier->currentStackingActionDoneCont, 0);
    EXPECT_EQ(a.released, 1);
    EXPECT_EQ(b.released, 1);
    // 100 comes as ten notes of 10 and 95 as eleven notes of 9.
    EXPECT_EQ(collector->onCollectActions.size(), 21u);
    EXPECT_EQ(Cash(), 195) << "the notes only show the money";
}

TEST_F(CashierBookingTest, PaymentsBookedWhileCollectingGoStraightToTheCollector)
{
    Start();
    Pay(100, {4.0f, 0.0f, 3.0f});
    StandOnStationUntilBooked();
    RunUntilStackingEnds();
    // Collecting has to last longer than the wait on the station that follows. Booking takes about
    // 0.3 of the second that ten notes give, so the collector is still busy when the payments are
    // booked.
    MovePlayer(kCollector);  // ten notes: a second of collecting
    ASSERT_TRUE(collector->IsCollecting());

    const Vector3 atC{4.0f, 0.0f, 1.0f};
    const Vector3 atD{4.0f, 0.0f, -1.0f};
    PayingCustomer& c = Pay(100, atC);
    PayingCustomer& d = Pay(50, atD);
    // The collector keeps removing notes in the meantime, so the count may fall but must not rise
    // above this one.
    const std::size_t notes = collector->onCollectActions.size();
    StandOnStationUntilBooked();
    ASSERT_TRUE(collector->IsCollecting());
    EXPECT_EQ(Cash(), 250);
    EXPECT_EQ(c.released, 1) << "released at once";
    EXPECT_EQ(d.released, 1);
    EXPECT_FALSE(cashier->isStackingTheCash);
    EXPECT_TRUE(cashier->cashStackHelper.empty());
    EXPECT_LE(collector->onCollectActions.size(), notes) << "no note was stacked";

    // Runs until collecting ends, so that every splash has been sent before they are counted by
    // starting point.
    for (int i = 0; i < 500 && collector->IsCollecting(); ++i) Frame();
    EXPECT_EQ(splashes->From(atC), 5) << "100 div 25 + 1";
    EXPECT_EQ(splashes->From(atD), 3) << "50 div 25 + 1";
    EXPECT_EQ(Cash(), 250);
}

TEST_F(CashierBookingTest, APaymentCollectedBeforeItsLastNoteLandedStillReleasesItsCustomerOnce)
{
    data->stackTime = 1.5f;  // long flights: the player collects the note on its way
    Start();
    PayingCustomer& first = Pay(10, {4.0f, 0.0f, 2.0f});  // two notes of 6
    StandOnStationUntilBooked();
    // A note joins the list when it is sent, not when it lands. With flights of 1.5 seconds both
    // are listed while still in the air.
    for (int i = 0; i < 50 && collector->onCollectActions.size() < 2; ++i) Frame();
    ASSERT_EQ(collector->onCollectActions.size(), 2u);
    MovePlayer(kCollector);
    // Two notes at 0.1 seconds each are collected long before a flight of 1.5 seconds is over.
    Run(0.2 + 2 * kDt);
    ASSERT_TRUE(collector->onCollectActions.empty()) << "both collected in flight";
    EXPECT_EQ(first.released, 0) << "its note has not landed yet";

    // A second payment is booked while the first note still flies.
    PayingCustomer& second = Pay(100, {4.0f, 0.0f, -2.0f});
    StandOnStationUntilBooked();
    RunUntilStackingEnds();
    // The release hangs on the landing, so collecting a note early must neither drop it nor bring
    // a second one, even with another payment being stacked.
    EXPECT_EQ(first.released, 1);
    EXPECT_EQ(second.released, 1);
    EXPECT_EQ(collector->onCollectActions.size(), 10u) << "the second payment's notes all stacked";
    // The first payment's notes are worth 6, so any of them put back on the grid would show here.
    for (Money* note : collector->onCollectActions) EXPECT_EQ(note->CashValue(), 10);
}

TEST_F(CashierBookingTest, TheEffectShowsWithTheFirstPaymentAndHidesWhenThePlayerLeavesWithNoneWaiting)
{
    struct Case {
        const char* what;
        // The mat needs 0.3 seconds: a stay of 0.5 books the payment, while 0.1 leaves it waiting
        // and so keeps the effect shown.
        double stay;  // seconds on the mat
        bool shownAfterLeaving;
    };
    const std::vector<Case> cases = {
        {"booked, then left", 0.5, false},
        {"left before the mat took the payment", 0.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting again for each case gives it a hidden effect and no payment left over from the
        // case before.
        Start();
        EXPECT_FALSE(area.effect->activeSelf()) << "hidden at the start";
        Pay(10, {4.0f, 0.0f, 2.0f});
        EXPECT_TRUE(area.effect->activeSelf());
        MovePlayer(kStation);
        Run(c.stay);
        EXPECT_TRUE(area.effect->activeSelf()) << "shown while the player stands there";
        MovePlayer(kFarAway);
        EXPECT_EQ(area.effect->activeSelf(), c.shownAfterLeaving);
        EXPECT_FALSE(cashier->isCashierPresent);
    }
}

TEST_F(CashierBookingTest, OnlyThePlayerOnTheMatBooks)
{
    Start();
    Pay(100, {4.0f, 0.0f, 2.0f});
    engine::GameObject& other = scene->CreateObject("cart");
    other.transform().SetPosition(kFarAway);
    auto& cart = other.AddComponent<engine::Rigidbody>();
    // A kinematic body goes where MovePosition sends it. The cart begins far away and gets one
    // frame there, so it enters the mat by moving, as a player would.
    cart.isKinematic = true;
    other.AddComponent<engine::CapsuleCollider>().radius = 0.4f;
    Frame();
    cart.MovePosition(kStation);
    Run(1.0);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(cashier->cashStackHelper.size(), 1u);
    // One second is over three times the activation time. The empty timer shows that the cart did
    // not even start the countdown.
    EXPECT_FALSE(area.actionsStation->onStationActivationTimer.has_value());
}

// ---- Tutorial ----

TEST_F(CashierBookingTest, TheTutorialPointsAtTheCashierAfterThreePaymentsThenAtTheGridThenAtTheNextPasture)
{
    // The first three steps (unlock, catch, bring the animals) are done.
    for (TutorialHelper* done : {tutorial.unlockPasture0, tutorial.firstCatch, tutorial.comeToPasture0})
        done->SetIsThisAvailable(false);
    // The saved step has to be in the store before Start(), because the manager picks up its
    // progress from there. The assertion on step 3 below confirms that it did.
    app.store().SetInt("#SAVE_KEY#_" + std::string(DefaultTutorialTuning().tutorialKey) + "Step", 3);
    withTutorialManager = true;
    Start();
    TutorialManager& manager = *tutorialManager;
    engine::Transform& pasture1 = Customer("pasture1", {10.0f, 0.0f, -10.0f});
    // The last stage expects the guides to point at this transform, so it is set before any stage
    // runs.
    collector->pasture1Transform = &pasture1;
    Run(3 * kDt);
    ASSERT_EQ(manager.CurrentTutorialStep(), 3);

    struct Stage {
        const char* what;
        // The actions run in the listed order and build on each other: the third payment counts
        // only because the first two are still waiting.
        std::function<void()> act;
        int step;                        // the manager's current step after it
        const engine::Transform* target;  // what the guides point at, null when none shows
    };
    const std::vector<Stage> stages = {
        {"a first payment", [&] { Pay(10, {4.0f, 0.0f, 1.0f}); }, 3, nullptr},
        {"a second payment", [&] { Pay(10, {4.0f, 0.0f, 2.0f}); }, 3, nullptr},
        {"a third payment", [&] { Pay(10, {4.0f, 0.0f, 3.0f}); }, 3, &area.cashier->transform()},
        {"the payments stacked", [&] { StandOnStationUntilBooked(); }, 4, area.gridCorner},
        {"a note collected",
         [&] {
             RunUntilStackingEnds();
             MovePlayer(kCollector);
             // Long enough for one note to be collected, which is all that the step to the next
             // pasture needs.
             Run(0.1 + 2 * kDt);
         },
         5, &pasture1},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        stage.act();
        EXPECT_EQ(manager.CurrentTutorialStep(), stage.step);
        // A stage without a target must show no guide at all, so the current target is compared
        // only where one is expected.
        EXPECT_EQ(manager.isSettingTutorialValid, stage.target != nullptr);
        if (stage.target) {
            EXPECT_EQ(manager.currentTargetPos, stage.target);
        }
    }
}

}  // namespace
