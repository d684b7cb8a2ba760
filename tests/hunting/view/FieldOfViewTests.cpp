// The view cone's targeting: who is in sight (strict half angle, obstacles), who holds the
// lock across frames, who is told it escaped, and the cone mesh cut at obstacle edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/RanchLayers.h"
#include "content/ViewConeContent.h"
#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "hunting/view/FieldOfView.h"
#include "hunting/view/ICatchable.h"

using engine::Vector3;
using Calls = std::vector<std::string>;

namespace {

// Records what the cone tells it, as "name:call".
struct Probe : engine::Component, ICatchable {
    std::string name;
    Calls* log = nullptr;
    bool allowed = true;
    engine::Collider* shape = nullptr;

    engine::Collider* MyCollider() const override { return shape; }
    void OnEscapedFromHunter() override { log->push_back(name + ":escaped"); }
    void OnBeingTargeted() override { log->push_back(name + ":targeted"); }
    void OnBeingInHunterField() override { log->push_back(name + ":field"); }
    void OnHuntingNotValid() override { log->push_back(name + ":notValid"); }
    bool IsItAllowedToHuntMe() const override { return allowed; }
};

ViewConeTuning TestCone()
{
    ViewConeTuning t = HunterViewConeValues();
    t.viewRadius = 10.0f;
    t.viewAngle = 90.0f;
    t.huntingCapacityAtOnce = 1;
    t.meshResolution = 1.0f;
    t.edgeResolveIterations = 4;
    t.edgeDstThreshold = 0.5f;
    t.nodePosition = Vector3::zero();
    return t;
}

// The hunter at the origin looks along +z with a 90-degree cone of radius 10.
struct FieldOfViewTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>(), 3};
    FieldOfView* fov = nullptr;
    Calls log;

    void Build(const ViewConeTuning& tuning)
    {
        app.AddScene({"t", [this, tuning](engine::Scene& s) {
                          fov = &AddViewCone(s.CreateObject("hunter"), s.app().assets(), tuning);
                      }});
        app.LoadScene(0);
    }
    void SetUp() override { Build(TestCone()); }

    engine::Scene& scene() { return app.activeScene(); }
    void Sync() { scene().GetService<engine::PhysicsWorld>().SyncTransforms(); }

    Probe& AddAnimal(const std::string& name, const Vector3& at, bool allowed = true)
    {
        engine::GameObject& o = scene().CreateObject(name);
        o.SetLayer(RanchLayers::Animal);
        o.transform().SetPosition(at);
        auto& shape = o.AddComponent<engine::SphereCollider>();
        shape.radius = 0.4f;
        auto& probe = o.AddComponent<Probe>();
        probe.name = name;
        probe.log = &log;
        probe.allowed = allowed;
        probe.shape = &shape;
        Sync();
        return probe;
    }
    void AddWall(const Vector3& at, const Vector3& size, bool trigger = false)
    {
        engine::GameObject& o = scene().CreateObject("wall");
        o.SetLayer(RanchLayers::Obstacle);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        box.isStatic = true;
        Sync();
    }
    void Move(Probe& p, const Vector3& to)
    {
        p.transform().SetPosition(to);
        Sync();
    }
    // One frame; the calls made in it.
    Calls Frame()
    {
        log.clear();
        app.Frame(1.0 / 60.0);
        return log;
    }
    bool coneShown() const { return fov->renderer->enabled(); }
};

Vector3 AtAngle(float degrees, float distance)
{
    return {engine::Mathf::SinDeg(degrees) * distance, 0.0f, engine::Mathf::CosDeg(degrees) * distance};
}

// ---- Sight ----

TEST_F(FieldOfViewTest, HalfAngleIsStrict)
{
    struct Case {
        Vector3 at;
        bool inSight;
    } cases[] = {
        {{0.0f, 0.0f, 5.0f}, true},    // straight ahead
        {AtAngle(44.5f, 5.0f), true},  // just inside the 45-degree half angle
        {{5.0f, 0.0f, 5.0f}, false},   // exactly 45 degrees: outside
        {{-5.0f, 0.0f, 5.0f}, false},  // exactly 45 degrees on the left
        {AtAngle(60.0f, 5.0f), false},
        {{0.0f, 0.0f, -5.0f}, false},  // behind
        {{0.0f, 0.0f, 10.3f}, true},   // its shape still touches the radius
        {{0.0f, 0.0f, 11.0f}, false},  // beyond the radius
    };
    Frame();
    for (const Case& c : cases) {
        Probe& p = AddAnimal("a", c.at);
        Sync();
        const Calls calls = Frame();
        EXPECT_EQ(calls == Calls({"a:targeted", "a:field"}), c.inSight) << c.at.x << ", " << c.at.z << ": " << calls.size();
        scene().Destroy(p.gameObject());
        Frame();
    }
}

