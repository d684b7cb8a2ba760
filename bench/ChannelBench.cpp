// A channel raise with 10 listeners, through the channel type's static Invoke.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/events/GameEventsManager.h"
#include "core/events/OnHuntAnimalEvent.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

namespace {

struct Listener {
    int total = 0;
    void OnAmount(int amount) { total += amount; }
};

void BM_RaiseWithTenListeners(benchmark::State& state)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    // Channels are assigned while the scene is built, ahead of the static Register and Invoke
    // calls, which name no channel object.
    app.AddScene({"bench", [](engine::Scene& s) {
                      s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                  }});
    app.LoadScene(0);
    Listener listeners[10];
    // Each callback holds the address of its listener, so the array must stay in place until the
    // UnRegister loop.
    for (Listener& l : listeners) OnHuntAnimalEvent::Register(OnHuntAnimalEvent::Callback::Bind<&Listener::OnAmount>(&l));

    int amount = 0;
    for (auto _ : state) {
        // The mask keeps amounts within 0 to 7 while still varying them: 7 is followed by 0.
        OnHuntAnimalEvent::Invoke(++amount & 7);
        benchmark::DoNotOptimize(listeners[9].total);
    }
    // The benchmark library may call this function several times; a callback left registered would
    // point into a dead stack frame.
    for (Listener& l : listeners) OnHuntAnimalEvent::UnRegister(OnHuntAnimalEvent::Callback::Bind<&Listener::OnAmount>(&l));
}
BENCHMARK(BM_RaiseWithTenListeners);

}  // namespace
