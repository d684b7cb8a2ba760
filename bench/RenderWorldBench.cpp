// Render and sound state costs: listing and unlisting a renderer as its object toggles (should
// not grow with the scene), walking every listed renderer as a snapshot would, rebuilding a
// view-cone mesh each frame, and a frame of the sound layer with one-shots playing.
// Heap allocations inside the timed loops are counted through the global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/store/MemoryStore.h"
#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

void CountAllocations(benchmark::State& state, long before)
{
    state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                           static_cast<double>(state.iterations()));
}

struct RendererScene {
    Application app{std::make_unique<MemoryStore>()};
    std::vector<GameObject*> objects;
    explicit RendererScene(int count)
    {
        app.AddScene({"bench", [this, count](Scene& scene) {
                          for (int i = 0; i < count; ++i) {
                              GameObject& go = scene.CreateObject("prop");
                              go.AddComponent<MeshRenderer>().model = "Fence";
                              objects.push_back(&go);
                          }
                      }});
        app.LoadScene(0);
    }
};

void BM_ToggleRendererObject(benchmark::State& state)
{
    RendererScene s(static_cast<int>(state.range(0)));
    GameObject& middle = *s.objects[s.objects.size() / 2];
    const long before = AllocationCount();
    for (auto _ : state) {
        middle.SetActive(false);
        middle.SetActive(true);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_ToggleRendererObject)->Arg(100)->Arg(10000);

void BM_WalkListedRenderers(benchmark::State& state)
{
    RendererScene s(static_cast<int>(state.range(0)));
    const RenderWorld& world = s.app.activeScene().GetService<RenderWorld>();
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const MeshRenderer* r : world.meshRenderers()) {
            const Mesh* mesh = r->mesh();  // what a snapshot asks first: dynamic mesh or model
            sum += r->renderId() + (mesh ? mesh->version() : 0u) + static_cast<std::uint32_t>(r->model.size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_renderer"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkListedRenderers)->Arg(2000);

void BM_RebuildViewConeMesh(benchmark::State& state)
{
    // A 90 degree cone at 1 ray per degree plus a few edge points: about 100 vertices.
    const int points = static_cast<int>(state.range(0));
    std::vector<Vector3> vertices(static_cast<std::size_t>(points) + 1);
    std::vector<int> triangles(static_cast<std::size_t>(points - 1) * 3);
    for (int k = 0; k < points; ++k) {
        const float a = Mathf::Deg2Rad * (-45.0f + 90.0f * static_cast<float>(k) / static_cast<float>(points - 1));
        vertices[static_cast<std::size_t>(k) + 1] = {std::sin(a) * 8.0f, 0.0f, std::cos(a) * 8.0f};
    }
    for (int k = 0; k + 1 < points; ++k) {
        triangles[static_cast<std::size_t>(k) * 3 + 1] = k + 1;
        triangles[static_cast<std::size_t>(k) * 3 + 2] = k + 2;
    }
    Mesh mesh;
    const long before = AllocationCount();
    for (auto _ : state) {
        mesh.Clear();
        mesh.SetVertices(vertices);
        mesh.SetTriangles(triangles);
        mesh.RecalculateNormals();
        benchmark::DoNotOptimize(mesh.version());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_RebuildViewConeMesh)->Arg(100);

void BM_SoundFrame(benchmark::State& state)
{
    // Two channels; a short one-shot started every frame, so voices start and end each frame.
    Application app(std::make_unique<MemoryStore>());
    AudioClip& click = app.assets().Create<AudioClip>("Click", 0.05f);
    AudioSource* sfx = nullptr;
    app.AddScene({"bench", [&](Scene& scene) {
                      GameObject& manager = scene.CreateObject("AudioManager");
                      sfx = &manager.AddComponent<AudioSource>();
                      manager.AddComponent<AudioSource>();
                  }});
    app.LoadScene(0);
    for (int i = 0; i < 10; ++i) {
        sfx->PlayOneShot(&click);
        app.Frame(1.0 / 60.0);
    }
    for (auto _ : state) {
        sfx->PlayOneShot(&click);
        app.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_SoundFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