TEST_F(FieldOfViewTest, SolidObstaclesHideAnimalsButTriggersDoNot)
{
    Probe& hidden = AddAnimal("hidden", {0.0f, 0.0f, 6.0f});
    AddWall({0.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 0.5f});
    Probe& beside = AddAnimal("beside", AtAngle(-30.0f, 6.0f));
    Probe& misted = AddAnimal("misted", AtAngle(30.0f, 6.0f));
    AddWall(AtAngle(30.0f, 4.0f), {2.0f, 2.0f, 0.5f}, true);
    Frame();
    EXPECT_FALSE(fov->IsTargetInHunterSight(*hidden.shape));
    EXPECT_TRUE(fov->IsTargetInHunterSight(*beside.shape));
    EXPECT_TRUE(fov->IsTargetInHunterSight(*misted.shape));
    // The hidden one came first in query order, yet the lock goes to the first one in sight.
    EXPECT_EQ(Frame(), Calls({"beside:targeted", "beside:field", "misted:field"}));
}

// ---- Locks ----

TEST_F(FieldOfViewTest, FirstInQueryOrderKeepsTheLockWhileInSight)
{
    Probe& far = AddAnimal("far", {0.0f, 0.0f, 8.0f});
    Probe& near = AddAnimal("near", {2.0f, 0.0f, 6.0f});
    EXPECT_EQ(Frame(), Calls({"far:targeted", "far:field", "near:field"}));
    Move(near, {0.5f, 0.0f, 2.0f});  // nearer still: the lock stays
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), Calls({"far:targeted", "far:field", "near:field"}));
    EXPECT_EQ(fov->lastTargetedColliders.size(), 1u);
    EXPECT_EQ(fov->lastTargetedColliders[0].collider, far.shape);

    Move(far, {0.0f, 0.0f, -8.0f});  // behind the hunter, still inside the radius
    EXPECT_EQ(Frame(), Calls({"far:escaped", "near:targeted", "near:field"}));
    EXPECT_EQ(fov->lastTargetedColliders[0].collider, near.shape);
}

TEST_F(FieldOfViewTest, CapacityTwoLocksInQueryOrderAndTellsEachOnce)
{
    fov->huntingCapacityAtOnce = 2;
    AddAnimal("a", {-1.0f, 0.0f, 5.0f});
    Probe& b = AddAnimal("b", {0.0f, 0.0f, 5.0f});
    AddAnimal("c", {1.0f, 0.0f, 5.0f});
    EXPECT_EQ(Frame(), Calls({"a:targeted", "b:targeted", "a:field", "b:field", "c:field"}));
    Move(b, {0.0f, 0.0f, -5.0f});
    // b escapes; c takes the free slot, a keeps its lock.
    EXPECT_EQ(Frame(), Calls({"b:escaped", "a:targeted", "c:targeted", "a:field", "c:field"}));
    EXPECT_EQ(Frame(), Calls({"a:targeted", "c:targeted", "a:field", "c:field"}));
}

TEST_F(FieldOfViewTest, AnAboveLevelAnimalFirstInOrderTakesTheSlot)
{
    Probe& locked = AddAnimal("locked", {0.0f, 0.0f, 6.0f}, false);
    AddAnimal("free", {1.0f, 0.0f, 4.0f});
    for (int i = 0; i < 3; ++i) {
        // Its lock fails the guard every frame, so the table is released (it hears it escaped)
        // and it takes the slot again; it is told it is targeted (and ignores it); the huntable
        // one only flees.
        EXPECT_EQ(Frame(), Calls({"locked:escaped", "locked:targeted", "locked:notValid", "free:field"}));
        EXPECT_TRUE(coneShown());
    }
    Move(locked, {0.0f, 0.0f, -6.0f});
    EXPECT_EQ(Frame(), Calls({"locked:escaped", "free:targeted", "free:field"}));
    EXPECT_EQ(Frame(), Calls({"free:targeted", "free:field"}));
}

TEST_F(FieldOfViewTest, OnlyAboveLevelAnimalsInSightLeaveTheConeHidden)
{
    AddAnimal("locked", {0.0f, 0.0f, 6.0f}, false);
    EXPECT_EQ(Frame(), Calls({"locked:escaped", "locked:targeted", "locked:notValid"}));
    EXPECT_FALSE(coneShown());
    EXPECT_FALSE(fov->hasFoundAnithing);
}

