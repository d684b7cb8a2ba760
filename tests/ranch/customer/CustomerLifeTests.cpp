// A customer's whole life as the pasture runs it, and the customer template: its state graph,
// its placement at the spawn, its animator's events and its footstep dust.
#include <gtest/gtest.h>

#include <vector>

#include "core/agent/Actions.h"
#include "core/agent/Decisions.h"
#include "core/pool/ParticleSystemSource.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/MeshRenderer.h"
#include "tests/ranch/customer/CustomerFixture.h"

namespace customer_test {
namespace {

// Drives customers through real frames and checks them against the pasture, the cashier and the
// pools. The whole-life test lets the pasture spawn its customer and plays only the cashier's
// callback by hand; the placement test takes copies from the template itself. Tests with a running
// pasture set their data first and then call Load, while the graph and template tests read the
// assets without loading. Both helpers search the scene again on each call, so a result holds only
// for the frame it was taken in.
struct CustomerLifeTest : CustomerFixture {
    std::vector<Customer*> LiveCustomers()
    {
        std::vector<Customer*> all;
        scene().FindObjectsOfType(all);
        return all;
    }
    std::vector<ParticleSystemSource*> ActiveDust()
    {
        std::vector<ParticleSystemSource*> all, active;
        scene().FindObjectsOfType(all);
        for (ParticleSystemSource* dust : all)
            if (dust->gameObject().activeInHierarchy()) active.push_back(dust);
        return active;
    }
};

// Follows one customer through its states in order, each wait starting where the last one ended. A
// step moved or left out therefore changes what the later waits see.
TEST_F(CustomerLifeTest, FromSpawnToExitWithItsCowFollowingAndBothBackInTheirPools)
{
    store().SetInt("#SAVE_KEY#_" + pastureData->saveKey, 1);  // an unlocked pasture
    // The limit drawn from this range is 1 or 2, so the customer looks once and changes its
    // standing point at most once. That keeps its shopping well within the ten seconds allowed
    // below.
    data().buyActionRange = {1.0f, 3.0f};
    Load();
    Animal& cowInPasture = AddCow();
    pasture->StartSpawnCustomer({spawnPoint}, exitPoint);
    app.Frame(kDt);  // the first customer comes at once
    std::vector<Customer*> live = LiveCustomers();
    ASSERT_EQ(live.size(), 1u);
    // The reference is used to the end of the test, even after the customer has left: leaving
    // switches the pooled copy off and does not destroy it.
    Customer& customer = *live[0];
    EXPECT_EQ(pasture->currentCustomerCount, 1.0f);
    EXPECT_EQ(customer.transform().parent(), &pasture->transform());

    ASSERT_TRUE(RunUntilIn(customer, states().enterMarketState, 0.1));
    ASSERT_TRUE(RunUntilIn(customer, states().buyState, 10.0));
    ASSERT_TRUE(RunUntilIn(customer, states().payOutState, 10.0)) << "its cow is there: it buys";
    // Buying moves the cow from the pasture's count to the customer's list at once, before the cow
    // has walked a step.
    EXPECT_EQ(Valus(customer).myAnimals, std::vector<Animal*>{&cowInPasture});
    EXPECT_EQ(pasture->AnimalCount(), 0);

    // The cow leaves the pasture for its customer; then both go to the line.
    ASSERT_TRUE(RunUntil([&] { return cowInPasture.currentState == animalGraph.followCustomerState; }, 5.0));
    // The pay-out action starts only when the animals have arrived, so a cow that never reaches
    // its customer would make this wait run out.
    ASSERT_TRUE(RunUntil([&] { return Valus(customer).hasPayOutActionStarted; }, 15.0));
    EXPECT_TRUE(cowInPasture.animalValues->hasReachedCustomer);
    EXPECT_EQ(pasture->currentStartPoint.size(), standingPoints.size()) << "its standing point is back";

    // In its place: it pays and waits; the cow idles facing the cashier.
    ASSERT_TRUE(RunUntil([&] { return Valus(customer).isWaitingInPayLine; }, 15.0));
    ASSERT_TRUE(RunUntil([&] { return cowInPasture.currentState == animalGraph.idleState; }, 1.0));
    // A dot product above 0.999 between unit vectors means the cow faces the cashier to within
    // about 2.6 degrees.
    const Vector3 toCashier = (kCashierPos - cowInPasture.transform().position()).Normalized();
    EXPECT_GT(Vector3::Dot(cowInPasture.transform().forward(), toCashier), 0.999f);
    Run(3.0);
    EXPECT_EQ(customer.currentState, states().idleState) << "waits until its cash is stacked";
    EXPECT_EQ(cowInPasture.currentState, animalGraph.idleState) << "never wanders off while waiting in line";

    ASSERT_EQ(cashier->cashStackHelper.size(), 1u);
    // The callback is copied out before the list is cleared, because clearing destroys the entry
    // that holds it. Calling it then does the cashier's part: the payment is off the list and the
    // customer is told its cash is stacked.
    std::function<void()> stacked = cashier->cashStackHelper[0].onStackingFinished.front();
    cashier->cashStackHelper.clear();
    stacked();
    ASSERT_TRUE(RunUntilIn(customer, states().exitState, 0.1));
    ASSERT_TRUE(RunUntil([&] { return cowInPasture.currentState == animalGraph.followCustomerState; }, 2.0))
        << "it follows its customer out";

    Vector3 lastSeen;  // where it was when it went back to its pool
    // The position is noted on each check while the customer is still active, and the wait ends on
    // the first check that finds it switched off. Its place in the world is not read after that,
    // since it then belongs to the pool.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!customer.gameObject().activeSelf()) return true;
            lastSeen = customer.transform().position();
            return false;
        },
        20.0));
    EXPECT_LT(FlatDistance(lastSeen, Valus(customer).exitPoint), 0.2f);
    EXPECT_FALSE(cowInPasture.gameObject().activeSelf());
    EXPECT_EQ(pasture->currentCustomerCount, 0.0f);
    EXPECT_EQ(cashier->allCustomerRecievedLinePosCount, 0);
    Run(0.1);
    // Both wait in their pools: the next ones taken are these copies again, once their turn comes.
    EXPECT_EQ(cowInPasture.transform().parent()->gameObject().name(), "Pool-TestCowTemplate");
    EXPECT_EQ(customer.transform().parent()->gameObject().name(), "Pool-Customer");

    // The same copy sent again starts over: no leftover payment makes it leave at once.
    customer.gameObject().SetActive(true);
    // Repeats by hand the sequence for sending a customer: values, standing point and exit, first
    // state, then the start. GetPoint is dereferenced, so a standing point must be free; the
    // earlier visit has given its own back.
    customer.SetInitials(kSpawnPos, pasture->transform(), *pasture, *order);
    customer.SetPasturePos(*pasture->GetPoint(), exitPoint->position());
    customer.SetStateOnStart();
    customer.StartBehaviour();
    ASSERT_TRUE(RunUntilIn(customer, states().buyState, 10.0));
    // Checked in the Buy state, before anything can be bought or paid in this second visit, so a
    // value found here could only come from the first one.
    EXPECT_FALSE(Valus(customer).isCashStacked);
    EXPECT_FALSE(Valus(customer).isWaitingInPayLine);
    EXPECT_TRUE(Valus(customer).myAnimals.empty());
}

