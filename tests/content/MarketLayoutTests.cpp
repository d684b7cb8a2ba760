// The market's ground plan as the hunter, the customers and the pasture animals meet it: who can
// walk where on the navigation mesh, where the customers stand and queue, and what lies on the
// hunter's way north.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animals/NavMeshAreas.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "content/MarketContent.h"
#include "content/RanchContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "content/WildHuntContent.h"
#include "engine/app/Application.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/cashier/CashierActionsStation.h"
#include "ranch/customer/Customer.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/pasture/PastureData.h"
#include "ranch/pasture/PastureHandler.h"
#include "ranch/pasture/PasturesHandler.h"

namespace {

using engine::Vector3;

const int kCustomers = AreaMask(NavMeshAreas::Walkable);
const int kPastureAnimals = AreaMask(NavMeshAreas::Walkable | NavMeshAreas::Pasture);  // also following ones

struct MarketLayoutTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    RanchContent content;
    engine::NavMesh* mesh = nullptr;
    std::vector<PastureHandler*> pastures;  // by index

    void SetUp() override
    {
        content = LoadRanchContent(app);
        app.LoadScene(content.ranchScene);
        app.Frame(0.02);  // one physics step places the shapes
        mesh = &app.activeScene().GetService<engine::NavMesh>();
        ASSERT_NE(PasturesHandler::Instance(), nullptr);
        pastures = PasturesHandler::Instance()->allPastures;
    }

    // Length of the complete path from a to b on mask, or -1 when there is none.
    float WalkLength(Vector3 from, Vector3 to, int mask) const
    {
        engine::NavMeshPath path;
        if (!mesh->CalculatePath(from, to, mask, path) || path.status != engine::NavMeshPathStatus::Complete) return -1;
        float length = 0;
        for (std::size_t i = 1; i < path.corners.size(); ++i) length += (path.corners[i] - path.corners[i - 1]).Magnitude();
        return length;
    }
    bool NearGround(Vector3 p, int mask) const
    {
        engine::NavMeshHit hit;
        return mesh->SamplePosition(p, 1.0f, mask, hit);
    }
    static std::string At(Vector3 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")"; }
};

TEST_F(MarketLayoutTest, EveryPastureIsReachedFromTheStartAndItsCustomersFromTheGate)
{
    ASSERT_EQ(pastures.size(), static_cast<std::size_t>(RanchLayout::kPastureCount));
    const Vector3 start = RanchLayout::PlayerStart();
    std::vector<Vector3> spawns;
    for (int i = 0; i < RanchLayout::kCustomerSpawnPointCount; ++i) spawns.push_back(RanchLayout::CustomerSpawnPoint(i));
    for (std::size_t i = 0; i < pastures.size(); ++i) {
        SCOPED_TRACE("pasture " + std::to_string(i));
        const PastureHandler& pasture = *pastures[i];
        EXPECT_EQ(pasture.myIndex, static_cast<int>(i));
        const Vector3 gate = pasture.transform().position();
        EXPECT_GT(WalkLength(start, gate, kPastureAnimals), 0.0f) << "gate " << At(gate);
        for (const engine::Transform* point : pasture.pastureCustomerStandingPoint) {
            const Vector3 p = point->position();
            EXPECT_TRUE(NearGround(p, kCustomers)) << "standing point " << At(p);
            for (const Vector3& spawn : spawns) EXPECT_GT(WalkLength(spawn, p, kCustomers), 0.0f) << At(spawn) << " to " << At(p);
            // A shopping customer faces the pasture; an animal it bought heads for the spot a
            // metre behind it and has reached it within about 1.22 m, so that spot must be ground
            // the animal can walk to from inside the pasture (else customer and animal wait forever).
            const Vector3 behind = p - (gate - p).Normalized() * 1.0f;
            EXPECT_TRUE(mesh->IsOnMask(behind, kPastureAnimals)) << "behind standing point " << At(p);
            EXPECT_GT(WalkLength(pasture.pointsHandler->allWalkablePoints.front()->position(), behind, kPastureAnimals),
                      0.0f)
                << "to behind standing point " << At(p);
        }
        // A bought animal walks out through the gate after its customer, all the way to the exit.
        for (const engine::Transform* point : pasture.pointsHandler->allWalkablePoints)
            EXPECT_GT(WalkLength(point->position(), RanchLayout::CustomerExit(), kPastureAnimals), 0.0f)
                << "walk point " << At(point->position());
    }
}

