// What the browser pays per frame on the C++ side besides the game itself: building the render
// snapshot from the scene (camera, objects with their animator parameters, lines, sprites,
// effects, the HUD's elements) and packing it for JavaScript, with 0 to 10,000 drawn objects
// that all move every frame. With 0 it is the ranch alone. BM_FrameAndSnapshot is the whole per-frame cost of the module (the same scene
// the browser test measures with ?probes=200): its host plays like the page's game, with seeded
// shuffles and its session recorded, so every 60th frame also hashes a checkpoint of the state
// and the store (web/scripts/frame-bench.mjs times the same under node).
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

    // likeThePage: seeded shuffles and the session recorded from the start, as the page's game has.
    explicit ProbeScene(int count, bool likeThePage = false)
    {
        if (likeThePage) {
            host.UseSeededBytes();
            host.StartRecording("browser");
        }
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

// One browser frame's C++ work: the game's frame (with its recording), then build and pack.
void BM_FrameAndSnapshot(benchmark::State& state)
{
    ProbeScene s(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        s.host.Frame(GameHost::kFrameSeconds);
        BuildRenderSnapshot(s.host, s.snapshot);
        s.packer.Pack(s.snapshot);
        benchmark::DoNotOptimize(s.packer.floats().data());
    }
}
BENCHMARK(BM_FrameAndSnapshot)->Arg(0)->Arg(200)->Arg(2000);

// A recording's checkpoint (every 60th frame of the page's game): the hashes of the state, the
// animals and the store texts on the plain ranch.
void BM_Checkpoint(benchmark::State& state)
{
    ProbeScene s(0, true);
    const long before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.host.StateHash());
        benchmark::DoNotOptimize(s.host.StoreHash());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_Checkpoint);

}  // namespace
