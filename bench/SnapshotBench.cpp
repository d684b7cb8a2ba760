// What the browser pays per frame on the C++ side besides the game itself: building the render
// snapshot from the scene (camera, objects with their animator parameters, lines, sprites,
// effects, the HUD's elements) and packing it for JavaScript, with 0 to 10,000 drawn objects
// that all move every frame. With 0 it is the ranch alone. BM_FrameAndSnapshot is the whole per-frame cost of the module (the same scene
// the browser test measures with ?probes=200).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "bench/AllocationCounter.h"
#include "engine/store/MemoryStore.h"
#include "web/bindings/ProbeObjects.h"
#include "web/bindings/SnapshotPacker.h"

namespace {

struct ProbeScene {
    GameHost host{std::make_unique<engine::MemoryStore>(), 1, 1170, 2532};
    RenderSnapshot snapshot;
    SnapshotPacker packer;

    explicit ProbeScene(int count)
    {
        host.Frame(GameHost::kFrameSeconds);  // the boot scene hands over to the ranch
        SpawnProbeObjects(host, count);
        host.Frame(GameHost::kFrameSeconds);
        host.Frame(GameHost::kFrameSeconds);  // the first frames' clip and music starts are over
        BuildRenderSnapshot(host, snapshot);
        packer.Pack(snapshot);  // the first pack names every model; later ones only move
    }
};

void CountAllocations(benchmark::State& state, long before)
{
    state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                           static_cast<double>(state.iterations()));
}

void BM_BuildSnapshot(benchmark::State& state)
{
    ProbeScene s(static_cast<int>(state.range(0)));
    const long before = AllocationCount();
    for (auto _ : state) {
        BuildRenderSnapshot(s.host, s.snapshot);
        benchmark::DoNotOptimize(s.snapshot.objects.data());
    }
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildSnapshot)->Arg(0)->Arg(200)->Arg(10000);

void BM_PackSnapshot(benchmark::State& state)
{
    ProbeScene s(static_cast<int>(state.range(0)));
    const long before = AllocationCount();
    for (auto _ : state) {
        s.packer.Pack(s.snapshot);
        benchmark::DoNotOptimize(s.packer.floats().data());
    }
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackSnapshot)->Arg(0)->Arg(200)->Arg(10000);

// One browser frame's C++ work: the game's frame, then build and pack.
void BM_FrameAndSnapshot(benchmark::State& state)
{
    ProbeScene s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.host.Frame(GameHost::kFrameSeconds);
        BuildRenderSnapshot(s.host, s.snapshot);
        s.packer.Pack(s.snapshot);
        benchmark::DoNotOptimize(s.packer.floats().data());
    }
}
BENCHMARK(BM_FrameAndSnapshot)->Arg(0)->Arg(200)->Arg(2000);

}  // namespace