TEST_F(CustomerLifeTest, TheStateGraphFollowsTheDesign)
{
    const CustomerStateGraph& g = states();
    // States are compared by address throughout these tests, so a second call must return the same
    // objects and not an equal graph.
    EXPECT_EQ(CreateCustomerStateGraph(app.assets()).buyState, g.buyState) << "made once";
    struct Case {
        State* state;
        const char* action;
        std::vector<std::pair<const char*, State*>> transitions;
    } cases[] = {
        {g.idleState,
         "Customer_IdleAction",
         {{"Customer_IdleToEnterDecision", g.enterMarketState},
          {"Customer_IdleToPayOutDecision", g.payOutState},
          {"Customer_IdleToExitDecision", g.exitState}}},
        {g.enterMarketState, "Customer_EnterMarketAction", {{"Customer_EnterToBuyDecision", g.buyState}}},
        {g.buyState,
         "Customer_BuyAction",
         {{"Customer_BuyToIdleDecision", g.idleState}, {"Customer_BuyToPayOutDecision", g.payOutState}}},
        {g.payOutState, "Customer_PayOutAction", {{"Customer_PayOutToIdleDecision", g.idleState}}},
        {g.exitState, "Customer_ExitAction", {}},
    };
    for (const Case& c : cases) {
        // The counts are asserted, not just expected, because the lines after them index into
        // these lists and would read past the end of a shorter one.
        ASSERT_EQ(c.state->actions.size(), 1u) << c.state->name();
        EXPECT_EQ(c.state->actions[0]->name(), c.action);
        ASSERT_EQ(c.state->transitions.size(), c.transitions.size()) << c.state->name();
        for (std::size_t i = 0; i < c.transitions.size(); ++i) {
            EXPECT_EQ(c.state->transitions[i].decision->name(), c.transitions[i].first) << c.state->name();
            EXPECT_EQ(c.state->transitions[i].trueState, c.transitions[i].second) << c.state->name();
            // A decision that says no leads to remainState instead of a null or the state itself.
            // The template must carry the same remainState object, which is checked after the
            // loop.
            EXPECT_EQ(c.state->transitions[i].falseState, g.remainState) << c.state->name();
        }
    }
    EXPECT_EQ(g.initialState, g.idleState);
    EXPECT_EQ(customers.customerPrefab->initialState, g.idleState);
    EXPECT_EQ(customers.customerPrefab->remainState, g.remainState);
}

