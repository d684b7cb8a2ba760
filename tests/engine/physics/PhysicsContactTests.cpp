// The push-out that keeps a walking body out of fences and walls.
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physicstest;

namespace {

struct PhysicsContactTest : PhysicsTest {
    // A standing character: a capsule 2 m tall, radius 0.4, its feet at the object's origin.
    Rigidbody& Walker(const Vector3& feet, int layer = 0)
    {
        CapsuleCollider& pill = Pill("walker", feet, 0.4f, 2.0f, layer);
        pill.center = {0.0f, 1.0f, 0.0f};
        Rigidbody& body = pill.gameObject().AddComponent<Rigidbody>();
        body.useGravity = false;
        return body;
    }
};

}  // namespace

TEST_F(PhysicsContactTest, AWalkerStopsAtAWallAndStandsOnTheFloor)
{
    Box("floor", {0, -0.1f, 0}, {40, 0.2f, 40}).isStatic = true;
    Box("wall", {0, 0.6f, 5}, {10, 1.2f, 0.3f}).isStatic = true;  // its near face at z = 4.85
    Rigidbody& body = Walker({0, 0, 0});
    for (float z = 0.5f; z <= 8.0f; z += 0.5f) {  // walking into the wall, as the move state does
        body.MovePosition(body.position() + Vector3(0, 0, 0.5f));
        Step();
    }
    EXPECT_NEAR(body.position().z, 4.85f - 0.4f, 1e-3f);  // touching the wall, not through it
    EXPECT_NEAR(body.position().y, 0.0f, 1e-4f);          // the floor only touches: no push up
    EXPECT_NEAR(body.position().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsContactTest, WhatDoesNotPush)
{
    struct Case {
        const char* what;
        bool trigger;
        bool kinematic;
        bool ignoreLayers;
        float expectedZ;
    };
    const Case cases[] = {
        {"a solid box pushes the body out", false, false, false, 1.4f + 0.4f},
        {"a trigger box does not", true, false, false, 1.0f},
        {"a kinematic body is never pushed", false, true, false, 1.0f},
        {"ignored layers pass through", false, false, true, 1.0f},
    };
    constexpr int kWalls = 9;
    int round = 0;
    for (const Case& c : cases) {
        const float x = 10.0f * static_cast<float>(round++);  // each case on its own strip
        BoxCollider& box = Box("box", {x, 1, 0}, {2, 2, 2.8f}, kWalls, c.trigger);  // spans z -1.4..1.4
        box.isStatic = true;
        Rigidbody& body = Walker({x, 0, 1.0f}, 3);  // starts inside, nearer the +z face
        body.isKinematic = c.kinematic;
        world().IgnoreLayerCollision(3, kWalls, c.ignoreLayers);
        Step();
        EXPECT_NEAR(body.position().z, c.expectedZ, 1e-3f) << c.what;
        EXPECT_NEAR(body.position().x, x, 1e-3f) << c.what;
    }
    world().IgnoreLayerCollision(kWalls, 3, false);
    EXPECT_FALSE(world().GetIgnoreLayerCollision(3, kWalls));
    world().IgnoreLayerCollision(kWalls, 3);  // symmetric
    EXPECT_TRUE(world().GetIgnoreLayerCollision(3, kWalls));
}
