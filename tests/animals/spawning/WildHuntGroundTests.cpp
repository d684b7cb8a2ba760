// The wild-hunt ground as the animals meet it: the level table, the navigation mesh with its
// gullies and jump links, the walk points, the edge shapes and the jump points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <set>

#include "animals/AnimalInfo.h"
#include "animals/NavMeshAreas.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "animals/spawning/WildHuntData.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "content/TutorialContent.h"
#include "content/WildHuntContent.h"
#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

namespace {

using engine::Vector3;
namespace Areas = RanchNavAreas;

// Upper bound of what a count can draw: the larger end of each range, cut to a whole number, then
// the largest over the ranges. Either end of a range may be the larger. Ranges (1, 2.9) and (4, 3)
// give 2 and 4, so 4; no ranges give 0.
int MostOf(const RandomInRanges& count)
{
    int most = 0;
    for (const auto& r : count.ranges) most = std::max(most, engine::Mathf::TruncToInt(std::max(r.x, r.y)));
    return most;
}
// The counterpart of MostOf, from the smaller end of each range: (1, 2.9) and (4, 3) give 1 and 3,
// so 1. With no ranges it stays at INT_MAX.
int LeastOf(const RandomInRanges& count)
{
    int least = INT_MAX;
    for (const auto& r : count.ranges) least = std::min(least, engine::Mathf::TruncToInt(std::min(r.x, r.y)));
    return least;
}

// Checks the tuning table first, then the asset built from it. The bounds from MostOf and LeastOf
// stand in for random draws, so the result doesn't hang on luck.
TEST(WildHuntLevelsTest, EachLevelAddsTheNextKindAndTheLessonsFindTheirAnimals)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    const WildHuntContent content = CreateWildHuntContent(app.assets());
    const auto& levels = content.levels;
    ASSERT_EQ(levels.size(), 8u);
    ASSERT_EQ(content.wildHuntData->LevelAnimalsData.size(), 8u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Its own kinds, then (below the last level) a few of the next level's kind, locked.
        const bool previews = i + 1 < levels.size();
        // Level 1 has its own kind and one preview, 2 entries; level 7 has 7 + 1; level 8 has
        // nothing to preview, so 8. The ASSERT also guards the index [i] below.
        ASSERT_EQ(levels[i].size(), i + 1 + (previews ? 1 : 0)) << "level " << i + 1;
        // Kinds follow the numeric order of AnimalKind, so reordering the enum without the table
        // breaks this.
        EXPECT_EQ(levels[i][i].kind, static_cast<AnimalKind>(i)) << "level " << i + 1 << " brings its kind";
        if (previews) {
            EXPECT_EQ(levels[i].back().kind, static_cast<AnimalKind>(i + 1)) << "level " << i + 1 << " shows the next";
            EXPECT_GE(LeastOf(levels[i].back().count), 1) << "level " << i + 1;
            EXPECT_LE(MostOf(levels[i].back().count), 2) << "a few only, level " << i + 1;
        }
        // The worst case sums the upper bound of each kind, the preview included, as they share
        // the same walk points.
        int most = 0;
        for (const WildHuntAnimalTuning& kind : levels[i]) most += MostOf(kind.count);
        // every wild animal holds a walk point at all times
        EXPECT_LE(most, static_cast<int>(content.walkPoints.size())) << "level " << i + 1;
    }
    // The catch lessons: cows at level 1, giraffes at exactly level 2, enough for each lesson.
    const TutorialTuning& tutorial = DefaultTutorialTuning();
    // The lower bound is compared, so even the smallest draw leaves enough animals to finish the
    // lesson.
    EXPECT_GE(LeastOf(levels[0][0].count), tutorial.firstCatch.performCount);
    ASSERT_EQ(levels[1][1].kind, AnimalKind::Giraffe);
    EXPECT_GE(LeastOf(levels[1][1].count), tutorial.secondCatch.performCount);

