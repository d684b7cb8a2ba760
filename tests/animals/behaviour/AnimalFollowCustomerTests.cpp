// Following a customer: the spot aimed at behind the customer, the 3D reach test, what entering
// the follow state resets, and the decisions between idle, walk and following.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "animals/behaviour/Animal_FollowCusTomerToIdleDecision.h"
#include "animals/behaviour/Animal_FollowCustomerAction.h"
#include "animals/behaviour/Animal_IdleToFollowDecision.h"
#include "animals/behaviour/Animal_WalkToFollowDecision.h"
#include "engine/math/Quaternion.h"
#include "tests/animals/behaviour/AnimalBehaviourFixture.h"

namespace {

using engine::Vector3;

// Calls the follow action and the decisions directly on the fixture's agent, with no state machine
// between them, so the tests write the AnimalValues that earlier states would have left.
// OnStateEnter prepares the agent, and Act then aims it at a spot behind the customer, using
// currentAnimalDstToCustomer. The first time Act finds the animal within reach, it sets
// hasReachedCustomer and swaps that distance for the kind's own. The idle and follow decisions
// read the same flag together with two queries to the customer, which may be unbound. Positions
// are compared within 0.001, since the customer's rotation brings rounding into them.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

struct FollowTest : AnimalBehaviourTest {
    Animal_FollowCustomerAction follow;
    engine::Transform* customer = nullptr;
    int pointsGivenBack = 0;

    void SetUp() override
    {
        AnimalBehaviourTest::SetUp();
        data->animalDistanceToCustomer = 2.5f;
        // The fixture starts the agent on WildHunt alone, so adding Walkable makes the switch of
        // areas visible in the mask.
        data->followCustomerAreas = NavMeshAreas::WildHunt | NavMeshAreas::Walkable;
        customer = &scene().CreateObject("customer").transform();
        customer->SetPosition({0.0f, 0.0f, 8.0f});
        // Behind the customer is therefore -x: at a distance of 1 the spot is (0 - 1, 0, 8).
        customer->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));  // faces +x
        values().customerTransform = customer;
        values().currentAnimalDstToCustomer = 1.0f;  // as the animal's set-up leaves it
        values().addPopintBackEvent = [this] { ++pointsGivenBack; };
    }
};

TEST_F(FollowTest, EnteringGivesTheWalkPointsBackWalksAndSwitchesToTheFollowAreas)
{
    values().isWaitingInLine = true;  // left over from the last wait in line
    // Turned off first, so that the check below shows entering the state turns it back on.
    agent->navMeshAgent->updateRotation = false;
    follow.OnStateEnter(*agent);
    EXPECT_EQ(pointsGivenBack, 1);
    EXPECT_FALSE(values().isWaitingInLine);
    EXPECT_TRUE(agent->navMeshAgent->updateRotation);
    EXPECT_EQ(agent->navMeshAgent->areaMask, AreaMask(data->followCustomerAreas));
    EXPECT_TRUE(agent->myAnimator->GetBool("IsWalking"));
    EXPECT_FALSE(agent->myAnimator->GetBool("IsRunning"));
    EXPECT_FLOAT_EQ(agent->myAnimator->GetFloat("WlakSpeedCo"), 1.0f);
}

TEST_F(FollowTest, HeadsOneUnitBehindTheCustomerThenKeepsTheKindsDistanceOnceItHasReachedIt)
{
    follow.OnStateEnter(*agent);
    agent->navMeshAgent->areaMask = AreaMask(NavMeshAreas::WildHunt);  // the act sets the follow areas again
    agent->navMeshAgent->isStopped = true;
    follow.Act(*agent);
    EXPECT_EQ(agent->navMeshAgent->areaMask, AreaMask(data->followCustomerAreas));
    EXPECT_FALSE(agent->navMeshAgent->isStopped);
    ExpectNear(agent->navMeshAgent->destination(), {-1.0f, 0.0f, 8.0f}, "1 unit behind at first");
    EXPECT_FALSE(values().hasReachedCustomer);

    body().SetPosition({-1.0f, 0.0f, 8.5f});  // within reach: squared distance 1.25
    follow.Act(*agent);
    EXPECT_TRUE(values().hasReachedCustomer);
    EXPECT_FLOAT_EQ(values().currentAnimalDstToCustomer, 2.5f);

    customer->SetPosition({4.0f, 0.0f, 8.0f});  // the customer walks on
    follow.Act(*agent);
    // The customer stands at x = 4, so 4 - 2.5 = 1.5. The animal is now 5 away on x and out of
    // reach, yet it keeps the longer distance.
    ExpectNear(agent->navMeshAgent->destination(), {1.5f, 0.0f, 8.0f}, "the kind's distance behind");
}

