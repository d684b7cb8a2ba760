// Ray casts and sphere overlaps against each shape, with layer masks and the trigger flag.
#include <cmath>
#include <limits>

#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physicstest;

namespace {

// Box and trigger zone both sit on layer 8, so in this fixture only the trigger flag can tell
// those two apart. The ball and the pill have a layer each, which lets a mask pick one kind of
// shape.
constexpr int kGround = 8;
constexpr int kBall = 9;
constexpr int kPill = 10;
constexpr float kInf = std::numeric_limits<float>::infinity();

// A box, a sphere and a capsule in a row ten metres ahead, and a trigger box behind the box.
struct PhysicsRayTest : PhysicsTest {
    // Sizes are full lengths, so the box spans z 9 to 11 and the zone 19 to 21. The pill's height
    // of 3 includes its caps: with radius 0.5 its tips are at y 1.5 and -1.5, and the cap centres
    // at y 1 and -1.
    void SetUp() override
    {
        // The base set-up loads the scene, and the shape helpers need an active scene to create
        // objects in.
        PhysicsTest::SetUp();
        Box("box", {0, 0, 10}, {2, 2, 2}, kGround);
        Ball("ball", {10, 0, 10}, 1.0f, kBall);
        Pill("pill", {-10, 0, 10}, 0.5f, 3.0f, kPill);
        Box("zone", {0, 0, 20}, {2, 2, 2}, kGround, true);
        // The shapes get their final fields after they are added, so one step places them before a
        // ray is cast.
        Step();
    }
};

struct RayCase {
    const char* what;
    Vector3 origin;
    // Need not have unit length. A zero vector is allowed and has to give a miss.
    Vector3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
    // Metres along the normalised direction, not multiples of the given vector. Not looked at when
    // a miss is expected, and neither is the normal.
    float distance;
    Vector3 normal;
};

TEST_F(PhysicsRayTest, RayCastsHitTheNearestShapeInTheMask)
{
    const LayerMask all = LayerMask::Everything();
    const QueryTriggers collide = QueryTriggers::Collide;
    const QueryTriggers ignore = QueryTriggers::Ignore;
    // The off-centre rows come from the circle equation. The ball's ray passes 0.6 from the centre
    // of a unit sphere, so it hits sqrt(1 - 0.36) = 0.8 before the centre, at 9.2. The pill's ray
    // is 0.3 off a 0.5 cap: sqrt(0.25 - 0.09) = 0.4 above the cap centre at y 1, so it travels 10
    // - 1.4 = 8.6. The reach is inclusive: 9.0 hits the box, 8.99 does not. A shape around the
    // origin is skipped, but a start exactly on a face counts as a hit at distance 0.
    const RayCase cases[] = {
        {"box front face", {0, 0, 0}, {0, 0, 1}, kInf, all, collide, "box", 9.0f, {0, 0, -1}},
        {"box top face, unnormalised direction", {0, 10, 10}, {0, -5, 0}, kInf, all, collide, "box", 9.0f, {0, 1, 0}},
        {"box side face", {5, 0, 10}, {-1, 0, 0}, kInf, all, collide, "box", 4.0f, {1, 0, 0}},
        {"box outside the mask", {0, 0, 0}, {0, 0, 1}, kInf, LayerMask::Layer(kBall), collide, nullptr, 0, {}},
        {"box mask by number", {0, 0, 0}, {0, 0, 1}, kInf, LayerMask::GetMask({kBall, kGround}), collide, "box", 9.0f,
         {0, 0, -1}},
        {"box just out of reach", {0, 0, 0}, {0, 0, 1}, 8.99f, all, collide, nullptr, 0, {}},
        {"box exactly in reach", {0, 0, 0}, {0, 0, 1}, 9.0f, all, collide, "box", 9.0f, {0, 0, -1}},
        {"ball head on", {10, 0, 0}, {0, 0, 1}, kInf, all, collide, "ball", 9.0f, {0, 0, -1}},
        {"ball off centre", {10.6f, 0, 0}, {0, 0, 1}, kInf, all, collide, "ball", 9.2f, {0.6f, 0, -0.8f}},
        {"ball passed beside", {11.01f, 0, 0}, {0, 0, 1}, kInf, all, collide, nullptr, 0, {}},
        {"ball outside the mask", {10, 0, 0}, {0, 0, 1}, kInf, LayerMask::Layer(kPill), collide, nullptr, 0, {}},
        {"pill side", {-10, 0, 0}, {0, 0, 1}, kInf, all, collide, "pill", 9.5f, {0, 0, -1}},
        {"pill top cap", {-10, 10, 10}, {0, -1, 0}, kInf, all, collide, "pill", 8.5f, {0, 1, 0}},
        {"pill cap off centre", {-9.7f, 10, 10}, {0, -1, 0}, kInf, all, collide, "pill", 8.6f, {0.6f, 0.8f, 0}},
        {"pill bottom cap", {-10, -10, 10}, {0, 1, 0}, kInf, all, collide, "pill", 8.5f, {0, -1, 0}},
        {"pill outside the mask", {-10, 0, 0}, {0, 0, 1}, kInf, LayerMask::Layer(kGround), collide, nullptr, 0, {}},
        {"trigger is hit by default", {0, 0, 15}, {0, 0, 1}, kInf, all, collide, "zone", 4.0f, {0, 0, -1}},
        {"trigger ignored on request", {0, 0, 15}, {0, 0, 1}, kInf, all, ignore, nullptr, 0, {}},
        {"ignored trigger lets the box through", {0, 0, 30}, {0, 0, -1}, kInf, all, ignore, "box", 19.0f, {0, 0, 1}},
        {"origin inside the box skips it", {0, 0, 10}, {0, 0, 1}, kInf, all, collide, "zone", 9.0f, {0, 0, -1}},
        {"origin inside the ball skips it", {10, 0, 10}, {0, 0, 1}, kInf, all, collide, nullptr, 0, {}},
        {"origin inside the pill skips it", {-10, 1.2f, 10}, {0, 1, 0}, kInf, all, collide, nullptr, 0, {}},
        {"origin on the face, heading in", {0, 0, 9}, {0, 0, 1}, kInf, all, collide, "box", 0.0f, {0, 0, -1}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, kInf, all, collide, nullptr, 0, {}},
        {"negative length", {0, 0, 0}, {0, 0, 1}, -1.0f, all, collide, nullptr, 0, {}},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, kInf, all, collide, nullptr, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = world().Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.triggers);
        // The overload without a hit result must give the same answer for the same arguments,
        // whether that is a hit or a miss.
        EXPECT_EQ(got, world().Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers));
        if (!c.expected) {
            EXPECT_FALSE(got);
            continue;
        }
        // An assert, not an expect: the lines below follow hit.collider, which is only checked to
        // be usable after a reported hit. A failure here ends the whole test, so later rows do not
        // run.
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_TRUE(Near(hit.normal, c.normal));
        // Normalising matters for the row with direction (0, -5, 0): nine metres down from y 10 is
        // y 1, while the raw vector would give y -35.
        EXPECT_TRUE(Near(hit.point, c.origin + c.direction.Normalized() * c.distance));
    }
}