    // Kinds reach the asset's entries once their infos exist.
    std::array<AnimalInfo, 8> infos;
    // The asset keeps pointers into this local array, so the infos are read only inside this test.
    for (int k = 0; k < 8; ++k) infos[k].animalKind = static_cast<AnimalKind>(k);
    // The lookup has no info for one kind, which shows that a null result is passed on to the
    // entry and the other kinds are still filled.
    AssignWildHuntAnimalInfos(content, [&](AnimalKind kind) {
        return kind == AnimalKind::Rhino ? nullptr : &infos[static_cast<int>(kind)];
    });
    const WildHuntData& data = *content.wildHuntData;
    EXPECT_EQ(data.GetnimalsInfo(0).AnimalsData[0].animalInfo, &infos[0]);
    const auto& top = data.GetnimalsInfo(20).AnimalsData;  // past the last level: the last entry
    ASSERT_EQ(top.size(), 8u);
    // Stops before entry 7, whose info is null and must not be followed.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(top[k].animalInfo->animalKind, static_cast<AnimalKind>(k));
    EXPECT_EQ(top[7].animalInfo, nullptr);  // no info for that kind: left empty

    // Asking again reuses the asset.
    EXPECT_EQ(CreateWildHuntContent(app.assets()).wildHuntData, content.wildHuntData);
}

// Each test gets a fresh app with the ground loaded and one frame run. The raw pointers refer to
// objects of the loaded scene, so they hold only while it is active.
struct WildHuntGroundTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    WildHuntContent content;
    WalkablePointsHandler* handler = nullptr;
    engine::NavMesh* mesh = nullptr;
    engine::PhysicsWorld* physics = nullptr;

    void SetUp() override
    {
        // Filled before the scene loads, because the scene's builder reads it to lay out the
        // ground.
        content = CreateWildHuntContent(app.assets());
        app.AddScene({"t", [this](engine::Scene& s) { handler = &AddWildHuntGround(s, content); }});
        app.LoadScene(0);
        app.Frame(0.02);  // one physics step places the shapes
        // Fetched after loading, since the mesh and the physics world are services of the active
        // scene.
        mesh = &app.activeScene().GetService<engine::NavMesh>();
        physics = &app.activeScene().GetService<engine::PhysicsWorld>();
    }
    // Separates two outcomes: CalculatePath must succeed even when the goal is out of reach, and
    // the status then tells Complete from Partial. The path is handed back for its corners and
    // links. EXPECT is used because a gtest ASSERT can't stand in a function that returns a value.
    engine::NavMeshPathStatus PathStatus(Vector3 from, Vector3 to, int mask, engine::NavMeshPath& path) const
    {
        EXPECT_TRUE(mesh->CalculatePath(from, to, mask, path));
        return path.status;
    }
};

TEST_F(WildHuntGroundTest, TheMarketReachesTheWildOverThePath)
{
    // NavMeshAreas values are flags joined with |, and AreaMask turns them into the mesh's mask.
    // AreaAt below answers with a single area, which is compared with the RanchNavAreas constants
    // instead.
    const int mask = AreaMask(NavMeshAreas::Walkable | NavMeshAreas::WildHunt | NavMeshAreas::Jump);
    engine::NavMeshPath path;
    EXPECT_EQ(PathStatus(RanchLayout::PlayerStart(), RanchLayout::WildCentre(), mask, path),
              engine::NavMeshPathStatus::Complete);
    EXPECT_EQ(mesh->AreaAt(RanchLayout::PlayerStart()), Areas::Walkable);
    EXPECT_EQ(mesh->AreaAt({-27, 0, 0}), Areas::Walkable);  // the path
    EXPECT_EQ(mesh->AreaAt(RanchLayout::WildCentre()), Areas::WildHunt);
    // Wild animals keep to the wild: their mask has no way onto the path.
    const Vector3 onThePath(-29, 0, 0);
    // The status is ignored here; what counts is the last corner, the place where a wild animal
    // would stop.
    PathStatus(RanchLayout::WildCentre(), onThePath, AreaMask(NavMeshAreas::WildHunt | NavMeshAreas::Jump), path);
    ASSERT_FALSE(path.corners.empty());
    // The wild lies towards negative x, so a smaller x than the path's end means still inside it.
    EXPECT_LT(path.corners.back().x, -RanchLayout::kPathEnd);  // it ends at the wild's edge
}