// The rows pin the limit on the squared distance between 1.4984 and 1.5041. The last two would
// count as reached if height were left out.
TEST_F(FollowTest, ReachingTheCustomerIsMeasuredInThreeDimensions)
{
    // Offsets from the customer with their squared 3D length.
    const struct {
        Vector3 offset;
        bool reached;
        const char* what;
    } cases[] = {
        {{1.2f, 0.0f, 0.0f}, true, "1.44 on the ground"},
        {{1.22f, 0.0f, 0.1f}, true, "1.4984, just inside"},
        {{1.0f, 0.0f, 0.71f}, false, "1.5041, just outside"},
        {{1.0f, 0.6f, 0.5f}, false, "1.61 with height, 1.25 over the ground"},
        {{0.0f, 1.3f, 0.0f}, false, "straight above by 1.3"},
    };
    for (const auto& c : cases) {
        // Reaching is remembered, so without resetting both values the first row would decide all
        // the later ones.
        values().hasReachedCustomer = false;
        values().currentAnimalDstToCustomer = 1.0f;
        body().SetPosition(customer->position() + c.offset);
        follow.Act(*agent);
        EXPECT_EQ(values().hasReachedCustomer, c.reached) << c.what;
        EXPECT_FLOAT_EQ(values().currentAnimalDstToCustomer, c.reached ? 2.5f : 1.0f) << c.what;
    }
}

TEST_F(FollowTest, OnceReachedItNeverResetsItsDistanceWhenFarAgain)
{
    values().hasReachedCustomer = true;
    values().currentAnimalDstToCustomer = 2.5f;
    // A kind's distance of 4 differs from the stored 2.5, so a second swap would show even though
    // the animal stands right on the customer.
    data->animalDistanceToCustomer = 4.0f;
    body().SetPosition(customer->position());
    follow.Act(*agent);
    EXPECT_FLOAT_EQ(values().currentAnimalDstToCustomer, 2.5f);
}

// The decisions between idle, walk and following, over the customer's answers. An empty answer
// is a query with no handler.
TEST_F(FollowTest, DecisionsFollowTheCustomersAnswers)
{
    Animal_IdleToFollowDecision idleToFollow;
    Animal_FollowCusTomerToIdleDecision followToIdle;
    Animal_WalkToFollowDecision walkToFollow;
    using Answer = std::optional<bool>;
    // No answer becomes an empty function, which the decisions must tell apart from a bound one
    // that returns false.
    const auto handler = [](Answer a) -> std::function<bool()> {
        if (!a) return nullptr;
        return [v = *a] { return v; };
    };
    const struct {
        bool waitingInLine, reached;
        Answer startedPay, orderAgain;
        bool idleToFollow, followToIdle;
        const char* what;
    } cases[] = {
        {true, true, true, true, false, true, "waiting in line: idles whatever the customer says"},
        {false, false, true, true, false, false, "not reached yet: walks first, keeps following"},
        {false, true, true, false, true, false, "the customer has a place: follows to the line"},
        {false, true, false, true, true, false, "at the pasture, the order could be filled again: follows"},
        {false, true, false, false, false, true, "at the pasture, the order could not be filled: idles"},
        {false, true, Answer{}, false, false, false, "bound to no customer's pay action: keeps following"},
        {false, true, Answer{}, true, true, false, "no pay action but the order again: follows"},
        {false, false, false, false, false, false, "not reached, nothing to follow for"},
    };
    // The two decisions are not opposites. With an unbound pay query and no order to repeat both
    // are false, so an idle animal stays idle and a following one keeps following. Only a bound
    // pay query answering false, with the order query false as well, sends a reached follower to
    // idle.
    for (const auto& c : cases) {
        values().isWaitingInLine = c.waitingInLine;
        values().hasReachedCustomer = c.reached;
        values().hasCustomerStartedPayAction = handler(c.startedPay);
        values().isCustomerWaitingInLine = handler(c.orderAgain);
        EXPECT_EQ(idleToFollow.Decide(*agent), c.idleToFollow) << c.what;
        EXPECT_EQ(followToIdle.Decide(*agent), c.followToIdle) << c.what;
    }

    // The last row left the animal not reached and both queries false, so the change from false to
    // true below comes from isFollowingCustomerValid alone.
    values().isFollowingCustomerValid = false;
    EXPECT_FALSE(walkToFollow.Decide(*agent));
    values().isFollowingCustomerValid = true;
    EXPECT_TRUE(walkToFollow.Decide(*agent)) << "a bought animal that walks follows at once";
}

}  // namespace
