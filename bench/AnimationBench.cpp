// The animation pass: animals whose animators read five parameters set every frame, and HUD
// clip players looping a bounce with an event. Heap allocations inside the timed loop are
// counted through the global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IAnimationEventListener.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"
#include "bench/AllocationCounter.h"

namespace {

using C = engine::AnimatorController;

// The default mode asks for a parameter that is set; IfNot asks for one that is clear.
C::Condition Is(const char* p, C::ConditionMode mode = C::ConditionMode::If)
{
    return {.mode = mode, .parameter = p};
}

// An animal's controller: Idle, Walk, Run and a one-shot Jump entered from any state.
void BuildAnimalController(C& c)
{
    // Parameters are found by name, so these spellings, WlakSpeedCo included, must match the ones
    // AnimalDriver sets.
    c.parameters = {{.name = "IsWalking"},
                    {.name = "IsRunning"},
                    {.name = "IsJumpLand"},
                    {.name = "Jump", .type = C::ParameterType::Trigger},
                    {.name = "WlakSpeedCo", .type = C::ParameterType::Float}};
    // Puts one event halfway through the clip: the 1.2 s Idle clip has its OnFootStep at 0.6 s.
    const auto clip = [](const char* name, float length, bool loop) {
        return engine::AnimationClip{.name = name, .length = length, .loop = loop,
                                     .events = {{.time = length * 0.5f, .functionName = "OnFootStep"}}};
    };
    // AnimalDriver holds IsRunning false and does not touch Jump or IsJumpLand, so in this
    // benchmark IsWalking alone moves an animal, back and forth between Idle and Walk.
    c.layers = {{.name = "Base",
                 .states = {{.name = "Idle",
                             .clip = clip("Idle", 1.2f, true),
                             .transitions = {{.destination = "Walk", .conditions = {Is("IsWalking")}},
                                             {.destination = "Run", .conditions = {Is("IsRunning")}}}},
                            {.name = "Walk",
                             .clip = clip("Walk", 0.9f, true),
                             .transitions = {{.destination = "Idle", .conditions = {Is("IsWalking", C::ConditionMode::IfNot)}},
                                             {.destination = "Run", .conditions = {Is("IsRunning")}}}},
                            {.name = "Run",
                             .clip = clip("Run", 0.6f, true),
                             .transitions = {{.destination = "Walk", .conditions = {Is("IsRunning", C::ConditionMode::IfNot)}}}},
                            {.name = "Jump",
                             .clip = clip("Jump", 0.8f, false),
                             .transitions = {{.destination = "Walk", .conditions = {Is("IsJumpLand")},
                                              .hasExitTime = true, .exitTime = 0.9f}}}},
                 .anyStateTransitions = {{.destination = "Jump", .conditions = {Is("Jump")}}}}};
}

// Sets the parameters the way the walk behaviour does, every frame; switches walking on and
// off every two seconds, staggered per animal.
struct AnimalDriver : engine::Component {
    // Not owned. It must be set before the first Update, which uses it without a null check.
    engine::Animator* animator = nullptr;
    // Offset in frames added to the frame count, so that animals do not switch together.
    int phase = 0;
    void Update() override
    {
        const int frame = time().frameCount() + phase;
        // 120 frames are two seconds at the 1/60 step. At frame count 113 an animal with phase 7
        // reaches 120 and stops walking, while one with phase 0 walks on until 120.
        animator->SetBool("IsWalking", (frame / 120) % 2 == 0);
        animator->SetBool("IsRunning", false);
        // A ramp from 0 to 59/60 that restarts each 60 frames; frame 90 gives 0.5. No transition
        // tests it, so it adds a float write without affecting the states.
        animator->SetFloat("WlakSpeedCo", static_cast<float>(frame % 60) / 60.0f);
    }
};

// Sits on the same object as the animator and does next to no work per event, which leaves the
// cost of delivery as the thing measured.
struct FootStep : engine::Component, engine::IAnimationEventListener {
    int steps = 0;
    void OnAnimationEvent(const engine::AnimationEvent&) override { ++steps; }
};

// Expects the scene to be loaded already. count only scales the per_player figure: 1000 players
// and a 40 us frame show as 40n.
void Measure(benchmark::State& state, engine::Application& app, int count)
{
    // 240 frames are one full cycle of 120 walking and 120 not, whatever the phase.
    for (int i = 0; i < 240; ++i) app.Frame(1.0 / 60.0);  // warm: every animal has switched both ways
    // Read after the warm-up, so allocations made by loading and by first-time growth stay out of
    // the difference.
    const long before = AllocationCount();
    for (auto _ : state) app.Frame(1.0 / 60.0);
    const long allocations = AllocationCount() - before;
    // Divided as doubles so that rare allocations still show: one in four frames reads 0.25.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // seconds per player per frame (shown with an SI prefix: 40n = 40 ns)
    state.counters["per_player"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AnimalAnimators(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Declared before app, and so destroyed after it, because the animators are given its address.
    C controller;
    BuildAnimalController(controller);
    engine::Application app(std::make_unique<engine::MemoryStore>());
    // The builder captures count and controller by reference, so it must not run after this
    // function has returned.
    app.AddScene({"bench", [&](engine::Scene& scene) {
                      for (int i = 0; i < count; ++i) {
                          engine::GameObject& go = scene.CreateObject("animal");
                          auto& animator = go.AddComponent<engine::Animator>();
                          animator.SetController(&controller);
                          go.AddComponent<FootStep>();
                          auto& driver = go.AddComponent<AnimalDriver>();
                          // This address is kept for the whole run, so the animator must not move
                          // in memory when further components are added.
                          driver.animator = &animator;
                          // The walking cycle is 240 frames and shares no factor with 7, so the
                          // phases spread evenly over it. Of 1000 animals 4 or 5 share a phase and
                          // two phases switch per frame, so 8 to 10 animals change state each
                          // frame and frames cost about the same.
                          driver.phase = i * 7;
                      }
                  }});
    app.LoadScene(0);
    Measure(state, app, count);
}
BENCHMARK(BM_AnimalAnimators)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same measurement for clip players that have no state machine.
void BM_BouncingClipPlayers(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::Application app(std::make_unique<engine::MemoryStore>());
    app.AddScene({"bench", [&](engine::Scene& scene) {
                      for (int i = 0; i < count; ++i) {
                          auto& animation = scene.CreateObject("icon").AddComponent<engine::Animation>();
                          // At the 1/60 step a loop takes 24 frames. The event lies exactly at the
                          // clip's end, where the loop wraps round.
                          animation.clip = {.name = "AnimalIcon_Bounce", .length = 0.4f, .loop = true,
                                            .events = {{.time = 0.4f, .functionName = "OnBounceEnd"}}};
                          // An empty handler, so that finding and calling it is the cost and not
                          // what it does.
                          animation.AddEventHandler("OnBounceEnd", [](const engine::AnimationEvent&) {});
                      }
                  }});
    app.LoadScene(0);
    Measure(state, app, count);
}
BENCHMARK(BM_BouncingClipPlayers)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