TEST_F(PhysicsRayTest, RaycastAllListsEveryHitNearestFirst)
{
    std::vector<RaycastHit> hits;
    // Coming from z 30 the ray meets the far sides first: the zone at z 21 after 9 m, then the box
    // at z 11 after 19 m.
    EXPECT_EQ(world().RaycastAll({0, 0, 30}, {0, 0, -1}, kInf, LayerMask::Everything(), hits), 2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "zone");
    EXPECT_NEAR(hits[0].distance, 9.0f, 1e-4f);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "box");
    EXPECT_NEAR(hits[1].distance, 19.0f, 1e-4f);

    // Ten metres reach z 20, which is past the zone's face but short of the box.
    EXPECT_EQ(world().RaycastAll({0, 0, 30}, {0, 0, -1}, 10.0f, LayerMask::Everything(), hits), 1);
    // The same vector is passed again. Finding the box at index 0 afterwards shows that old
    // results are replaced, not appended to.
    EXPECT_EQ(world().RaycastAll({0, 0, 30}, {0, 0, -1}, kInf, LayerMask::Everything(), hits, QueryTriggers::Ignore), 1);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "box");
}

TEST_F(PhysicsTest, BoxTurnsAndScalesWithItsTransform)
{
    BoxCollider& turned = Box("turned", {0, 0, 0}, {2, 2, 2});
    turned.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    // Scale 4 turns the 1 m width into 4 m and moves the centre from x 20 to 21, so the faces lie
    // at x 19 and 23.
    BoxCollider& stretched = Box("stretched", {20, 0, 0}, {1, 1, 1});
    stretched.transform().SetLocalScale({4, 1, 1});
    stretched.center = {0.25f, 0, 0};  // object space: 1 m along world x after the scale
    // A child box takes its parent's turn and scale.
    GameObject& parent = Object("parent", {40, 0, 0});
    // A quarter turn about z lays the parent's x axis, the one scaled by 3, along world y. The
    // child is therefore 3 m tall and 1 m wide: its top is at y 1.5 and its left side at x 39.5.
    parent.transform().SetRotation(Quaternion::Euler(0, 0, 90));
    parent.transform().SetLocalScale({3, 1, 1});
    GameObject& child = scene().CreateObject("child", &parent.transform());
    child.AddComponent<BoxCollider>();
    Step();

    // Seen from above, the turned box is a diamond with corners sqrt(2) = 1.414214 from its
    // centre. At x -0.5 its surface lies at z -(1.414214 - 0.5) = -0.914214, which gives the first
    // distance.
    struct Case {
        const char* what;
        Vector3 origin, direction;
        const char* expected;
        float distance;
        Vector3 normal;
    } cases[] = {
        {"turned box: diamond face", {-0.5f, 0, -10}, {0, 0, 1}, "turned", 10.0f - 0.914214f, {-0.707107f, 0, -0.707107f}},
        {"turned box: corner reaches sqrt 2", {-10, 0, 0}, {1, 0, 0}, "turned", 10.0f - 1.414214f, {}},
        {"stretched box: far face", {30, 0, 0}, {-1, 0, 0}, "stretched", 30.0f - 23.0f, {1, 0, 0}},
        {"stretched box: near face", {10, 0, 0}, {1, 0, 0}, "stretched", 9.0f, {-1, 0, 0}},
        {"child box: stretched upward", {40, 10, 0}, {0, -1, 0}, "child", 8.5f, {0, 1, 0}},
        {"child box: thin sideways", {30, 0, 0}, {1, 0, 0}, "child", 9.5f, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(world().Raycast(c.origin, c.direction, 100.0f, LayerMask::Everything(), hit));
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // A zero normal marks the row that hits a corner edge, where two faces meet and neither
        // normal is the one right answer.
        if (c.normal != Vector3::zero()) {
            EXPECT_TRUE(Near(hit.normal, c.normal));
        }
    }
}

TEST_F(PhysicsTest, SphereAndCapsuleScaleStaysRound)
{
    // The radius becomes 0.5 * 3 = 1.5 in all directions, so the ray along z stops at 10 - 1.5 =
    // 8.5. Using the z scale alone would make the radius 1 and the distance 9.
    SphereCollider& ball = Ball("ball", {0, 0, 0}, 0.5f);
    ball.transform().SetLocalScale({1, 3, -2});  // largest axis: 3
    // The height follows the scale of the capsule's own axis, 2 * 3 = 6, and the radius the larger
    // of the other two, 0.5 * 2 = 1. The rays along x and y then travel 10 - 3 = 7 and 10 - 1 = 9.
    CapsuleCollider& pill = Pill("pill", {0, 0, 20}, 0.5f, 2.0f);
    pill.direction = CapsuleCollider::Axis::X;
    pill.transform().SetLocalScale({3, 2, 1});  // 6 m tip to tip along x, radius 1
    Step();
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({0, 0, -10}, {0, 0, 1}, kInf, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    ASSERT_TRUE(world().Raycast({10, 0, 20}, {-1, 0, 0}, kInf, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    ASSERT_TRUE(world().Raycast({0, 10, 20}, {0, -1, 0}, kInf, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_EQ(ball.bounds().extents(), Vector3(1.5f, 1.5f, 1.5f));
}

TEST_F(PhysicsTest, GroundProbeFromAboveFindsTheFloorOfItsMask)
{
    // The floor check under a character: a downward ray of unlimited length against one floor
    // mask at a time; the character's own capsule (another layer) is never in the way.
    Box("market", {0, -0.5f, 0}, {50, 1, 50}, 8);
    // Each floor is 50 m wide and has its top at y 0. The market covers x -25 to 25 and the wild x
    // 75 to 125, which leaves a gap between them.
    Box("wild", {100, -0.5f, 0}, {50, 1, 50}, 9);
    // The capsule reaches from y 0 to 2, right where the first ray starts. Layer 3 is in none of
    // the masks below, so it cannot be the answer.
    Pill("hunter", {0, 1, 0}, 0.4f, 2.0f, 3).gameObject().SetTag("Player");
    Step();
    const Vector3 down = -Vector3::up();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(scene(), {0, 2, 0}, down, kInf, LayerMask::Layer(8), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "market");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(scene(), {0, 2, 0}, down, kInf, LayerMask::Layer(9)));
    EXPECT_TRUE(Physics::Raycast(scene(), {100, 500, 0}, down, kInf, LayerMask::Layer(9)));
    // x 60 lies in the gap between the floors, so even both masks together find nothing.
    EXPECT_FALSE(Physics::Raycast(scene(), {60, 2, 0}, down, kInf, LayerMask::GetMask({8, 9})));
}

TEST_F(PhysicsTest, OverlapSphereAnswersInEnableOrderNotDistance)
{
    // Nearest distances from the origin are far 3.5, near 0.5, middle 2 and zone 1.5, all within
    // the radius of 4. Sorting by distance would give a different list from the one expected
    // below.
    Ball("far", {4, 0, 0}, 0.5f, 1);
    Box("near", {1, 0, 0}, {1, 1, 1}, 1);
    Pill("middle", {0, 0, 2.5f}, 0.5f, 2.0f, 1);
    Ball("other layer", {0, 0, 0}, 0.5f, 2);
    BoxCollider& zone = Box("zone", {0, 0, -2}, {1, 1, 1}, 1, true);
    Ball("outside", {0, 0, 9}, 0.5f, 1);
    Step();
    auto names = [&](QueryTriggers triggers) {
        std::vector<Collider*> found;
        world().OverlapSphere({0, 0, 0}, 4.0f, LayerMask::Layer(1), found, triggers);
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name());
        return out;
    };
    using V = std::vector<std::string>;
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(names(QueryTriggers::Collide), (V{"far", "near", "middle", "zone"}));
    EXPECT_EQ(names(QueryTriggers::Ignore), (V{"far", "near", "middle"}));

    // Re-enabling keeps a shape's place; a new shape comes last wherever it stands.
    zone.gameObject().SetActive(false);
    // Near is switched back on before far, the reverse of their creation, so an order based on the
    // latest enabling would show up as near, far. No step follows: switching on and off and adding
    // a shape must all count at once. The zone stays off and drops out of the list.
    scene().Find("far")->SetActive(false);
    Ball("new", {0, 0, 0}, 0.5f, 1);
    scene().Find("near")->SetActive(false);
    for (const char* name : {"near", "far"})
        for (Transform* root : scene().roots())
            if (root->gameObject().name() == name) root->gameObject().SetActive(true);
    EXPECT_EQ(names(QueryTriggers::Collide), (V{"far", "near", "middle", "new"}));
}

TEST_F(PhysicsTest, OverlapSphereUsesTheShapesNotTheirBounds)
{
    // Distances from the origin: shape / bounding box.
    BoxCollider& turned = Box("turned box", {2.2f, 2.2f, 0}, {2, 2, 2});  // 2.11 / 1.11
    turned.transform().SetRotation(Quaternion::Euler(0, 0, 45));
    Box("corner box", {2.2f, 0, 2.2f}, {2, 2, 2});                          // 1.70 / 1.70
    CapsuleCollider& slanted = Pill("slanted pill", {0, -2.5f, -2.5f}, 0.5f, 4.0f);  // 3.04 / 1.33
    slanted.transform().SetRotation(Quaternion::Euler(-45, 0, 0));
    Ball("touching ball", {0, 0, -6}, 1.0f);                                // 5 / 5
    Step();
    // At 1.5 the bounding boxes of the turned box (1.11) and the slanted pill (1.33) are in reach
    // but their shapes are not, so the list must be empty. At 2.2 the turned box comes first
    // although the corner box is nearer, as results follow creation order. The last radius equals
    // the ball's distance exactly: touching counts.
    struct Case {
        float radius;
        std::vector<std::string> expected;
    } cases[] = {
        {1.5f, {}},
        {1.8f, {"corner box"}},
        {2.2f, {"turned box", "corner box"}},
        {5.0f, {"turned box", "corner box", "slanted pill", "touching ball"}},
    };
    std::vector<Collider*> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        world().OverlapSphere({0, 0, 0}, c.radius, LayerMask::Everything(), found);
        std::vector<std::string> names;
        for (Collider* f : found) names.push_back(f->gameObject().name());
        EXPECT_EQ(names, c.expected);
        // The yes-or-no query must agree with the list for the same sphere.
        EXPECT_EQ(world().CheckSphere({0, 0, 0}, c.radius), !c.expected.empty());
    }
    EXPECT_TRUE(world().CheckSphere({0, 0, -10}, 3.0f));  // touches the ball
    EXPECT_FALSE(world().CheckSphere({0, 0, -10}, 2.99f));
    EXPECT_FALSE(world().CheckSphere({0, 0, -10}, 3.0f, LayerMask::Layer(4)));
}

TEST_F(PhysicsTest, MovedShapesAreFoundWhereTheLastStepPlacedThem)
{
    SphereCollider& walker = Ball("walker", {0, 0, 0}, 0.5f);
    SphereCollider& rock = Ball("rock", {10, 0, 0}, 0.5f);
    // Static shapes are left out when a step picks up moved transforms. Both balls are moved alike
    // below, so the flag alone explains the different results.
    rock.isStatic = true;
    Step();
    walker.transform().SetPosition({0, 0, 50});
    rock.transform().SetPosition({10, 0, 50});
    EXPECT_TRUE(world().CheckSphere({0, 0, 0}, 0.1f)) << "queries before the step see the old place";
    Step();
    EXPECT_FALSE(world().CheckSphere({0, 0, 0}, 0.1f));
    EXPECT_TRUE(world().CheckSphere({0, 0, 50}, 0.1f));
    EXPECT_TRUE(world().CheckSphere({10, 0, 0}, 0.1f)) << "a static shape stays where it was placed";
    // An explicit sync places static shapes again too, without waiting for a step.
    world().SyncTransforms();
    EXPECT_FALSE(world().CheckSphere({10, 0, 0}, 0.1f));
    EXPECT_TRUE(world().CheckSphere({10, 0, 50}, 0.1f));

    // A static shape whose fields are set just after AddComponent is placed right at the next step.
    SphereCollider& late = Ball("late", {-10, 0, 0}, 0.5f);
    late.isStatic = true;
    late.radius = 3.0f;
    Step();
    // A sphere of radius 0 tests a single point. At 2.9 m from the centre it is inside only if the
    // later radius of 3 was used, not the 0.5 given at creation.
    EXPECT_TRUE(world().CheckSphere({-10, 2.9f, 0}, 0.0f));
}

TEST_F(PhysicsTest, DisabledShapesAndInactiveObjectsAreNotFound)
{
    BoxCollider& box = Box("box", {0, 0, 5}, {2, 2, 2});
    Step();
    // Each switch below must change the next query with no step in between.
    box.SetEnabled(false);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}));
    box.SetEnabled(true);
    EXPECT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}));
    box.gameObject().SetActive(false);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}));
    // The count covers the shapes queries can find, not those that exist: the box is still there
    // but inactive.
    EXPECT_EQ(world().colliderCount(), 0u);
}

TEST(PhysicsLayerMaskTest, NumbersNamesAndBounds)
{
    // Bits 0, 3 and 31 give 1 + 8 + 0x80000000.
    EXPECT_EQ(LayerMask::GetMask({0, 3, 31}).value, 0x80000009u);
    // Numbers outside 0 to 31 add no bit. They must be filtered before shifting, since shifting a
    // 32-bit value by -1 or 32 is undefined in C++.
    EXPECT_EQ(LayerMask::GetMask({-1, 32}).value, 0u);
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    EXPECT_TRUE(LayerMask::Everything().Contains(31));
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // Layer names are not tied to a scene or a test, so a name set here would outlive this test;
    // the final call overwrites it.
    LayerMask::SetLayerName(12, "JumpPoint");
    EXPECT_EQ(LayerMask::NameToLayer("JumpPoint"), 12);
    EXPECT_EQ(LayerMask::LayerToName(12), "JumpPoint");
    // An unknown name adds nothing and leaves the others intact: 4096 + 1.
    EXPECT_EQ(LayerMask::GetMask({"JumpPoint", "Default", "NoSuchLayer"}).value, (1u << 12) | 1u);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    LayerMask::SetLayerName(12, "");
}

}  // namespace
