// Trigger reports: enter, stay and exit to both sides, in a fixed order, ended at once when a
// shape goes away.
#include <functional>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physicstest;
using V = std::vector<std::string>;

namespace {

// A pad (static trigger, no body) and a player capsule on a kinematic body, far apart.
struct PhysicsTriggerTest : PhysicsTest {
    BoxCollider* pad = nullptr;
    GameObject* player = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;

    void SetUp() override
    {
        PhysicsTest::SetUp();
        pad = &Box("pad", {0, 0, 0}, {2, 1, 2}, 0, true);
        pad->gameObject().AddComponent<TriggerLog>(log);
        player = &MakePlayer("player", {10, 0, 0});
        body = player->GetComponent<Rigidbody>();
        capsule = player->GetComponent<CapsuleCollider>();
        Step();
    }
    GameObject& MakePlayer(const std::string& name, const Vector3& at)
    {
        GameObject& go = Object(name, at);
        go.SetTag("Player");
        go.AddComponent<Rigidbody>().isKinematic = true;
        go.AddComponent<CapsuleCollider>().radius = 0.4f;
        go.AddComponent<TriggerLog>(log);
        return go;
    }
    void MoveTo(const Vector3& p)
    {
        body->MovePosition(p);
        Step();
    }
};

TEST_F(PhysicsTriggerTest, EnterStayExitReachBothSides)
{
    EXPECT_EQ(Take(), V{});
    MoveTo({0.5f, 0, 0});
    EXPECT_EQ(Take(), (V{"pad.Enter(player)", "player.Enter(pad)", "pad.Stay(player)", "player.Stay(pad)"}));
    Step();
    EXPECT_EQ(Take(), (V{"pad.Stay(player)", "player.Stay(pad)"}));
    MoveTo({0, 0, 1.35f});  // the capsule's side 0.35 m from the pad's edge, radius 0.4
    EXPECT_EQ(Take(), (V{"pad.Stay(player)", "player.Stay(pad)"}));
    MoveTo({0, 0, 1.45f});
    EXPECT_EQ(Take(), (V{"pad.Exit(player)", "player.Exit(pad)"}));
    Step();
    EXPECT_EQ(Take(), V{});
    EXPECT_EQ(world().touchingPairCount(), 0u);
}

TEST_F(PhysicsTriggerTest, KinematicMoveIsAppliedBeforeTheTriggersOfTheSameStep)
{
    // The move asked for in a FixedUpdate lands in that step's physics, and the report with it.
    struct Mover : Component {
        Rigidbody* body = nullptr;
        Vector3 target;
        void FixedUpdate() override { body->MovePosition(target); }
    };
    Mover& mover = player->AddComponent<Mover>();
    mover.body = body;
    mover.target = {0, 0, 0};
    Step();
    EXPECT_EQ(Take(), (V{"pad.Enter(player)", "player.Enter(pad)", "pad.Stay(player)", "player.Stay(pad)"}));
    EXPECT_EQ(body->position(), Vector3(0, 0, 0));
    EXPECT_EQ(player->transform().position(), Vector3(0, 0, 0));
}

TEST_F(PhysicsTriggerTest, DeactivatingInsideReportsExitAtOnceAndReentryIsANewEnter)
{
    MoveTo({0, 0, 0});
    Take();
    player->SetActive(false);
    EXPECT_EQ(Take(), V{"pad.Exit(player)"}) << "the switched-off side hears nothing";
    Step();
    EXPECT_EQ(Take(), V{});
    player->SetActive(true);
    EXPECT_EQ(Take(), V{}) << "entering waits for the step";
    Step();
    EXPECT_EQ(Take(), (V{"pad.Enter(player)", "player.Enter(pad)", "pad.Stay(player)", "player.Stay(pad)"}));

    // The pad going away inside the player reports to the player.
    pad->gameObject().SetActive(false);
    EXPECT_EQ(Take(), V{"player.Exit(pad)"});
    pad->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Take(), (V{"pad.Enter(player)", "player.Enter(pad)", "pad.Stay(player)", "player.Stay(pad)"}));
}

