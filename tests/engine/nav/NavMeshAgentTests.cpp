// Agents walking their objects over the navigation mesh: arrival, braking, steering by hand,
// links, placement and turning.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/app/Application.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// Drives agents frame by frame through an application with one scene and checks where they end up
// on small hand-built meshes. A typical test builds the mesh, spawns a walker, gives it a
// destination or a velocity, then runs frames until hasPath() turns false, which is the sign of
// arrival used throughout. The fixture owns the application, and the mesh is a service of its
// active scene, so a mesh built through it is the one the agents walk on. Positions are read both
// from the agent (nextPosition) and from its object (transform), because the two may differ when
// updatePosition is off.
constexpr int kWalkable = 1 << NavMesh::kWalkableArea;
constexpr int kJump = 1 << NavMesh::kJumpArea;
constexpr int kPastureArea = 4;
// Regions take the area number, masks take its bit: area 4 becomes 1 << 4 = 16. Passing one where
// the other is expected still compiles, since both are plain ints.
constexpr int kPasture = 1 << kPastureArea;
constexpr double kFrame = 1.0 / 60.0;

// Corners are given as x and z on the ground plane. Later regions paint over earlier ones, so a
// pasture or a fence has to come after the ground it lies on.
NavMeshRegion Rect(float x0, float z0, float x1, float z1, int area = NavMesh::kWalkableArea, float height = 0.0f)
{
    return {.shape = NavMeshShape::Rectangle, .min = {x0, z0}, .max = {x1, z1}, .area = area, .height = height};
}

