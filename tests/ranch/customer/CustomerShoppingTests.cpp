// Shopping at the pasture: the drawn limit of the shopping counter, how many looks and moves a
// limit gives, the move to the front standing point, and waiting for an order the pasture cannot
// fill yet.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimationEvent.h"
#include "ranch/customer/CustomerAnimationHelper.h"
#include "ranch/customer/behaviour/Customer_BuyAction.h"
#include "tests/ranch/customer/CustomerFixture.h"

namespace customer_test {
namespace {

// Watches shopping from outside: looks are counted from the animator's event, moves from the flag
// that says the customer is walking to another point. The limit is drawn on entering the Buy
// state, so a test sets buyActionRange before the customer gets there. With no cow, or too few,
// the customer ends its shopping in the Idle state, which keeps the count apart from buying.
struct ShoppingTest : CustomerFixture {
    int looks = 0;  // shop animations ended while the customer was in the Buy state
    int moves = 0;  // walks to another standing point

    // Returns the handler's id, which the caller must remove before the copy is used again. The
    // handler stays on a pooled customer's animator, so one left behind would count each look of
    // the next case twice.
    int CountLooks(Customer& customer)
    {
        return customer.myAnimator->AddEventHandler(CustomerAnimationHelper::kBuyActionDoneEvent,
                                                    [this, &customer](const engine::AnimationEvent&) {
                                                        if (customer.currentState == states().buyState) ++looks;
                                                    });
    }
    // Runs the customer through its shopping, counting each move to another standing point.
    bool ShopUntilDone(Customer& customer, double maxSeconds)
    {
        bool wasMoving = false;
        return RunUntil(
            [&] {
                // Only the change from standing to moving counts, so a walk that lasts many frames
                // is one move.
                const bool moving = Valus(customer).isCustomerChangingPasturePos;
                if (moving && !wasMoving) ++moves;
                wasMoving = moving;
                // Not being in the Buy state is also true on the way to the pasture. Asking for
                // isCustomerAtPasture as well keeps the run from ending before the shopping has
                // begun.
                return Valus(customer).isCustomerAtPasture && customer.currentState != states().buyState;
            },
            maxSeconds);
    }
};

TEST_F(ShoppingTest, TheLimitIsAWholeNumberFromTheRangesWholePartsUpToButNotIncludingTheSecond)
{
    const struct {
        engine::Vector2 range;
        std::set<int> limits;
    } cases[] = {
        {{1.0f, 3.0f}, {1, 2}},
        {{2.0f, 2.0f}, {2}},
        {{1.9f, 3.7f}, {1, 2}},  // whole parts 1 and 3
        {{0.0f, 1.0f}, {0}},
    };
    Load();
    Customer& customer = SendCustomer();
    // The cast relies on the Buy state having a Customer_BuyAction as its first action.
    Customer_BuyAction& buy = *static_cast<Customer_BuyAction*>(states().buyState->actions.front());
    for (const auto& c : cases) {
        data().buyActionRange = c.range;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            // Entering the state draws a new limit and sets the counter back to 1, so calling it
            // directly gives many draws without any walking.
            buy.OnStateEnter(customer);
            seen.insert(Valus(customer).buyActionCount);
            EXPECT_EQ(Valus(customer).currentBuyAction, 1);
        }
        // Comparing sets checks both sides: no limit outside the range was drawn, and none inside
        // it was missed in 200 draws.
        EXPECT_EQ(seen, c.limits) << c.range.x << ", " << c.range.y;
    }
}

TEST_F(ShoppingTest, ALimitOfNGivesHalfOfNRoundedUpLooksAndHalfRoundedDownMoves)
{
    // The counter starts at 1; odd values are looks and even values are moves, until it passes the
    // limit. A limit of 3 gives look, move, look and ends at 4; a limit of 0 is passed from the
    // start.
    const struct {
        int limit, looks, moves;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 2, 1}};
    Load();
    for (const auto& c : cases) {
        // A range with equal ends leaves one possible limit, so each case is exact.
        data().buyActionRange = {float(c.limit), float(c.limit)};
        pasture->currentStartPoint.assign(standingPoints.begin(), standingPoints.end());
        Customer& customer = SendCustomer();
        looks = moves = 0;
        const int counting = CountLooks(customer);
        ASSERT_TRUE(ShopUntilDone(customer, 20.0)) << "limit " << c.limit;
        customer.myAnimator->RemoveEventHandler(counting);
        EXPECT_EQ(looks, c.looks) << "limit " << c.limit;
        EXPECT_EQ(moves, c.moves) << "limit " << c.limit;
        EXPECT_EQ(Valus(customer).currentBuyAction, c.limit + 1) << "limit " << c.limit;
        customer.gameObject().SetActive(false);  // back to the pool; the next case sends it again
        Run(0.1);
    }
}

