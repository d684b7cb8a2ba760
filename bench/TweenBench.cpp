// The tween facility's cost per frame: N running tweens (never ending ping-pongs) advanced by
// one frame, and the start-and-cancel churn of gameplay code. Heap allocations inside the timed
// loop are counted through the global operator new; a warm facility makes none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/Tweens.h"
#include "bench/AllocationCounter.h"

namespace {

using engine::Ease;
using engine::TweenLoop;
using engine::Vector3;

enum class Kind { Value, Move, MoveTowardNode, Curve };

float g_sink = 0.0f;  // the value callbacks write somewhere, as gameplay code does

void Report(benchmark::State& state, long allocations, int count)
{
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // seconds per tween per frame (shown with an SI prefix: 20n = 20 ns)
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RunFrames(benchmark::State& state, Kind kind)
{
    const int count = static_cast<int>(state.range(0));
    engine::Application app(std::make_unique<engine::MemoryStore>());
    app.AddScene({"bench", [count, kind](engine::Scene& scene) {
                      auto& tweens = scene.GetService<engine::Tweens>();
                      engine::GameObject& node = scene.CreateObject("node");
                      node.transform().SetPosition(Vector3(0, 0, 50));
                      const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
                      for (int i = 0; i < count; ++i) {
                          engine::GameObject& go = scene.CreateObject("tweened");
                          const float seconds = 1.0f + 0.001f * static_cast<float>(i);
                          engine::Tween tween;
                          switch (kind) {
                          case Kind::Value:
                              tween = tweens.Value(go, 0.0f, 1.0f, seconds, [](float v) { g_sink += v; });
                              tween.SetEase(Ease::OutQuad);
                              break;
                          case Kind::Move:
                              tween = tweens.Move(go, Vector3(10, 0, static_cast<float>(i)), seconds);
                              tween.SetEase(Ease::OutBack).SetOnUpdate([](float t) { g_sink += t; });
                              break;
                          case Kind::MoveTowardNode:
                              tween = tweens.Move(go, node.transform(), seconds);
                              tween.SetEase(Ease::InOutCubic);
                              break;
                          case Kind::Curve:
                              tween = tweens.Value(go, 0.0f, 1.0f, seconds, [](float v) { g_sink += v; });
                              tween.SetEase(curve);
                              break;
                          }
                          tween.SetLoops(TweenLoop::PingPong);
                      }
                  }});
    app.LoadScene(0);
    for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60.0);  // warm

    const long before = AllocationCount();
    for (auto _ : state) app.Frame(1.0 / 60.0);
    Report(state, AllocationCount() - before, count);
    benchmark::DoNotOptimize(g_sink);
}

void BM_ValueTweens(benchmark::State& state) { RunFrames(state, Kind::Value); }
void BM_MoveTweens(benchmark::State& state) { RunFrames(state, Kind::Move); }
void BM_MoveTowardNodeTweens(benchmark::State& state) { RunFrames(state, Kind::MoveTowardNode); }
void BM_CurveTweens(benchmark::State& state) { RunFrames(state, Kind::Curve); }
BENCHMARK(BM_ValueTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveTowardNodeTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with no tweens: the frame loop's own share of the figures above.
void BM_EmptyFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::Application app(std::make_unique<engine::MemoryStore>());
    app.AddScene({"bench", [count](engine::Scene& scene) {
                      scene.GetService<engine::Tweens>();
                      for (int i = 0; i < count; ++i) scene.CreateObject("idle");
                  }});
    app.LoadScene(0);
    for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60.0);
    for (auto _ : state) app.Frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Gameplay churn: start a curve-eased tween with callbacks, then cancel it (an escaping
// animal does this on every edge turn). Once the pool is warm nothing is allocated.
void BM_StartAndCancel(benchmark::State& state)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    app.AddScene({"bench", [](engine::Scene& scene) { scene.CreateObject("animal"); }});
    app.LoadScene(0);
    engine::Scene& scene = app.activeScene();
    auto& tweens = scene.GetService<engine::Tweens>();
    engine::GameObject& animal = *scene.Find("animal");
    const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float speed = 0.0f;
    auto start = [&] {
        tweens.Value(animal, 1.0f, 8.0f, 0.3f, [&speed](float v) { speed = v; })
            .SetEase(curve)
            .SetOnComplete([&speed] { speed = 8.0f; });
    };
    for (int i = 0; i < 4; ++i) start();
    app.Frame(1.0 / 60.0);
    tweens.CancelAll(animal);
    app.Frame(1.0 / 60.0);  // warm: the slots are back in the pool

    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        start();
        start();
        tweens.CancelAll(animal);
        allocations += AllocationCount() - before;
        state.PauseTiming();
        app.Frame(1.0 / 60.0);  // releases the cancelled slots
        state.ResumeTiming();
    }
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(speed);
}
BENCHMARK(BM_StartAndCancel);

}  // namespace
