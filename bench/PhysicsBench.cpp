// Physics queries and the physics step with 100, 1000 and 10000 shapes. The shapes (boxes,
// spheres and capsules, about one per 16 square metres) are spread over a square that grows
// with their number, on one large floor, so each query meets about the same number of shapes
// and its cost shows the broad phase alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/store/MemoryStore.h"

namespace {

using namespace engine;

constexpr int kQueries = 1024;  // inputs cycled through, drawn once

struct Field {
    Application app{std::make_unique<MemoryStore>()};
    float half = 0.0f;
    std::vector<Vector3> points;
    std::vector<Vector3> directions;

    Field(int count, bool isStatic)
    {
        half = std::sqrt(static_cast<float>(count) * 16.0f) * 0.5f;
        app.AddScene({"bench", [this, count, isStatic](Scene& scene) {
                          Random random(11);
                          auto& floor = scene.CreateObject("floor").AddComponent<BoxCollider>();
                          floor.transform().SetPosition({0, -0.5f, 0});
                          floor.size = {2 * half + 10, 1, 2 * half + 10};
                          floor.gameObject().SetLayer(8);
                          for (int i = 1; i < count; ++i) {
                              GameObject& go = scene.CreateObject("shape");
                              go.transform().SetPosition(
                                  {random.Range(-half, half), random.Range(0.0f, 2.0f), random.Range(-half, half)});
                              go.transform().SetRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
                              go.SetLayer(9 + i % 3);
                              Collider* c = nullptr;
                              switch (i % 3) {
                                  case 0: c = &go.AddComponent<BoxCollider>(); break;
                                  case 1: c = &go.AddComponent<SphereCollider>(); break;
                                  default: c = &go.AddComponent<CapsuleCollider>(); break;
                              }
                              c->isStatic = isStatic;
                              c->isTrigger = i % 7 == 0;
                          }
                      }});
        app.LoadScene(0);
        app.Frame(0.02);  // one step: every shape placed
        Random random(5);
        for (int i = 0; i < kQueries; ++i) {
            points.push_back({random.Range(-half, half), random.Range(0.5f, 1.5f), random.Range(-half, half)});
            const float yaw = random.Range(0.0f, 360.0f);
            directions.push_back({Mathf::SinDeg(yaw), 0.0f, Mathf::CosDeg(yaw)});
        }
    }
    PhysicsWorld& world() { return app.activeScene().GetService<PhysicsWorld>(); }
};

// A sight line of 20 m (the view cone's obstacle rays), against every layer.
void BM_Raycast(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)), true);
    PhysicsWorld& world = field.world();
    RaycastHit hit;
    int i = 0;
    int hits = 0;
    for (auto _ : state) {
        const int k = i++ & (kQueries - 1);
        hits += world.Raycast(field.points[k], field.directions[k], 20.0f, LayerMask::Everything(), hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000)->Arg(10000);

// The floor probe under a character: straight down, unlimited length, floor mask only.
void BM_RaycastDown(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)), true);
    PhysicsWorld& world = field.world();
    RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kQueries - 1);
        benchmark::DoNotOptimize(
            world.Raycast(field.points[k] + Vector3(0, 1, 0), Vector3::down(), PhysicsWorld::kInfinity,
                          LayerMask::Layer(8), hit));
    }
}
BENCHMARK(BM_RaycastDown)->Arg(100)->Arg(1000)->Arg(10000);

// The view cone's candidate search: a 6 m sphere.
void BM_OverlapSphere(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)), true);
    PhysicsWorld& world = field.world();
    std::vector<Collider*> found;
    int i = 0;
    long total = 0;
    for (auto _ : state) {
        const int k = i++ & (kQueries - 1);
        total += world.OverlapSphere(field.points[k], 6.0f, LayerMask::Everything(), found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["shapes_found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(1000)->Arg(10000);

// One physics step (a 0.02 s frame) with 20 kinematic bodies walking among the shapes; the
// shapes either placed every step (the default) or marked isStatic.
void BM_Step(benchmark::State& state)
{
    Field field(static_cast<int>(state.range(0)), state.range(1) != 0);
    Scene& scene = field.app.activeScene();
    std::vector<Rigidbody*> walkers;
    for (int i = 0; i < 20; ++i) {
        GameObject& go = scene.CreateObject("walker");
        go.transform().SetPosition(field.points[static_cast<std::size_t>(i)]);
        Rigidbody& body = go.AddComponent<Rigidbody>();
        body.isKinematic = true;
        go.AddComponent<CapsuleCollider>().radius = 0.4f;
        walkers.push_back(&body);
    }
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t w = 0; w < walkers.size(); ++w)
            walkers[w]->MovePosition(walkers[w]->position() + field.directions[w] * (frame % 200 < 100 ? 0.1f : -0.1f));
        ++frame;
        field.app.Frame(0.02);
    }
    state.counters["pairs"] = static_cast<double>(field.world().touchingPairCount());
}
BENCHMARK(BM_Step)->ArgsProduct({{100, 1000, 10000}, {0, 1}})->ArgNames({"shapes", "static"})->Unit(benchmark::kMicrosecond);

}  // namespace
