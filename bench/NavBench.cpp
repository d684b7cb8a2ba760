// Navigation on a ranch-sized mesh (120 m x 120 m): market ground, fenced pastures with gates,
// a wild-hunt area cut by a gully with jump links, trees and rocks. Paths across it, building
// it, and 500 agents stepping one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/random/Random.h"
#include "engine/store/MemoryStore.h"

namespace {

using engine::NavMesh;
using engine::NavMeshRegion;
using engine::NavMeshShape;
using engine::Vector2;
using engine::Vector3;

constexpr int kWildHunt = 3;
constexpr int kPasture = 4;
constexpr int kRanchMask = (1 << NavMesh::kWalkableArea) | (1 << NavMesh::kJumpArea) | (1 << kWildHunt) | (1 << kPasture);

NavMeshRegion Rect(float x0, float z0, float x1, float z1, int area, float cost = 1.0f)
{
    return {.shape = NavMeshShape::Rectangle, .min = {x0, z0}, .max = {x1, z1}, .area = area, .cost = cost};
}

engine::NavMeshDescription Ranch(float cellSize)
{
    engine::NavMeshDescription d{.cellSize = cellSize};
    d.regions.push_back(Rect(0, 0, 120, 60, NavMesh::kWalkableArea));  // market
    d.regions.push_back(Rect(0, 60, 120, 120, kWildHunt));             // wild hunt
    // Six pastures in two rows, each fenced with a gate on the side facing the market road.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float x0 = 8.0f + col * 38.0f, z0 = 6.0f + row * 26.0f, x1 = x0 + 26.0f, z1 = z0 + 18.0f;
            d.regions.push_back(Rect(x0, z0, x1, z1, kPasture));
            const float fence = 0.2f;
            d.regions.push_back(Rect(x0, z0, x1, z0 + fence, NavMesh::kNotWalkableArea));
            d.regions.push_back(Rect(x0, z1 - fence, x0 + 11.0f, z1, NavMesh::kNotWalkableArea));
            d.regions.push_back(Rect(x0 + 15.0f, z1 - fence, x1, z1, NavMesh::kNotWalkableArea));
            d.regions.push_back(Rect(x0, z0, x0 + fence, z1, NavMesh::kNotWalkableArea));
            d.regions.push_back(Rect(x1 - fence, z0, x1, z1, NavMesh::kNotWalkableArea));
        }
    }
    // A gully right across the wild hunt: the far side is reached over its links only.
    d.regions.push_back(Rect(0, 84, 120, 88, NavMesh::kNotWalkableArea));
    for (float x = 15.0f; x < 110.0f; x += 20.0f)
        d.links.push_back({.start = {x, 0, 83.5f}, .end = {x, 0, 88.5f}, .width = 3.0f});
    // Trees and rocks in the wild hunt, a muddy patch that costs more to cross.
    engine::Random random(7);
    for (int i = 0; i < 40; ++i) {
        const Vector2 c(random.Range(5.0f, 115.0f), random.Range(64.0f, 116.0f));
        if (c.y > 82.0f && c.y < 90.0f) continue;
        d.regions.push_back({.shape = NavMeshShape::Circle, .center = c, .radius = random.Range(0.5f, 2.5f),
                             .area = NavMesh::kNotWalkableArea});
    }
    d.regions.push_back({.shape = NavMeshShape::Polygon,
                         .points = {{50, 95}, {60, 92}, {66, 100}, {58, 108}, {48, 104}},
                         .area = NavMesh::kNotWalkableArea});
    d.regions.push_back(Rect(70, 62, 100, 78, kWildHunt, 3.0f));
    return d;
}

struct World {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    NavMesh* mesh = nullptr;
    explicit World(float cellSize)
    {
        app.AddScene({"ranch", [](engine::Scene&) {}});
        app.LoadScene(0);
        mesh = &app.activeScene().GetService<NavMesh>();
        mesh->Build(Ranch(cellSize));
    }
};

float CellSizeOf(const benchmark::State& state) { return static_cast<float>(state.range(0)) / 100.0f; }