TEST_F(PhysicsTriggerTest, DisablingAShapeOrDestroyingTheObjectEndsThePair)
{
    MoveTo({0, 0, 0});
    Take();
    capsule->SetEnabled(false);  // the object stays active: both sides hear it
    EXPECT_EQ(Take(), (V{"pad.Exit(player)", "player.Exit(pad)"}));
    capsule->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (V{"pad.Enter(player)", "player.Enter(pad)", "pad.Stay(player)", "player.Stay(pad)"}));

    body->SetEnabled(false);  // no body on either side any more: the pair ends at the step
    Step();
    EXPECT_EQ(Take(), (V{"pad.Exit(player)", "player.Exit(pad)"}));
    body->SetEnabled(true);
    Step();
    Take();

    scene().Destroy(*player);
    Step();  // stays in this frame, the exit at its end when the object goes
    EXPECT_EQ(Take(), (V{"pad.Stay(player)", "player.Stay(pad)", "pad.Exit(player)"}));
    Step();
    EXPECT_EQ(Take(), V{});
    EXPECT_EQ(world().touchingPairCount(), 0u);
}

TEST_F(PhysicsTriggerTest, NoReportWithoutABodyOrWithinOneBody)
{
    // Two static shapes, one a trigger: nothing.
    Box("crate", {0, 0, 0.5f}, {1, 1, 1}).gameObject().AddComponent<TriggerLog>(log);
    // Two shapes of one body, one a trigger: nothing either.
    GameObject& cart = Object("cart", {30, 0, 0});
    cart.AddComponent<Rigidbody>().isKinematic = true;
    cart.AddComponent<BoxCollider>().isTrigger = true;
    cart.AddComponent<TriggerLog>(log);
    GameObject& wheel = scene().CreateObject("wheel", &cart.transform());
    wheel.AddComponent<SphereCollider>();
    wheel.AddComponent<TriggerLog>(log);
    Step();
    Step();
    EXPECT_EQ(Take(), V{});
    EXPECT_EQ(world().touchingPairCount(), 0u);
    EXPECT_EQ(wheel.GetComponent<Collider>()->attachedRigidbody(), cart.GetComponent<Rigidbody>());

    // Two non-trigger shapes with bodies: no trigger, no report.
    capsule->transform().SetPosition({30, 0, 5});
    GameObject& post = Object("post", {30, 0, 5});
    post.AddComponent<Rigidbody>().isKinematic = true;
    post.AddComponent<SphereCollider>();
    post.AddComponent<TriggerLog>(log);
    Step();
    EXPECT_EQ(Take(), V{});
}

TEST_F(PhysicsTriggerTest, ABodyOnEitherSideIsEnoughAndTwoTriggersPairToo)
{
    // The player's shape without a body, the trigger on a body.
    body->SetEnabled(false);
    GameObject& gate = Object("gate", {10, 0, 0});
    gate.AddComponent<Rigidbody>().isKinematic = true;
    gate.AddComponent<SphereCollider>().isTrigger = true;
    gate.AddComponent<TriggerLog>(log);
    Step();
    EXPECT_EQ(Take(), (V{"player.Enter(gate)", "gate.Enter(player)", "player.Stay(gate)", "gate.Stay(player)"}));
    // The player's shape made a trigger as well: still one pair.
    capsule->isTrigger = true;
    Step();
    EXPECT_EQ(Take(), (V{"player.Stay(gate)", "gate.Stay(player)"}));
}

TEST_F(PhysicsTriggerTest, ShapesOnChildObjectsReportToTheirOwnObject)
{
    GameObject& rider = Object("rider", {20, 0, 0});
    Rigidbody& riderBody = rider.AddComponent<Rigidbody>();
    riderBody.isKinematic = true;
    rider.AddComponent<TriggerLog>(log);
    GameObject& feet = scene().CreateObject("feet", &rider.transform());
    feet.AddComponent<SphereCollider>();
    feet.AddComponent<TriggerLog>(log);
    riderBody.MovePosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (V{"pad.Enter(feet)", "feet.Enter(pad)", "pad.Stay(feet)", "feet.Stay(pad)"}));
}

TEST_F(PhysicsTriggerTest, ReportsGoInPairOrderExitsFirst)
{
    // Enable order: pad 1, player 2, second 3, late player 4. Pairs go by (lower, higher) and
    // each reports to its lower side first.
    BoxCollider& second = Box("second", {2.5f, 0, 0}, {2, 1, 2}, 0, true);
    second.gameObject().AddComponent<TriggerLog>(log);
    Rigidbody& late = *MakePlayer("late player", {10, 0, 5}).GetComponent<Rigidbody>();
    Step();
    Take();
    // Both players step onto the seam of the two pads (they touch each other too, but neither
    // is a trigger).
    body->MovePosition({1.25f, 0, 0});
    late.MovePosition({1.25f, 0, 0.1f});
    Step();
    EXPECT_EQ(Take(), (V{"pad.Enter(player)", "player.Enter(pad)",
                         "pad.Enter(late player)", "late player.Enter(pad)",
                         "player.Enter(second)", "second.Enter(player)",
                         "second.Enter(late player)", "late player.Enter(second)",
                         "pad.Stay(player)", "player.Stay(pad)",
                         "pad.Stay(late player)", "late player.Stay(pad)",
                         "player.Stay(second)", "second.Stay(player)",
                         "second.Stay(late player)", "late player.Stay(second)"}));
    // The player moves on to the second pad only, the late player leaves: exits come first.
    body->MovePosition({3, 0, 0});
    late.MovePosition({20, 0, 0});
    Step();
    EXPECT_EQ(Take(), (V{"pad.Exit(player)", "player.Exit(pad)",
                         "pad.Exit(late player)", "late player.Exit(pad)",
                         "second.Exit(late player)", "late player.Exit(second)",
                         "player.Stay(second)", "second.Stay(player)"}));
}

