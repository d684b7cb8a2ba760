// The game frame at scale: the game's frame and the render snapshot build (ScaleScene::Frame) with
// 10, 100, 300 and 1000 animals wandering on the wild-hunt ground while the hunter walks a circle
// among them (those near him flee), and on the busiest ranch of the economy (all pastures full,
// the most customers). 600 frames of 1/60 s each; median_us / worst_us are per frame and
// allocs_per_frame counts the heap allocations once warm. The native target: 300 animals at most
// 0.5 ms a frame (median), the cost growing linearly with the animals, no allocation per frame.
// web/scripts/scale-bench.mjs times the same scenes in wasm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FrameTimer.h"
#include "web/bindings/ScaleScene.h"

namespace {

void TimeFrames(benchmark::State& state, ScaleScene& scene)
{
    TimeEachFrame(state, [&scene] { scene.Frame(); });
    state.counters["animals"] = static_cast<double>(scene.liveAnimals());
    state.counters["objects"] = static_cast<double>(scene.snapshot().objects.size());
    state.counters["meshes"] = static_cast<double>(scene.snapshot().meshes.size());
}

void BM_WildHuntFrame(benchmark::State& state)
{
    const std::unique_ptr<ScaleScene> scene = ScaleScene::WildHunt(static_cast<int>(state.range(0)));
    TimeFrames(state, *scene);
}
BENCHMARK(BM_WildHuntFrame)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_BusiestRanchFrame(benchmark::State& state)
{
    const std::unique_ptr<ScaleScene> scene = ScaleScene::BusiestRanch();
    TimeFrames(state, *scene);
}
BENCHMARK(BM_BusiestRanchFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