// Sets both heights to zero before measuring, so a difference in y between object and target does
// not count; height is checked separately where it matters.
float FlatDistance(const Vector3& a, const Vector3& b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

struct NavMeshAgentTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    NavMesh* mesh = nullptr;

    // The scene is loaded with nothing in it and the mesh is left unbuilt. Tests build their own
    // ground, and one relies on starting without any.
    void SetUp() override
    {
        app.AddScene({"nav", [](Scene&) {}});
        app.LoadScene(0);
        mesh = &app.activeScene().GetService<NavMesh>();
    }
    // The object is placed before the component is added, so the agent comes to life at its
    // starting point and not at the origin.
    NavMeshAgent& Spawn(const Vector3& at, float speed = 3.0f, float acceleration = 8.0f)
    {
        GameObject& go = app.activeScene().CreateObject("walker");
        go.transform().SetPosition(at);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        agent.speed = speed;
        agent.acceleration = acceleration;
        return agent;
    }
    // Runs frames until done() or the time is up; returns whether done() came true.
    template <class Done>
    bool RunUntil(Done done, double seconds = 20.0)
    {
        // A frame is run before done() is first asked, so a condition that already holds still
        // costs one frame. The time limit turns a walker that never arrives into a failed
        // assertion instead of an endless loop; the default 20 seconds are about 1200 frames.
        for (double t = 0.0; t < seconds; t += kFrame) {
            app.Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
    void Run(double seconds)
    {
        RunUntil([] { return false; }, seconds);
    }
    // The gap between two banks, east bank one metre up, with one link across.
    void BuildBanks()
    {
        // The gap runs from x 10 to 13 and the link ends lie 0.2 m inside the banks, at 9.8 and
        // 13.2. The link names no area and gets the jump area by default, so an agent needs kJump
        // in its mask to cross.
        mesh->Build({.regions = {Rect(0, 0, 10, 10), Rect(13, 0, 23, 10, NavMesh::kWalkableArea, 1.0f)},
                     .links = {{.start = {9.8f, 0, 5}, .end = {13.2f, 1, 5}}}});
    }
};

TEST_F(NavMeshAgentTest, WalksToItsDestinationSpeedingUpAndArrives)
{
    mesh->Build({.regions = {Rect(0, 0, 30, 10)}});
    NavMeshAgent& agent = Spawn({2, 0, 5});
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({20, 0, 5}));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_NEAR(agent.remainingDistance(), 18.0f, 1e-4f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);

    app.Frame(kFrame);
    // From rest at 8 m/s² one frame of 1/60 s gives 0.133 m/s.
    EXPECT_NEAR(agent.velocity().x, 8.0f * kFrame, 1e-3f) << "one frame of acceleration";
    float fastest = 0.0f;
    float last = agent.remainingDistance();
    const bool arrived = RunUntil([&] {
        fastest = std::max(fastest, agent.velocity().Magnitude());
        // Progress is checked after every frame: the remaining distance may stay equal but not
        // grow, apart from rounding.
        EXPECT_LE(agent.remainingDistance(), last + 1e-4f);
        last = agent.remainingDistance();
        return !agent.hasPath();
    });
    ASSERT_TRUE(arrived);
    // Full speed needs 3 / 8 = 0.375 s and about 0.56 m, so an 18 m walk has ample room to reach
    // it. The maximum also shows that the speed limit is never exceeded.
    EXPECT_NEAR(fastest, 3.0f, 1e-3f);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_NEAR(agent.transform().position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(agent.transform().position().z, 5.0f, 1e-3f);
    // Rest is checked one frame after arrival, so the velocity of the last step is not held
    // against the agent.
    app.Frame(kFrame);
    EXPECT_EQ(agent.velocity(), Vector3::zero());

    // Asking again for the same place is free and changes nothing.
    ASSERT_TRUE(agent.SetDestination({20, 0, 5}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.destination(), Vector3(20, 0, 5));
}

TEST_F(NavMeshAgentTest, BrakesToRestAtTheStoppingDistance)
{
    mesh->Build({.regions = {Rect(0, 0, 30, 10)}});
    for (float stopping : {0.0f, 1.5f, 4.0f}) {
        NavMeshAgent& agent = Spawn({2, 0, 5}, 4.0f, 6.0f);
        agent.stoppingDistance = stopping;
        ASSERT_TRUE(agent.SetDestination({20, 0, 5}));
        // Starts above any speed the agent can reach, so the check below also fails if no frame
        // falls into the last stretch. At 4 m/s a frame covers 0.067 m, which gives the 0.3 m
        // window at least four samples.
        float slowestNearEnd = 10.0f;
        ASSERT_TRUE(RunUntil([&] {
            if (agent.remainingDistance() < stopping + 0.3f && agent.hasPath())
                slowestNearEnd = std::min(slowestNearEnd, agent.velocity().Magnitude());
            return !agent.hasPath();
        })) << stopping;
        EXPECT_NEAR(FlatDistance(agent.transform().position(), {20, 0, 5}), stopping, 0.02f) << stopping;
        EXPECT_LT(slowestNearEnd, 1.0f) << "it braked instead of stopping dead";
        // The next round spawns its own walker at the same spot, so this one is removed first.
        app.activeScene().Destroy(agent.gameObject());
    }
    // Already within the stopping distance: arrived at once, does not move.
    NavMeshAgent& near = Spawn({18, 0, 5});
    near.stoppingDistance = 3.0f;
    ASSERT_TRUE(near.SetDestination({20, 0, 5}));
    EXPECT_LE(near.remainingDistance(), near.stoppingDistance);
    Run(0.5);
    EXPECT_FALSE(near.hasPath());
    EXPECT_EQ(near.transform().position(), Vector3(18, 0, 5));
}

TEST_F(NavMeshAgentTest, FollowsADetourWithoutLeavingItsMask)
{
    // The pasture fills x 8 to 12 up to z 15, leaving only the strip from z 15 to 20 as a walkable
    // way across. That is why the highest z reached must exceed 15.
    mesh->Build({.regions = {Rect(0, 0, 20, 20), Rect(8, 0, 12, 15, kPastureArea)}});
    NavMeshAgent& agent = Spawn({4, 0, 4});
    agent.areaMask = kWalkable;
    ASSERT_TRUE(agent.SetDestination({16, 0, 4}));
    float highest = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_TRUE(mesh->IsOnMask(agent.nextPosition(), kWalkable));
        highest = std::max(highest, agent.nextPosition().z);
        return !agent.hasPath();
    }));
    EXPECT_GT(highest, 15.0f);
    EXPECT_NEAR(FlatDistance(agent.nextPosition(), {16, 0, 4}), 0.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, ASetVelocityMovesWithoutAPathAndSlidesAlongTheBorderOfItsMask)
{
    mesh->Build({.regions = {Rect(0, 0, 20, 20), Rect(5, 5, 10, 10, kPastureArea)}});
    NavMeshAgent& agent = Spawn({7, 0, 6});
    agent.areaMask = kPasture;
    agent.SetVelocity({3, 0, 1});
    EXPECT_EQ(agent.velocity(), Vector3(3, 0, 1));
    app.Frame(kFrame);
    // A velocity set by hand acts in full from the first frame, with no ramp from the
    // acceleration: 3 / 60 = 0.05 m.
    EXPECT_NEAR(agent.nextPosition().x, 7.0f + 3.0f * kFrame, 1e-4f);
    EXPECT_NEAR(agent.velocity().x, 3.0f, 1e-3f);

    // Held from frame to frame without being set again; it runs into the east side and slides north.
    ASSERT_TRUE(RunUntil([&] {
        // The east side is 3 m away, so x 9.9 is reached after about 0.97 s, within the 2 s
        // allowed. The mask is checked on the way there as well.
        EXPECT_TRUE(mesh->IsOnMask(agent.nextPosition(), kPasture));
        return agent.nextPosition().x > 9.9f;
    }, 2.0));
    const float zAtWall = agent.nextPosition().z;
    Run(0.5);
    EXPECT_TRUE(mesh->IsOnMask(agent.nextPosition(), kPasture));
    // Half a second at the remaining 1 m/s north is 0.5 m; the bound of 0.4 leaves room for the
    // frames around the contact.
    EXPECT_GT(agent.nextPosition().z, zAtWall + 0.4f);
    EXPECT_NEAR(agent.velocity().x, 0.0f, 1e-3f) << "the blocked part is gone";
    EXPECT_NEAR(agent.velocity().z, 1.0f, 1e-3f);

    // Into the corner: it stops there, inside.
    Run(5.0);
    EXPECT_TRUE(mesh->IsOnMask(agent.nextPosition(), kPasture));
    EXPECT_NEAR(agent.nextPosition().x, 10.0f, 0.01f);
    EXPECT_NEAR(agent.nextPosition().z, 10.0f, 0.01f);
    EXPECT_EQ(agent.velocity(), Vector3::zero());

    // Stopping drops the velocity; a destination replaces it.
    agent.SetVelocity({-3, 0, 0});
    agent.isStopped = true;
    Run(0.5);
    // Had the new velocity acted, half a second at -3 m/s would have taken the agent to about x
    // 8.5.
    EXPECT_NEAR(agent.nextPosition().x, 10.0f, 0.01f);
    agent.isStopped = false;
    Run(0.5);
    EXPECT_NEAR(agent.nextPosition().x, 10.0f, 0.01f) << "the old velocity does not come back";
}

TEST_F(NavMeshAgentTest, WithoutAutoTraverseItWaitsAtTheLinkUntilTold)
{
    BuildBanks();
    NavMeshAgent& agent = Spawn({5, 0, 5});
    agent.areaMask = kWalkable | kJump;
    agent.autoTraverseOffMeshLink = false;
    ASSERT_TRUE(agent.SetDestination({18, 1, 5}));
    ASSERT_TRUE(RunUntil([&] { return agent.isOnOffMeshLink(); }));
    const OffMeshLinkData& data = agent.currentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_EQ(data.linkIndex, 0);
    EXPECT_EQ(data.link, &mesh->links()[0]);
    EXPECT_NEAR(data.startPos.x, 9.8f, 1e-3f);
    EXPECT_NEAR(data.endPos.x, 13.2f, 1e-3f);
    EXPECT_FLOAT_EQ(data.endPos.y, 1.0f);
    EXPECT_TRUE(agent.hasPath());
    // What remains is the link itself plus the walk beyond it, and the link is measured with its
    // rise: sqrt(3.4² + 1²) + 4.8, about 8.34 m.
    EXPECT_NEAR(agent.remainingDistance(), Vector3::Distance(data.startPos, data.endPos) + (18.0f - 13.2f), 1e-3f);

    const Vector3 waiting = agent.transform().position();
    EXPECT_NEAR(FlatDistance(waiting, data.startPos), 0.0f, 1e-4f);
    agent.SetDestination({18, 1, 5});  // asked again every step by a walking behaviour
    Run(1.0);
    EXPECT_TRUE(agent.isOnOffMeshLink());
    // Compared exactly: repeating the same destination must neither take the agent off the link
    // nor let it creep forward.
    EXPECT_EQ(agent.transform().position(), waiting);
    EXPECT_EQ(agent.velocity(), Vector3::zero());

    // A new destination while waiting keeps it on the link; the way on is planned from the far end.
    ASSERT_TRUE(agent.SetDestination({18, 1, 8}));
    app.Frame(kFrame);
    EXPECT_TRUE(agent.isOnOffMeshLink());
    EXPECT_EQ(agent.transform().position(), waiting);

    // Puts the agent on the far end within the call, so the checks below need no frame in between.
    agent.CompleteOffMeshLink();
    EXPECT_FALSE(agent.isOnOffMeshLink());
    EXPECT_NEAR(FlatDistance(agent.transform().position(), {13.2f, 1, 5}), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(agent.transform().position().y, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }));
    EXPECT_NEAR(FlatDistance(agent.transform().position(), {18, 1, 8}), 0.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, WithAutoTraverseItCrossesTheLinkByItself)
{
    // autoTraverseOffMeshLink is left alone here, so the test also pins down that it is on by
    // default.
    BuildBanks();
    NavMeshAgent& agent = Spawn({5, 0, 5});
    agent.areaMask = kWalkable | kJump;
    ASSERT_TRUE(agent.SetDestination({18, 1, 5}));
    bool wasOnLink = false;
    float lowest = 1.0f;
    ASSERT_TRUE(RunUntil([&] {
        wasOnLink = wasOnLink || agent.isOnOffMeshLink();
        const Vector3 p = agent.transform().position();
        // Only positions over the gap count, since the west bank itself lies at height 0. On a
        // straight line between the link ends the height at x 10 is already 0.2 / 3.4, about 0.06
        // m.
        if (p.x > 10.0f && p.x < 13.0f) lowest = std::min(lowest, p.y);
        return !agent.hasPath();
    }));
    EXPECT_TRUE(wasOnLink);
    EXPECT_GT(lowest, 0.0f) << "crossing rises from bank to bank";
    EXPECT_NEAR(FlatDistance(agent.transform().position(), {18, 1, 5}), 0.0f, 1e-3f);

    // Without the jump area in its mask it only gets to the edge.
    agent.areaMask = kWalkable;
    // A destination that can't be reached is still accepted: the call succeeds and only the path
    // status tells that the way ends short.
    ASSERT_TRUE(agent.SetDestination({5, 0, 5}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Partial);
}

TEST_F(NavMeshAgentTest, WarpPlacesAtOnceAndEndsALinkLikeALandingJump)
{
    BuildBanks();
    NavMeshAgent& agent = Spawn({5, 0, 5});
    agent.areaMask = kWalkable | kJump;
    agent.autoTraverseOffMeshLink = false;
    ASSERT_TRUE(agent.SetDestination({18, 1, 5}));
    ASSERT_TRUE(RunUntil([&] { return agent.isOnOffMeshLink(); }));

    // The jump: the agent neither moves nor turns the object, something else carries it over.
    agent.isStopped = true;
    agent.updatePosition = false;
    agent.updateRotation = false;
    // Taken as a copy, because the warp below ends the link while the landing point is still
    // needed for the checks after it.
    const Vector3 landing = agent.currentOffMeshLinkData().endPos;
    agent.transform().SetPosition({landing.x, 2.5f, landing.z});
    Run(0.2);
    EXPECT_EQ(agent.transform().position().y, 2.5f) << "the agent leaves the object alone";
    agent.transform().SetPosition(landing);
    agent.isStopped = false;
    agent.updatePosition = true;
    agent.updateRotation = true;
    // Order matters: the object is already on the landing spot when Warp reads its position. The
    // path is dropped along with the link, so the walk on needs a new SetDestination.
    ASSERT_TRUE(agent.Warp(agent.transform().position()));
    EXPECT_FALSE(agent.isOnOffMeshLink());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(FlatDistance(agent.nextPosition(), landing), 0.0f, 1e-4f);
    ASSERT_TRUE(agent.SetDestination({18, 1, 8}));
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }));
    EXPECT_NEAR(FlatDistance(agent.transform().position(), {18, 1, 8}), 0.0f, 1e-3f);

    // Warp moves the object at once; far from any ground it fails and changes nothing.
    ASSERT_TRUE(agent.Warp({3, 0, 3}));
    EXPECT_EQ(agent.transform().position(), Vector3(3, 0, 3));
    // The nearest ground is the corner of the east bank at (23, 10), some 48 m away.
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
    EXPECT_EQ(agent.transform().position(), Vector3(3, 0, 3));
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, FollowsItsObjectWhenSomethingElseMovesIt)
{
    mesh->Build({.regions = {Rect(0, 0, 30, 30)}});
    NavMeshAgent& agent = Spawn({2, 0, 2});
    ASSERT_TRUE(agent.SetDestination({20, 0, 2}));
    Run(0.5);
    agent.transform().SetPosition({10, 0, 20});
    app.Frame(kFrame);
    // The agent takes over the object's new place at the next step and may already walk on from
    // it; one frame at 3 m/s is 0.05 m, within the tolerance. The destination survives the move.
    EXPECT_NEAR(FlatDistance(agent.nextPosition(), {10, 0, 20}), 0.0f, 0.1f);
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }));
    EXPECT_NEAR(FlatDistance(agent.transform().position(), {20, 0, 2}), 0.0f, 1e-3f);

    // The object stands baseOffset above the ground the agent walks on.
    agent.baseOffset = 0.5f;
    ASSERT_TRUE(agent.SetDestination({20, 0, 1}));
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }));
    // The destination lies at height 0, the object ends at 0.5, and nextPosition() carries the
    // offset too.
    EXPECT_EQ(agent.transform().position(), Vector3(20, 0.5f, 1));
    EXPECT_EQ(agent.nextPosition(), Vector3(20, 0.5f, 1));
    ASSERT_TRUE(agent.SetDestination({20, 0, 2}));
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }));
    EXPECT_EQ(agent.transform().position(), Vector3(20, 0.5f, 2)) << "its own offset is not a move from outside";

    // With updatePosition off the agent walks on its own; the object stays.
    agent.updatePosition = false;
    ASSERT_TRUE(agent.SetDestination({20, 0, 10}));
    Run(1.0);
    EXPECT_EQ(agent.transform().position(), Vector3(20, 0.5f, 2));
    // One second from rest covers 0.56 m while speeding up and 1.88 m at full speed, so the agent
    // gets to about z 4.4 while its object stays at z 2.
    EXPECT_GT(agent.nextPosition().z, 3.0f);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsMovementAtItsAngularSpeed)
{
    mesh->Build({.regions = {Rect(0, 0, 30, 30)}});
    NavMeshAgent& agent = Spawn({2, 0, 2});
    agent.angularSpeed = 90.0f;  // facing +z, walking toward +x: a quarter turn in one second
    ASSERT_TRUE(agent.SetDestination({25, 0, 2}));
    app.Frame(0.1);
    // A single frame of 0.1 s at 90 degrees per second turns 9 degrees.
    EXPECT_NEAR(agent.transform().eulerAngles().y, 9.0f, 0.01f);
    Run(1.0);
    // By now 1.1 s have passed, enough for 99 degrees, so this checks that the turn ends on the
    // walking direction without overshooting.
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 0.01f);

    agent.updateRotation = false;
    // The new way leads diagonally off +x, so an agent that still turned its object would change
    // the angle.
    ASSERT_TRUE(agent.SetDestination({25, 0, 25}));
    Run(1.0);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, StoppingKeepsThePathAndResumingFinishesIt)
{
    mesh->Build({.regions = {Rect(0, 0, 30, 10)}});
    NavMeshAgent& agent = Spawn({2, 0, 5});
    ASSERT_TRUE(agent.SetDestination({20, 0, 5}));
    Run(1.0);
    agent.isStopped = true;
    // Lets the stop take effect before the position and distance to hold are recorded.
    app.Frame(kFrame);
    const Vector3 held = agent.transform().position();
    const float remaining = agent.remainingDistance();
    Run(1.0);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), remaining);
    agent.isStopped = false;
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }));
    EXPECT_NEAR(agent.transform().position().x, 20.0f, 1e-3f);

    ASSERT_TRUE(agent.SetDestination({2, 0, 5}));
    Run(0.5);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    const Vector3 dropped = agent.transform().position();
    Run(0.5);
    // No frame runs between ResetPath and the recorded position, so exact equality means the agent
    // does not coast to a halt: it stands still at once.
    EXPECT_EQ(agent.transform().position(), dropped);
}

