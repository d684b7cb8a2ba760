// The pay line from the customer's side: it takes a place only once all its animals have reached
// it, a place is free and no cash is being stacked; it moves up while walking but not while
// waiting; it hands over its order's cost once and leaves when the cashier calls back.
#include <gtest/gtest.h>

#include "tests/ranch/customer/CustomerFixture.h"

namespace customer_test {
namespace {

struct PayLineTest : CustomerFixture {
    // Place i of the line for one of our customers (gap 0.5, half a 0.5 m depth).
    static Vector3 Place(int i) { return kCashierPos + Vector3(float(i) * (kGapBetweenCustomers + 0.25f), 0.0f, 0.0f); }

    // A customer that has shopped briefly and bought one cow.
    Customer& BuyingCustomer()
    {
        data().buyActionRange = {0.0f, 0.0f};  // buys on arriving at its point
        AddCow();
        Customer& customer = SendCustomer();
        EXPECT_TRUE(RunUntilIn(customer, states().payOutState, 10.0));
        return customer;
    }
    bool AnimalsReached(Customer& customer) { return Valus(customer).IsAllAnimalReachedCustomer(); }
    // Places handed to stand-in customers, as the cashier hands them out.
    void TakePlaces(int count)
    {
        for (int i = 0; i < count; ++i) {
            int index = 0;
            cashier->GetPayLinePos(0.25f, index);
        }
    }
};

TEST_F(PayLineTest, AFullLineOrAStackingCashierKeepsTheCustomerWithItsAnimalsAtThePasture)
{
    const struct {
        int placesTaken;
        bool stacking;
        const char* what;
    } cases[] = {
        {2, false, "both places of two taken"},
        {0, true, "cash being stacked, places free"},
    };
    linePlaces = 2;
    Load();
    for (const auto& c : cases) {
        for (int i = 1; i <= 2; ++i) cashier->OnCustomerLeft(i);
        TakePlaces(c.placesTaken);
        cashier->isStackingTheCash = c.stacking;
        pasture->currentStartPoint.assign(standingPoints.begin(), standingPoints.end());
        Customer& customer = BuyingCustomer();
        ASSERT_TRUE(RunUntil([&] { return AnimalsReached(customer); }, 15.0)) << c.what;
        const Vector3 standing = customer.transform().position();
        Run(3.0);
        EXPECT_EQ(customer.currentState, states().payOutState) << c.what;
        EXPECT_FALSE(Valus(customer).hasPayOutActionStarted) << c.what;
        EXPECT_LT(FlatDistance(customer.transform().position(), standing), 0.05f) << c.what;
        EXPECT_EQ(cashier->allCustomerRecievedLinePosCount, c.placesTaken) << c.what;

        // A place frees and the stacking ends: the customer takes the lowest free place.
        cashier->OnCustomerLeft(1);
        cashier->isStackingTheCash = false;
        app.Frame(0.02);
        EXPECT_TRUE(Valus(customer).hasPayOutActionStarted) << c.what;
        EXPECT_EQ(Valus(customer).payLineIndex, 1) << c.what;
        EXPECT_EQ(customer.myAnimator->GetLayerWeight(1), 0.0f) << c.what << ": walking";
        ASSERT_TRUE(RunUntilIn(customer, states().idleState, 10.0)) << c.what;
        EXPECT_LT(FlatDistance(customer.transform().position(), Place(1)), 0.15f) << c.what;
        for (Animal* animal : Valus(customer).myAnimals) animal->gameObject().SetActive(false);
        customer.gameObject().SetActive(false);
        Run(0.1);
    }
}

TEST_F(PayLineTest, AWalkerMovesUpToALowerFreePlaceButKeepsItsWayWhileCashIsStacked)
{
    Load();
    TakePlaces(2);
    Customer& customer = BuyingCustomer();
    ASSERT_TRUE(RunUntil([&] { return Valus(customer).hasPayOutActionStarted; }, 15.0));
    EXPECT_EQ(Valus(customer).payLineIndex, 3);
    EXPECT_EQ(customer.navMeshAgent->destination(), Place(3));

    cashier->isStackingTheCash = true;  // no moving up meanwhile, and the old way is kept
    cashier->OnCustomerLeft(1);
    Run(0.2);
    EXPECT_EQ(Valus(customer).payLineIndex, 3);
    EXPECT_EQ(customer.navMeshAgent->destination(), Place(3));

    cashier->isStackingTheCash = false;
    app.Frame(0.02);
    EXPECT_EQ(Valus(customer).payLineIndex, 1);
    EXPECT_EQ(customer.navMeshAgent->destination(), Place(1)) << "steers to the new place in the same step";
    ASSERT_TRUE(RunUntilIn(customer, states().idleState, 10.0));
    EXPECT_LT(FlatDistance(customer.transform().position(), Place(1)), 0.15f);
}

TEST_F(PayLineTest, AWaitingCustomerWhosePlaceDropsFromThreeToOneStaysWhereItStands)
{
    Load();
    TakePlaces(2);
    Customer& customer = BuyingCustomer();
    ASSERT_TRUE(RunUntil([&] { return Valus(customer).isWaitingInPayLine; }, 20.0));
    EXPECT_EQ(Valus(customer).payLineIndex, 3);
    const Vector3 standing = customer.transform().position();

    cashier->OnCustomerLeft(1);
    cashier->OnCustomerLeft(2);
    app.Frame(0.02);
    EXPECT_EQ(Valus(customer).payLineIndex, 1);
    EXPECT_EQ(Valus(customer).payLinePos, Place(1));
    Run(2.0);
    EXPECT_EQ(customer.currentState, states().idleState);
    EXPECT_LT(FlatDistance(customer.transform().position(), standing), 0.01f);
    EXPECT_EQ(cashier->allLinePosesIndex, (std::vector<int>{2, 3, 4}));
}

TEST_F(PayLineTest, ArrivedAtItsPlaceTheCustomerPaysItsOrdersCostOnceAndFacesTheCashier)
{
    const struct {
        int count;
        int cost;
    } cases[] = {{1, 40}, {2, 40}};  // a line's count takes more cows but costs one cow's price
    Load();
    for (const auto& c : cases) {
        order->orders = {{.count = c.count, .animalInfo = cow}};
        pasture->currentStartPoint.assign(standingPoints.begin(), standingPoints.end());
        data().buyActionRange = {0.0f, 0.0f};
        AddCows(c.count);
        Customer& customer = SendCustomer();
        ASSERT_TRUE(RunUntil([&] { return Valus(customer).isWaitingInPayLine; }, 20.0)) << c.count;
        ASSERT_EQ(cashier->cashStackHelper.size(), 1u) << c.count;
        EXPECT_EQ(cashier->cashStackHelper[0].amount, c.cost) << c.count;
        EXPECT_EQ(cashier->cashStackHelper[0].customerTransform, &customer.transform());
        EXPECT_EQ(Valus(customer).myAnimals.size(), std::size_t(c.count));
        const Vector3 toCashier = (kCashierPos - customer.transform().position()).Normalized();
        EXPECT_GT(Vector3::Dot(customer.transform().forward(), toCashier), 0.999f);
        for (Animal* animal : Valus(customer).myAnimals) EXPECT_TRUE(animal->animalValues->isWaitingInLine);

        Run(3.0);
        EXPECT_EQ(cashier->cashStackHelper.size(), 1u) << "paid once, however long it waits";

        // The cashier books it and calls back: the customer frees its place and walks out.
        const std::vector<Animal*> animals = Valus(customer).myAnimals;
        std::function<void()> stacked = cashier->cashStackHelper[0].onStackingFinished.front();
        cashier->cashStackHelper.clear();
        stacked();
        for (Animal* animal : animals) EXPECT_FALSE(animal->animalValues->isWaitingInLine);
        app.Frame(0.02);
        EXPECT_EQ(customer.currentState, states().exitState);
        EXPECT_EQ(cashier->allCustomerRecievedLinePosCount, 0);
        ASSERT_TRUE(RunUntil([&] { return !customer.gameObject().activeSelf(); }, 20.0));
        for (Animal* animal : animals) EXPECT_FALSE(animal->gameObject().activeSelf()) << "back in its pool";
        Run(0.1);
    }
}

}  // namespace
}  // namespace customer_test
