// What the browser pays per frame on the C++ side besides the game itself: building the render
// snapshot from the scene and packing it for JavaScript, with 0 to 10,000 drawn objects that all
// move every frame. BM_FrameAndSnapshot is the whole per-frame cost of the module (the same scene
// the browser test measures with ?probes=200).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "engine/store/MemoryStore.h"
#include "web/bindings/ProbeObjects.h"
#include "web/bindings/SnapshotPacker.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Heap allocations inside the timed loops are counted through the global operator new; the
// replacement pair uses malloc/free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
        BuildRenderSnapshot(host, snapshot);
        packer.Pack(snapshot);  // the first pack names every model; later ones only move
    }
};

void CountAllocations(benchmark::State& state, long before)
{
    state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                           static_cast<double>(state.iterations()));
}

void BM_BuildSnapshot(benchmark::State& state)
{
    ProbeScene s(static_cast<int>(state.range(0)));
    const long before = g_allocations.load();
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
    const long before = g_allocations.load();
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