TEST_F(FieldOfViewTest, ALockThatFailsItsGuardReleasesAllAndReacquires)
{
    fov->huntingCapacityAtOnce = 2;
    Probe& a = AddAnimal("a", {-1.0f, 0.0f, 5.0f});
    Probe& b = AddAnimal("b", {1.0f, 0.0f, 5.0f});
    Frame();
    a.allowed = false;
    b.allowed = false;
    // No lock survives: both are released, then re-locked from what is in sight, in query order.
    EXPECT_EQ(Frame(), Calls({"a:escaped", "b:escaped", "a:targeted", "b:targeted", "a:notValid", "b:notValid"}));
    EXPECT_FALSE(coneShown());
}

// ---- Escapes ----

TEST_F(FieldOfViewTest, TheLastAnimalLeavingIsToldNextFrameAndTheConeHides)
{
    Probe& a = AddAnimal("a", {0.0f, 0.0f, 5.0f});
    Frame();
    EXPECT_TRUE(coneShown());
    EXPECT_NE(fov->viewMesh->vertexCount(), 0);
    Move(a, {0.0f, 0.0f, 30.0f});  // out of the query radius: no candidate at all
    EXPECT_EQ(Frame(), Calls({"a:escaped"}));
    EXPECT_FALSE(coneShown());
    EXPECT_TRUE(fov->lastTargetedColliders.empty());
    EXPECT_TRUE(fov->lastFrameTargetsColliderHelper.empty());
    EXPECT_EQ(Frame(), Calls());  // told once
}

TEST_F(FieldOfViewTest, AnAnimalGoingBehindAWallEscapes)
{
    Probe& a = AddAnimal("a", {3.0f, 0.0f, 6.0f});
    AddAnimal("b", {-3.0f, 0.0f, 6.0f});
    AddWall({0.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 0.5f});
    Frame();
    Move(a, {0.0f, 0.0f, 6.0f});
    EXPECT_EQ(Frame(), Calls({"a:escaped", "b:targeted", "b:field"}));
}

TEST_F(FieldOfViewTest, StoppingTellsLastFrameAnimalsTheyEscapedAndResumesWhereItLeft)
{
    Probe& a = AddAnimal("a", {-1.0f, 0.0f, 5.0f});
    AddAnimal("b", {1.0f, 0.0f, 5.0f});
    Frame();
    log.clear();
    fov->StopFOV();
    EXPECT_EQ(log, Calls({"a:escaped", "b:escaped"}));
    EXPECT_FALSE(coneShown());
    EXPECT_EQ(Frame(), Calls());  // nothing scanned while stopped
    EXPECT_EQ(fov->lastTargetedColliders.size(), 1u);  // the lock is kept

    Move(a, {0.0f, 0.0f, -5.0f});
    fov->StartFOV();
    EXPECT_EQ(Frame(), Calls({"a:escaped", "b:targeted", "b:field"}));
    EXPECT_TRUE(coneShown());
}

TEST_F(FieldOfViewTest, ARestartEmptiesTheSameConeMeshAndItsRoomStays)
{
    AddAnimal("a", {0.0f, 0.0f, 5.0f});
    AddWall({1.5f, 0.0f, 4.0f}, {1.0f, 2.0f, 0.5f});  // edges to find: the most points
    Frame();
    const engine::Mesh* mesh = fov->viewMesh.get();
    ASSERT_NE(mesh->vertexCount(), 0);
    const std::size_t room = mesh->vertices().capacity();
    const std::uint32_t version = mesh->version();

    fov->StopFOV();
    fov->StartFOV();  // as after a catch
    EXPECT_EQ(fov->viewMesh.get(), mesh);
    EXPECT_EQ(fov->viewMeshFilter->mesh(), mesh);
    EXPECT_EQ(mesh->vertexCount(), 0) << "nothing drawn until the next frame";
    EXPECT_GT(mesh->version(), version) << "the change reaches the picture";
    EXPECT_EQ(mesh->vertices().capacity(), room);
    Frame();
    EXPECT_NE(mesh->vertexCount(), 0);
    EXPECT_EQ(mesh->vertices().capacity(), room);
}