TEST_F(NavMeshAgentTest, AMaskChangedUnderTheAgentTakesItBackOntoTheMaskFirst)
{
    mesh->Build({.regions = {Rect(0, 0, 20, 20), Rect(5, 5, 10, 10, kPastureArea)}});
    NavMeshAgent& agent = Spawn({9, 0, 7});  // in the pasture
    agent.areaMask = kWalkable;
    ASSERT_TRUE(agent.SetDestination({15, 0, 7}));
    // From (9, 7) the pasture's east side at x 10 is the closest border, 1 m away against 2 m to
    // the south.
    EXPECT_NEAR(agent.path().corners[0].x, 10.0f, 0.01f) << "the path starts on the mask";
    bool leftPasture = false;
    ASSERT_TRUE(RunUntil([&] {
        if (leftPasture) {
            EXPECT_TRUE(mesh->IsOnMask(agent.nextPosition(), kWalkable));
        }
        // Updated after the check above, so the frame that first reaches walkable ground only arms
        // it. From the next frame on the agent may not step back into the pasture.
        leftPasture = leftPasture || mesh->IsOnMask(agent.nextPosition(), kWalkable);
        return !agent.hasPath();
    }));
    EXPECT_NEAR(agent.nextPosition().x, 15.0f, 1e-3f);

    // Steering by hand from inside the pasture: back onto the mask (within 2 m) at once.
    agent.areaMask = NavMesh::kAllAreas;
    ASSERT_TRUE(agent.Warp({9, 0, 7}));
    agent.areaMask = kWalkable;
    agent.SetVelocity({0, 0, 1});
    app.Frame(kFrame);
    EXPECT_TRUE(mesh->IsOnMask(agent.nextPosition(), kWalkable));
    // The velocity points along z only, so the step in x from 9 to 10 can come only from being put
    // back on the mask.
    EXPECT_NEAR(agent.nextPosition().x, 10.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, ARebuiltMeshIsWalkedOnAtTheNextStep)
{
    mesh->Build({.regions = {Rect(0, 0, 30, 10)}});
    NavMeshAgent& agent = Spawn({2, 0, 5});
    ASSERT_TRUE(agent.SetDestination({28, 0, 5}));
    Run(1.0);
    // A fence goes up across the way, with a gap in the north.
    mesh->Build({.regions = {Rect(0, 0, 30, 10), Rect(14, 0, 15, 8, NavMesh::kNotWalkableArea)}});
    bool wentRound = false;
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_TRUE(mesh->IsOnMask(agent.nextPosition(), NavMesh::kAllAreas));
        wentRound = wentRound || agent.nextPosition().z > 8.0f;
        return !agent.hasPath();
    }));
    EXPECT_TRUE(wentRound);
    EXPECT_NEAR(agent.nextPosition().x, 28.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, AgentsRegisterWhileEnabledAndStandOnAMeshBuiltLater)
{
    NavMeshAgent& agent = Spawn({4, 0, 4});
    // Registration does not depend on ground: the agent counts as soon as it is added, while
    // isOnNavMesh() stays false and destinations are refused.
    EXPECT_EQ(mesh->agentCount(), 1u);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({8, 0, 8}));
    mesh->Build({.regions = {Rect(0, 0, 10, 10)}});
    // No frame runs after the build, so SetDestination itself has to find the ground under the
    // agent.
    EXPECT_TRUE(agent.SetDestination({8, 0, 8}));
    EXPECT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }));

    agent.gameObject().SetActive(false);
    // Switching the object off and on changes the count within the call, and the agent is back on
    // the mesh without a frame being run.
    EXPECT_EQ(mesh->agentCount(), 0u);
    agent.gameObject().SetActive(true);
    EXPECT_EQ(mesh->agentCount(), 1u);
    EXPECT_TRUE(agent.isOnNavMesh());
}

}  // namespace
