// The frame loop's own cost: 10,000 components with empty Update and FixedUpdate.
// Heap allocations inside the timed loop are counted through the global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"
#include "bench/AllocationCounter.h"

namespace {

struct Empty : engine::Component {
    void Update() override {}
    void FixedUpdate() override {}
};

void BM_FrameWithEmptyComponents(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::Application app(std::make_unique<engine::MemoryStore>());
    app.AddScene({"bench", [count](engine::Scene& scene) {
                      for (int i = 0; i < count; i += 10) {
                          engine::GameObject& go = scene.CreateObject("holder");
                          for (int k = 0; k < 10; ++k) go.AddComponent<Empty>();
                      }
                  }});
    app.LoadScene(0);
    for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60.0);  // warm: Starts done, lists at size

    const long before = AllocationCount();
    for (auto _ : state) app.Frame(1.0 / 60.0);
    const long allocations = AllocationCount() - before;

    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // seconds per component per frame (shown with an SI prefix: 4n = 4 ns)
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