TEST(FieldOfViewStartTest, StoppedBeforeItsFirstFrameItStaysStopped)
{
    // A character enabled with a full backpack stops its cone before the cone's first frame.
    for (bool stopFirst : {false, true}) {
        engine::Application app{std::make_unique<engine::MemoryStore>(), 3};
        FieldOfView* fov = nullptr;
        app.AddScene({"t", [&](engine::Scene& s) {
                          fov = &AddViewCone(s.CreateObject("hunter"), s.app().assets(), TestCone());
                          if (stopFirst) fov->StopFOV();
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
        EXPECT_EQ(fov->isScanningValid, !stopFirst);
        ASSERT_NE(fov->viewMesh, nullptr);
        EXPECT_EQ(fov->viewMeshFilter->mesh(), fov->viewMesh.get());
    }
}

TEST_F(FieldOfViewTest, ADestroyedLockedAnimalIsDroppedWithoutACall)
{
    Probe& a = AddAnimal("a", {0.0f, 0.0f, 5.0f});
    AddAnimal("b", {1.0f, 0.0f, 5.0f});
    Frame();
    scene().Destroy(a.gameObject());
    Frame();  // freed at this frame's end
    EXPECT_EQ(Frame(), Calls({"b:targeted", "b:field"}));
}

// ---- Cone mesh ----

TEST_F(FieldOfViewTest, DirFromAngleAddsTheNodeYawUnlessGlobal)
{
    fov->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    struct Case {
        float angle;
        bool global;
        Vector3 expected;
    } cases[] = {
        {0.0f, true, {0.0f, 0.0f, 1.0f}},
        {90.0f, true, {1.0f, 0.0f, 0.0f}},
        {0.0f, false, {1.0f, 0.0f, 0.0f}},
        {90.0f, false, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        const Vector3 d = fov->DirFromAngle(c.angle, c.global);
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.angle << " " << c.global;
        EXPECT_NEAR(d.y, 0.0f, 1e-6f);
        EXPECT_NEAR(d.z, c.expected.z, 1e-4f) << c.angle << " " << c.global;
    }
}

TEST_F(FieldOfViewTest, OpenConeHasARayPerStepPlusTheApex)
{
    struct Case {
        float viewAngle;
        float meshResolution;
        int vertices;
    } cases[] = {
        {90.0f, 1.0f, 92},   // 90 steps, 91 rays, the apex
        {90.0f, 0.5f, 47},
        {45.0f, 0.1f, 6},    // 4.5 steps round to 4
        {70.0f, 0.05f, 6},   // 3.5 steps round to 4
        {10.0f, 0.01f, 3},   // under one step: still the two sides
    };
    AddAnimal("a", {0.0f, 0.0f, 5.0f});
    for (const Case& c : cases) {
        fov->viewAngle = c.viewAngle;
        fov->meshResolution = c.meshResolution;
        Frame();
        const engine::Mesh& mesh = *fov->viewMesh;
        EXPECT_EQ(mesh.vertexCount(), c.vertices) << c.viewAngle << " x " << c.meshResolution;
        EXPECT_EQ(mesh.triangles().size(), static_cast<std::size_t>(c.vertices - 2) * 3);
        EXPECT_EQ(mesh.vertices()[0], Vector3::zero());
        // The open rim reaches one unit past the radius, pushed forward by the cutaway.
        const Vector3 left = mesh.vertices()[1] - Vector3(0.0f, 0.0f, fov->maskCutawayDst);
        EXPECT_NEAR(left.Magnitude(), fov->viewRadius + 1.0f, 1e-3f);
        EXPECT_NEAR(engine::Vector3::SignedAngle(Vector3::forward(), left, Vector3::up()), -c.viewAngle / 2.0f, 1e-2f);
    }
}

TEST_F(FieldOfViewTest, ObstacleEdgesAreResolvedBetweenRays)
{
    fov->meshResolution = 0.1f;  // 10 rays, 10 degrees apart
    fov->edgeDstThreshold = 1.0f;  // the slant along the wall is no edge
    AddAnimal("a", {-2.0f, 0.0f, 5.0f});
    // A wall whose left end at x = 0 lies 5.71 degrees right of ahead: between two rays.
    AddWall({2.0f, 0.0f, 5.0f}, {4.0f, 2.0f, 0.2f});
    struct Case {
        int iterations;
        int minVertices;
        int maxVertices;
    } cases[] = {
        {0, 11, 11},  // no bisection: only the ten rays and the apex
        {6, 12, 15},  // each of the two edges adds one or two points
    };
    for (const Case& c : cases) {
        fov->edgeResolveIterations = c.iterations;
        Frame();
        const int n = fov->viewMesh->vertexCount();
        EXPECT_GE(n, c.minVertices) << c.iterations;
        EXPECT_LE(n, c.maxVertices) << c.iterations;
    }
    // With six bisections a rim point sits on the wall within 10/64 degree of its end.
    bool nearEnd = false;
    for (const Vector3& v : fov->viewMesh->vertices()) {
        const Vector3 p = v - Vector3(0.0f, 0.0f, fov->maskCutawayDst);
        if (std::fabs(p.z - 4.9f) < 1e-3f && p.x >= 0.0f && p.x < 0.02f) nearEnd = true;
    }
    EXPECT_TRUE(nearEnd);
}

}  // namespace