TEST_F(MarketLayoutTest, PastureInsidesHoldTheirAnimalsAndKeepCustomersOut)
{
    const std::vector<PastureLayout>& layouts = MarketPastureLayouts();
    ASSERT_EQ(layouts.size(), pastures.size());
    for (std::size_t i = 0; i < pastures.size(); ++i) {
        SCOPED_TRACE("pasture " + std::to_string(i));
        const PastureHandler& pasture = *pastures[i];
        const PastureLayout& layout = layouts[i];
        const auto& points = pasture.pointsHandler->allWalkablePoints;
        // every animal the pasture holds keeps a point of its own, with one to spare to walk to
        EXPECT_GT(points.size(), static_cast<std::size_t>(pasture.data->pastureCapacity));
        for (const engine::Transform* point : points) {
            const Vector3 p = point->position();
            EXPECT_EQ(mesh->AreaAt(p), RanchNavAreas::Pasture) << At(p);
            EXPECT_FALSE(mesh->IsOnMask(p, kCustomers)) << At(p);
            EXPECT_TRUE(p.x > layout.insideMin.x && p.x < layout.insideMax.x && p.z > layout.insideMin.y &&
                        p.z < layout.insideMax.y)
                << At(p);
        }
        // An animal gets out only through the gate: a straight walk from the middle through the
        // back fence is stopped, one out through the gate is not.
        const Vector3 middle((layout.insideMin.x + layout.insideMax.x) * 0.5f, 0.0f,
                             (layout.insideMin.y + layout.insideMax.y) * 0.5f);
        const Vector3 gate = layout.gate;
        const Vector3 behind = middle + (middle - gate) * 2.0f;    // past the back fence
        const Vector3 outside = gate + (gate - middle) * 0.5f;     // in the aisle before the gate
        engine::NavMeshHit hit;
        EXPECT_TRUE(mesh->Raycast(middle, behind, kPastureAnimals, hit)) << "back fence";
        EXPECT_FALSE(mesh->Raycast(middle, outside, kPastureAnimals, hit)) << "gate";
    }
}

TEST_F(MarketLayoutTest, CustomersAppearQueueAndLeaveOnWalkableGround)
{
    // The customers' own width sets the pay line's step.
    const Customer& customer = *content.customers.customerPrefab;
    ASSERT_NE(customer.myRendere, nullptr);
    const float width = customer.myRendere->bounds().extents().z;
    CashStackHandler& cashier = *CashStackHandler::Instance();
    struct Case {
        std::string what;
        Vector3 point;
    };
    std::vector<Case> cases = {{"exit", RanchLayout::CustomerExit()}};
    for (int i = 0; i < RanchLayout::kCustomerSpawnPointCount; ++i)
        cases.push_back({"spawn point " + std::to_string(i), RanchLayout::CustomerSpawnPoint(i)});
    for (int i = 0; i < cashier.maxCustomerCountInLine; ++i) {
        int place = 0;
        cases.push_back({"pay-line place", cashier.GetPayLinePos(width, place)});
        cases.back().what += " " + std::to_string(place);
    }
    const Vector3 firstStanding = pastures[0]->pastureCustomerStandingPoint.front()->position();
    for (const Case& c : cases) {
        EXPECT_TRUE(NearGround(c.point, kCustomers)) << c.what << " " << At(c.point);
        EXPECT_GT(WalkLength(c.point, firstStanding, kCustomers), 0.0f) << c.what << " " << At(c.point);
    }
}

TEST_F(MarketLayoutTest, TheFirstPadIsAFewStepsAwayAndTheWayNorthCrossesTheCashier)
{
    const Vector3 start = RanchLayout::PlayerStart();
    const Vector3 pad = pastures[0]->unlockerObject->transform().position();
    EXPECT_EQ(pad, RanchLayout::Pasture0Pad());
    const float toPad = WalkLength(start, pad, kPastureAnimals);
    EXPECT_GT(toPad, 0.0f);
    EXPECT_LT(toPad, 8.0f);
    // Later pastures lie no nearer than the first (its neighbour across the aisle about as near).
    for (std::size_t i = 1; i < pastures.size(); ++i)
        EXPECT_GE(WalkLength(start, pastures[i]->transform().position(), kPastureAnimals), toPad - 0.5f) << i;

    // Straight north from the start to the path: nothing in the hunter's way, over the cash
    // grid (collecting) and the cashier's mat (booking).
    auto& physics = app.activeScene().GetService<engine::PhysicsWorld>();
    const float toPath = start.x + RanchLayout::kPathStart;
    for (const float across : {-0.45f, 0.0f, 0.45f}) {
        engine::RaycastHit hit;
        EXPECT_FALSE(physics.Raycast(start + Vector3(0, 0.5f, across), RanchLayout::North(), toPath,
                                     engine::LayerMask::GetMask({RanchLayers::Obstacle}), hit,
                                     engine::QueryTriggers::Ignore))
            << across << ": " << hit.collider->gameObject().name() << " at " << At(hit.point);
    }
    const engine::Collider* mat = app.activeScene().FindObjectOfType<CashierActionsStation>()->gameObject().GetComponent<engine::Collider>();
    const engine::Collider* grid = MoneyCollector::Instance()->gameObject().GetComponent<engine::Collider>();
    for (const engine::Collider* volume : {mat, grid}) {
        ASSERT_NE(volume, nullptr);
        const engine::Bounds b = volume->bounds();
        EXPECT_LT(b.min.z, start.z);
        EXPECT_GT(b.max.z, start.z);
        EXPECT_LT(b.max.x, start.x);
        EXPECT_GT(b.min.x, -RanchLayout::kPathStart);
    }
    // Coming back from the wild the mat comes first, then the notes it sends to the grid.
    EXPECT_LT(mat->bounds().center().x, grid->bounds().center().x);
}

}  // namespace
