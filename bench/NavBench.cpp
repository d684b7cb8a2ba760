// Navigation on the ranch map of RanchNavMap.h (120 m x 120 m): paths across it, building it,
// and 500 agents stepping one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/random/Random.h"
#include "engine/store/MemoryStore.h"
#include "RanchNavMap.h"

namespace {

using engine::NavMesh;
using engine::Vector3;
using namespace ranchmap;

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

// From a pasture in the south-west over the gully in the north-east (kAcrossFrom -> kAcrossTo).
void BM_PathAcrossRanch(benchmark::State& state)
{
    World world(CellSizeOf(state));
    engine::NavMeshPath path;
    for (auto _ : state) {
        world.mesh->CalculatePath(kAcrossFrom, kAcrossTo, kRanchMask, path);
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
        world.mesh->CalculatePath(kAcrossFrom, kAcrossTo, kRanchMask, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_FirstPathOfAMask)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// The worst case: a goal beyond the gully without the jump area floods all the ground this side.
void BM_PathUnreachable(benchmark::State& state)
{
    World world(CellSizeOf(state));
    engine::NavMeshPath path;
    for (auto _ : state) {
        world.mesh->CalculatePath(kUnreachableFrom, kUnreachableTo, kNoJumpMask, path);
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
        world.mesh->CalculatePath(kShortFrom, kShortTo, kRanchMask, path);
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
        world.mesh->SamplePosition(kSamplePoint, kSampleRadius, kSampleMask, hit);  // inside a pasture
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