TEST_F(WildHuntGroundTest, WalkPointsLieOnTheWildHuntAreaAllOverIt)
{
    ASSERT_GE(content.walkPoints.size(), 40u);
    ASSERT_EQ(handler->allWalkablePoints.size(), content.walkPoints.size());
    // Compares order as well as content.
    EXPECT_EQ(handler->currentPoints, handler->allWalkablePoints);  // all free at the start
    std::set<int> quarters;
    bool farMeadow = false;
    const Vector3 centre = RanchLayout::WildCentre();
    for (const engine::Transform* point : handler->allWalkablePoints) {
        const Vector3 p = point->position();
        EXPECT_EQ(mesh->AreaAt(p), Areas::WildHunt) << p.x << ", " << p.z;
        // Numbers the quarters 0 to 3: the x side adds 0 or 1, the z side 0 or 2. A point with
        // larger x and smaller z than the centre gives 1 + 0 = 1. Four different numbers mean no
        // quarter is empty.
        quarters.insert((p.x < centre.x ? 0 : 1) + (p.z < centre.z ? 0 : 2));
        // North is towards negative x, so a point below the gully's smallest x lies on its far
        // side.
        farMeadow = farMeadow || p.x < content.gullies[0].min.x;
    }
    EXPECT_EQ(quarters.size(), 4u);
    EXPECT_TRUE(farMeadow);  // some only a jump away
}

TEST_F(WildHuntGroundTest, TheNorthGullyIsCrossedOnlyWithTheJumpBit)
{
    const WildHuntGully& gully = content.gullies[0];
    // Both points share z = 5, so the straight line between them runs across the gully, from 8 m
    // before it to 6 m behind it.
    const Vector3 south(gully.max.x + 8.0f, 0, 5), north(gully.min.x - 6.0f, 0, 5);
    EXPECT_EQ(mesh->AreaAt({(gully.min.x + gully.max.x) * 0.5f, 0, 5}), Areas::NotWalkable);
    engine::NavMeshPath path;
    EXPECT_EQ(PathStatus(south, north, AreaMask(NavMeshAreas::WildHunt), path), engine::NavMeshPathStatus::Partial);
    ASSERT_EQ(PathStatus(south, north, AreaMask(NavMeshAreas::WildHunt | NavMeshAreas::Jump), path),
              engine::NavMeshPathStatus::Complete);
    int links = 0;
    // A segment that uses a link carries its index, 0 or more; a walked one is negative. Exactly
    // one jump is expected.
    for (int link : path.segmentLinks) links += link >= 0;
    EXPECT_EQ(links, 1);
    // The ravine is a shortcut: it can be walked around.
    const WildHuntGully& ravine = content.gullies[1];
    // A gully's min and max are flat: their y is the world's z. The points stand 3 m beyond the
    // ravine's two z ends, and the mask has no jump bit, so a complete path must go round on foot.
    const float x = (ravine.min.x + ravine.max.x) * 0.5f;
    EXPECT_EQ(PathStatus({x, 0, ravine.max.y + 3}, {x, 0, ravine.min.y - 3}, AreaMask(NavMeshAreas::WildHunt), path),
              engine::NavMeshPathStatus::Complete);
}

TEST_F(WildHuntGroundTest, AnAgentThatDoesNotCrossLinksByItselfWaitsAtTheGullyInAJumpPoint)
{
    engine::GameObject& animal = app.activeScene().CreateObject("Animal");
    animal.transform().SetPosition({-66, 0, 2});
    auto& agent = animal.AddComponent<engine::NavMeshAgent>();
    agent.autoTraverseOffMeshLink = false;  // as a walking animal: the jump state does the crossing
    agent.areaMask = AreaMask(NavMeshAreas::WildHunt | NavMeshAreas::Jump);
    agent.speed = 8.0f;
    ASSERT_TRUE(agent.SetDestination({-86, 0, 2}));
    // At most 300 frames of 1/60 s, 5 s. At 8 m/s that is time for 40 m, twice the 20 m to the
    // goal, and the loop ends as soon as the agent stands at a link.
    for (int frame = 0; frame < 300 && !agent.isOnOffMeshLink(); ++frame) app.Frame(1.0 / 60.0);

    ASSERT_TRUE(agent.isOnOffMeshLink());
    const engine::OffMeshLinkData& link = agent.currentOffMeshLinkData();
    EXPECT_GT(link.startPos.x, content.gullies[0].max.x);  // still on this side
    EXPECT_LT(link.endPos.x, content.gullies[0].min.x);
    // The small sphere asks whether a link end lies in a jump point's shape, which an animal
    // waiting there has to touch.
    EXPECT_TRUE(physics->CheckSphere(link.startPos, 0.2f, engine::LayerMask::Layer(RanchLayers::JumpPoint)));
    EXPECT_TRUE(physics->CheckSphere(link.endPos, 0.2f, engine::LayerMask::Layer(RanchLayers::JumpPoint)));
}