TEST_F(CustomerLifeTest, ACustomerStartsOnTheNearestCustomerGroundWithinOneUnitOfItsSpawnPoint)
{
    const int walkable = AreaMask(NavMeshAreas::Walkable);
    // This mask takes in the pasture too, so the last case would start on the pasture if the
    // search used the agent's areas. It expects the same edge point, z = 4.0, half a unit from the
    // spawn at z = 4.5.
    const int anywhere = AreaMask(NavMeshAreas::Walkable | NavMeshAreas::Pasture);
    const struct {
        Vector3 spawn;
        int agentMask;  // the customer's navigation agent may walk more than customerArea
        Vector3 start;
        const char* what;
    } cases[] = {
        {{-6.0f, 0.0f, -6.0f}, walkable, {-6.0f, 0.0f, -6.0f}, "on the ground"},
        {{-6.0f, 0.8f, -6.0f}, walkable, {-6.0f, 0.0f, -6.0f}, "a little above it"},
        {{1.0f, 0.0f, 4.5f}, walkable, {1.0f, 0.0f, 4.0f}, "on the pasture, which customers do not walk"},
        {{1.0f, 0.0f, 4.5f}, anywhere, {1.0f, 0.0f, 4.0f}, "searched on customerArea, not the agent's areas"},
    };
    Load();
    for (const auto& c : cases) {
        Customer& customer = *Customer::Create(*customers.customerPrefab);
        customer.navMeshAgent->areaMask = c.agentMask;
        customer.SetInitials(c.spawn, pasture->transform(), *pasture, *order);
        // The tolerance is far below the 0.8 and 0.5 units the last three cases must move, so a
        // customer left standing at its spawn point fails them.
        EXPECT_LT(Vector3::Distance(customer.transform().position(), c.start), 0.13f) << c.what;
        // SetInitials only places and prepares the customer; its states are not being updated yet.
        EXPECT_FALSE(customer.isUpdateingStateValid) << c.what;
        EXPECT_FLOAT_EQ(Valus(customer).customerWidth, 0.25f) << "half a person's depth";
        EXPECT_EQ(Valus(customer).pasturePos, kPasturePos);
        // The copy returns to the pool and may be taken again, so it gets back the template's own
        // mask before it is switched off.
        customer.navMeshAgent->areaMask = walkable;
        customer.gameObject().SetActive(false);
    }
}

TEST_F(CustomerLifeTest, TheTemplateIsAPersonWalkingTheMarketWithTheAnimatorTheBehavioursSet)
{
    const Customer& prefab = *customers.customerPrefab;
    EXPECT_EQ(prefab.navMeshAgent->areaMask, AreaMask(NavMeshAreas::Walkable));
    EXPECT_EQ(prefab.customerArea, NavMeshAreas::Walkable);
    EXPECT_NEAR(prefab.navMeshAgent->speed, 3.5f, 0.5f);
    EXPECT_EQ(prefab.myRendere->model, "Customer");
    EXPECT_EQ(prefab.customerValus->data, customers.data);
    EXPECT_LT(customers.data->buyActionRange.y - customers.data->buyActionRange.x, 3.0f) << "short shopping";

    const engine::AnimatorController& controller = *prefab.myAnimator->controller();
    using Type = engine::AnimatorController::ParameterType;
    const struct {
        const char* name;
        Type type;
    } parameters[] = {{"isMoving", Type::Bool},
                      {"isWalking", Type::Bool},
                      {"Customer_IsIdle", Type::Bool},
                      {"Customer_Shop", Type::Int}};
    for (const auto& p : parameters) {
        const int i = controller.FindParameter(p.name);
        // A missing parameter gives a negative index, so the test must stop here before the index
        // is used.
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(controller.parameters[std::size_t(i)].type, p.type) << p.name;
    }
    // The walking and shopping code sets the weight of layer 1 by number, 1 when standing and 0
    // when walking, so the layer has to exist at that index.
    ASSERT_EQ(controller.layers.size(), 2u) << "the standing layer is layer 1";
}

TEST_F(CustomerLifeTest, WalkingKicksUpDustThatGoesBackToItsPool)
{
    Load();
    // The spawn is far enough away that the customer is still walking when the dust is counted a
    // second later.
    Customer& customer = SendCustomer({-10.0f, 0.0f, -10.0f});  // a long walk to its point
    ASSERT_TRUE(RunUntilIn(customer, states().enterMarketState, 0.1));
    Run(1.0);  // two steps a stride of a second
    const std::vector<ParticleSystemSource*> puffs = ActiveDust();
    EXPECT_GE(puffs.size(), 1u);
    EXPECT_LE(puffs.size(), 2u) << "each puff is gone after its short life";
    ASSERT_TRUE(RunUntilIn(customer, states().buyState, 10.0));
    // Leaves the last puffs of the walk time to end, so that dust seen now could only come from
    // steps taken while standing.
    Run(0.5);
    EXPECT_TRUE(ActiveDust().empty()) << "no steps while it stands";
}

}  // namespace
}  // namespace customer_test