void BM_BuildRanch(benchmark::State& state)
{
    World world(CellSizeOf(state));
    const engine::NavMeshDescription d = Ranch(CellSizeOf(state));
    for (auto _ : state) world.mesh->Build(d);
}
BENCHMARK(BM_BuildRanch)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// From inside a pasture in the south-west to beyond the gully in the north-east: out through the
// gate, across the market, into the wild hunt and over a link.
void BM_PathAcrossRanch(benchmark::State& state)
{
    World world(CellSizeOf(state));
    engine::NavMeshPath path;
    const Vector3 from(14, 0, 10), to(104, 0, 112);
    for (auto _ : state) {
        world.mesh->CalculatePath(from, to, kRanchMask, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["metres"] = length;
    state.counters["complete"] = path.status == engine::NavMeshPathStatus::Complete;
}
BENCHMARK(BM_PathAcrossRanch)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// The first path on a mask also works out which ground the mask joins (kept for later paths).
void BM_FirstPathOfAMask(benchmark::State& state)
{
    World world(CellSizeOf(state));
    const engine::NavMeshDescription d = Ranch(CellSizeOf(state));
    engine::NavMeshPath path;
    for (auto _ : state) {
        state.PauseTiming();
        world.mesh->Build(d);
        state.ResumeTiming();
        world.mesh->CalculatePath({14, 0, 10}, {104, 0, 112}, kRanchMask, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_FirstPathOfAMask)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// The worst case: a goal beyond the gully without the jump area floods all the ground this side.
void BM_PathUnreachable(benchmark::State& state)
{
    World world(CellSizeOf(state));
    engine::NavMeshPath path;
    const int noJump = kRanchMask & ~(1 << NavMesh::kJumpArea);
    for (auto _ : state) {
        world.mesh->CalculatePath({14, 0, 10}, {60, 0, 115}, noJump, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["partial"] = path.status == engine::NavMeshPathStatus::Partial;
}
BENCHMARK(BM_PathUnreachable)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// Short open walks, as animals wandering between nearby walk points ask for.
void BM_PathShortOpen(benchmark::State& state)
{
    World world(CellSizeOf(state));
    engine::NavMeshPath path;
    for (auto _ : state) {
        world.mesh->CalculatePath({60, 0, 112}, {75, 0, 104}, kRanchMask, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathShortOpen)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state)
{
    World world(0.25f);
    engine::NavMeshHit hit;
    for (auto _ : state) {
        world.mesh->SamplePosition({20, 0, 14.1f}, 1.0f, 1 << NavMesh::kWalkableArea, hit);  // inside a pasture
        benchmark::DoNotOptimize(hit.position);
    }
}
BENCHMARK(BM_SamplePosition);

// Wanders between random points of the wild hunt; a new destination on each arrival.
struct Wanderer : engine::Component {
    engine::NavMeshAgent* agent = nullptr;
    void Update() override
    {
        if (agent->hasPath()) return;
        engine::Random& random = app().random();
        agent->SetDestination({random.Range(2.0f, 118.0f), 0.0f, random.Range(62.0f, 118.0f)});
    }
};

// Escapes by velocity, turning a little each frame.
struct Runner : engine::Component {
    engine::NavMeshAgent* agent = nullptr;
    float heading = 0.0f;
    void Update() override
    {
        heading += 40.0f * time().deltaTime();
        agent->SetVelocity(engine::Yaw({0, 0, 6.0f}, heading));
    }
};

template <class Driver>
void StepAgents(benchmark::State& state)
{
    World world(0.25f);
    engine::Scene& scene = world.app.activeScene();
    engine::Random random(11);
    for (int i = 0; i < 500; ++i) {
        engine::GameObject& go = scene.CreateObject("animal");
        go.transform().SetPosition({random.Range(2.0f, 118.0f), 0.0f, random.Range(62.0f, 118.0f)});
        auto& agent = go.AddComponent<engine::NavMeshAgent>();
        agent.speed = 3.0f;
        agent.areaMask = kRanchMask;
        agent.autoTraverseOffMeshLink = true;
        go.AddComponent<Driver>().agent = &agent;
    }
    for (int i = 0; i < 30; ++i) world.app.Frame(1.0 / 60.0);  // first paths planned
    for (auto _ : state) world.app.Frame(1.0 / 60.0);
    state.counters["per_agent"] =
        benchmark::Counter(500.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_500AgentsWandering(benchmark::State& state) { StepAgents<Wanderer>(state); }
void BM_500AgentsSteeredByVelocity(benchmark::State& state) { StepAgents<Runner>(state); }
BENCHMARK(BM_500AgentsWandering)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_500AgentsSteeredByVelocity)->Unit(benchmark::kMicrosecond);

}  // namespace