TEST_F(ShoppingTest, WithALimitOfTwoTheCustomerLooksOnceWalksToTheFrontPointAndLeavesOnArriving)
{
    data().buyActionRange = {2.0f, 2.0f};
    Load();
    Customer& customer = SendCustomer();  // takes point 0; points 1 and 2 wait in the queue
    ASSERT_TRUE(RunUntilIn(customer, states().buyState, 10.0));
    EXPECT_LT(FlatDistance(customer.transform().position(), kStandingPoints[0]), 0.2f);
    const Vector3 toPasture = (kPasturePos - customer.transform().position()).Normalized();
    EXPECT_GT(Vector3::Dot(customer.transform().forward(), toPasture), 0.999f) << "faces the pasture";

    // The look is still running after 1.3 s and must end within the next 0.5 s, so its length is
    // held between 1.3 and 1.8 s.
    Run(1.3);  // the look lasts 1.5 s
    EXPECT_FALSE(Valus(customer).isCustomerChangingPasturePos);
    ASSERT_TRUE(RunUntil([&] { return Valus(customer).isCustomerChangingPasturePos; }, 0.5));
    EXPECT_EQ(Valus(customer).currentPastureTransform, standingPoints[1]);
    // The new point is taken from the front and the old one goes to the back: from {1, 2} the
    // customer takes 1 and returns 0, which leaves {2, 0}. When it stops shopping, point 1 follows
    // them.
    EXPECT_EQ(pasture->currentStartPoint, (std::deque<engine::Transform*>{standingPoints[2], standingPoints[0]}));
    EXPECT_EQ(customer.myAnimator->GetLayerWeight(1), 0.0f) << "walking";

    ASSERT_TRUE(RunUntil([&] { return customer.currentState != states().buyState; }, 3.0));
    EXPECT_EQ(customer.currentState, states().idleState) << "no cow to buy";
    EXPECT_LT(FlatDistance(customer.transform().position(), kStandingPoints[1]), 0.2f) << "left on arriving";
    EXPECT_EQ(Valus(customer).currentBuyAction, 3);
    EXPECT_EQ(pasture->currentStartPoint,
              (std::deque<engine::Transform*>{standingPoints[2], standingPoints[0], standingPoints[1]}))
        << "its point goes back when it stops shopping";
    EXPECT_EQ(customer.myAnimator->GetLayerWeight(1), 1.0f) << "standing";
}

TEST_F(ShoppingTest, ACustomerWaitsAtThePastureUntilItsOrderCanBeFilledAndBuysInTheNextStep)
{
    data().buyActionRange = {1.0f, 1.0f};
    order->orders = {{.count = 2, .animalInfo = cow}};
    Load();
    Animal& first = AddCow();
    Customer& customer = SendCustomer();
    ASSERT_TRUE(ShopUntilDone(customer, 10.0));
    EXPECT_EQ(customer.currentState, states().idleState);
    Run(3.0);
    EXPECT_EQ(customer.currentState, states().idleState) << "one cow of two: it waits, with no time limit";
    // An order is filled whole or not at all, so the single cow stays in the pasture's queue while
    // the customer waits.
    EXPECT_EQ(pasture->pastureAnimals[AnimalKind::Cow].size(), 1u);

    Animal& second = AddCow();
    app.Frame(0.02);  // one physics step
    EXPECT_EQ(customer.currentState, states().payOutState);
    EXPECT_TRUE(pasture->pastureAnimals[AnimalKind::Cow].empty());
    EXPECT_EQ(Valus(customer).myAnimals, (std::vector<Animal*>{&first, &second})) << "in queue order";
    for (Animal* animal : {&first, &second}) {
        EXPECT_TRUE(animal->animalValues->isFollowingCustomerValid);
        EXPECT_EQ(animal->animalValues->customerTransform, &customer.transform());
    }
}

}  // namespace
}  // namespace customer_test