TEST_F(WildHuntGroundTest, JumpPointsStandAtBothEndsOfEveryLinkFacingAwayFromTheGully)
{
    // Links and jumps are paired by index below, so their counts must agree first.
    ASSERT_EQ(mesh->links().size(), content.jumps.size());
    const auto jumpLayer = engine::LayerMask::Layer(RanchLayers::JumpPoint);
    for (std::size_t i = 0; i < content.jumps.size(); ++i) {
        const WildHuntJump& j = content.jumps[i];
        EXPECT_TRUE(physics->CheckSphere(mesh->links()[i].start, 0.2f, jumpLayer)) << "link " << i;
        EXPECT_TRUE(physics->CheckSphere(mesh->links()[i].end, 0.2f, jumpLayer)) << "link " << i;
        // An animal running at the gully from either side sees the jump point; the hit's reversed
        // normal points across.
        struct End {
            Vector3 at, toGully;
        };
        // Seen from the end side the gully lies the opposite way, hence the reversed direction.
        for (const End& e : {End{j.start, j.startToGully}, End{j.end, j.startToGully * -1.0f}}) {
            engine::RaycastHit hit;
            // Starts 3 m back from the jump point and a little above the ground. The 4 m ray then
            // has 1 m to spare, and a hit at 3 m puts the shape's face right at the link end.
            const Vector3 from = e.at - e.toGully * 3.0f + Vector3(0, 0.25f, 0);
            ASSERT_TRUE(physics->Raycast(from, e.toGully, 4.0f, jumpLayer, hit)) << "link " << i;
            // The sum of the normal and the ray's direction is zero only if the face looks
            // straight back at the runner.
            EXPECT_NEAR((hit.normal + e.toGully).Magnitude(), 0.0f, 1e-4f) << "link " << i;
            EXPECT_NEAR(hit.distance, 3.0f, 1e-3f) << "link " << i;
        }
    }
}

TEST_F(WildHuntGroundTest, EdgeShapesRingTheGroundAndFaceInward)
{
    const auto edgeLayer = engine::LayerMask::Layer(RanchLayers::WildEdge);
    const Vector3 centre = RanchLayout::WildCentre() + Vector3(0, 0.25f, 0);
    struct Case {
        const char* side;
        Vector3 from, direction;
        float distance;
    };
    using namespace RanchLayout;
    // Directions on this ground: north is -x, south +x, west -z and east +z. The path's mouth is
    // at z = 0, and the ray there must still hit, so the edge closes the opening too. Starting the
    // east ray 20 m further north leaves its distance in z unchanged.
    const Case cases[] = {
        {"north", centre, {-1, 0, 0}, kWildHalfLength},
        {"south, across the path's mouth", centre, {1, 0, 0}, kWildHalfLength},
        {"south, beside the path", centre + Vector3(0, 0, 15), {1, 0, 0}, kWildHalfLength},
        {"west", centre, {0, 0, -1}, kWildHalfWidth},
        {"east", centre + Vector3(-20, 0, 0), {0, 0, 1}, kWildHalfWidth},
    };
    for (const Case& c : cases) {
        engine::RaycastHit hit;
        ASSERT_TRUE(physics->Raycast(c.from, c.direction, 40.0f, edgeLayer, hit)) << c.side;
        EXPECT_NEAR(hit.distance, c.distance, 0.5f) << c.side;  // at the fence
        EXPECT_NEAR((hit.normal + c.direction).Magnitude(), 0.0f, 1e-4f) << c.side;
    }
    // Nothing inside the ground turns an animal.
    EXPECT_FALSE(physics->CheckSphere(RanchLayout::WildCentre(), kWildHalfWidth - 1.0f, edgeLayer));
}

}  // namespace
