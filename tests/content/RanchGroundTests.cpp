// The ranch ground: the floor kind under a point is what the movement and camera rely on.
#include <gtest/gtest.h>

#include <memory>

#include "content/RanchContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "engine/app/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/store/MemoryStore.h"

// Loads the ranch scene into an application over an empty store, advances it by one frame, then
// casts a ray down at each of five points to see which floor layer answers, if any. Two points lie
// off the floors, so the check covers where the ground ends as well as where it is.
TEST(RanchGroundTest, EachPlaceStandsOnItsFloorLayer)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    const RanchContent content = LoadRanchContent(app);
    app.LoadScene(content.ranchScene);
    app.Frame(0.02);  // one physics step places the shapes

    auto& physics = app.activeScene().GetService<engine::PhysicsWorld>();
    // The mask keeps the ray to the two floor layers, so a collider on another layer cannot answer
    // for the ground.
    const auto floors = engine::LayerMask::GetMask({RanchLayers::MarketFloor, RanchLayers::WildHuntFloor});
    struct Case {
        const char* where;
        engine::Vector3 point;
        int layer;  // -1: no floor below
    };
    const Case cases[] = {
        {"player start", RanchLayout::PlayerStart(), RanchLayers::MarketFloor},
        {"wild-hunt centre", RanchLayout::WildCentre(), RanchLayers::WildHuntFloor},
        {"on the path", {-27, 0, 0}, RanchLayers::WildHuntFloor},
        {"beside the path", {-27, 0, 15}, -1},
        {"far away", {200, 0, 200}, -1},
    };
    for (const Case& c : cases) {
        engine::RaycastHit hit;
        // The ray starts one unit above the point and is three long: at height 0 it runs from 1
        // down to -2.
        const bool grounded =
            physics.Raycast(c.point + engine::Vector3(0, 1, 0), engine::Vector3::down(), 3.0f, floors, hit);
        if (c.layer < 0) {
            EXPECT_FALSE(grounded) << c.where;
        } else {
            // A miss ends the whole test here, because the next lines read the collider from the
            // hit.
            ASSERT_TRUE(grounded) << c.where;
            EXPECT_EQ(hit.collider->gameObject().layer(), c.layer) << c.where;
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << c.where;  // floors' tops are at ground level
        }
    }
}