// A stay-to-swap station: on a stay it switches the standing character off and another one on
// in the same place; leaving resets it.
class SwapStation : public Component, public ITriggerListener {
public:
    std::function<void()> swap;
    bool hasDoneAction = false;
    std::vector<std::string>* log = nullptr;
    void OnTriggerStay(Collider& other) override
    {
        if (!other.gameObject().CompareTag("Player") || hasDoneAction) return;
        log->push_back("swap from " + other.gameObject().name());
        swap();
        hasDoneAction = true;
    }
    void OnTriggerExit(Collider& other) override
    {
        log->push_back("left: " + other.gameObject().name());
        hasDoneAction = false;
    }
};

TEST_F(PhysicsTriggerTest, ACallbackSwitchingTheOtherSideOffHearsItsExitBeforeItReturns)
{
    GameObject& riderObject = MakePlayer("rider", {0, 0, 0});
    riderObject.SetActive(false);
    SwapStation& station = pad->gameObject().AddComponent<SwapStation>();
    station.log = &log;
    station.swap = [&] {
        const bool footActive = player->activeSelf();
        player->SetActive(!footActive);
        riderObject.SetActive(footActive);
    };
    MoveTo({0, 0, 0});
    EXPECT_EQ(Take(), (V{"pad.Enter(player)", "player.Enter(pad)", "pad.Stay(player)", "swap from player",
                         "pad.Exit(player)", "left: player"}));
    EXPECT_TRUE(station.hasDoneAction) << "the exit came first, the stay's own result stands";
    Step();
    EXPECT_EQ(Take(), (V{"pad.Enter(rider)", "rider.Enter(pad)", "pad.Stay(rider)", "rider.Stay(pad)"}));
    EXPECT_TRUE(riderObject.activeSelf());
    EXPECT_FALSE(player->activeSelf());
}

TEST_F(PhysicsTriggerTest, OnlyEnabledListenersHearAndOneHookIsEnough)
{
    struct ExitOnly : Component, ITriggerListener {
        int exits = 0;
        void OnTriggerExit(Collider&) override { ++exits; }
    };
    ExitOnly& exitOnly = player->AddComponent<ExitOnly>();
    player->GetComponent<TriggerLog>()->SetEnabled(false);
    MoveTo({0, 0, 0});
    MoveTo({0, 0, 9});
    EXPECT_EQ(exitOnly.exits, 1);
    EXPECT_EQ(Take(), (V{"pad.Enter(player)", "pad.Stay(player)", "pad.Exit(player)"}));
}

TEST_F(PhysicsTest, BodiesFallWithGravityUnlessKinematicOrMoved)
{
    GameObject& rock = Object("rock", {0, 10, 0});
    Rigidbody& falling = rock.AddComponent<Rigidbody>();
    GameObject& lift = Object("lift", {5, 10, 0});
    Rigidbody& kinematic = lift.AddComponent<Rigidbody>();
    kinematic.isKinematic = true;
    kinematic.velocity = {1, 0, 0};  // ignored while kinematic
    GameObject& drone = Object("drone", {9, 10, 0});
    Rigidbody& floating = drone.AddComponent<Rigidbody>();
    floating.useGravity = false;
    floating.velocity = {0, 0, 2};
    Step();
    Step();
    const float dt = 0.02f;
    const float g = 9.81f;
    EXPECT_NEAR(falling.velocity.y, -2 * g * dt, 1e-5f);
    EXPECT_NEAR(rock.transform().position().y, 10.0f - g * dt * dt - 2 * g * dt * dt, 1e-5f);
    EXPECT_EQ(lift.transform().position(), Vector3(5, 10, 0));
    EXPECT_TRUE(Near(drone.transform().position(), {9, 10, 2 * 2 * dt}));
    falling.MovePosition({0, 3, 0});
    Step();
    EXPECT_EQ(rock.transform().position(), Vector3(0, 3, 0));
}

}  // namespace
