// The busiest ranch: the first N pastures unlocked and full, every one of them at its most
// customers, bought animals following their customers and the pay line full (nobody takes the
// payments, so the market stays at its busiest). Times the game's own frame (no render snapshot)
// over 600 frames of 1/60 s after a warm-up of 90 s of game time, and counts the heap
// allocations made meanwhile. median_us / worst_us are per frame; the native target is ≤ 1 ms a
// frame with no allocation once warm. N = 1 … 8 shows how the frame grows with the market.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "app/host/GameHost.h"
#include "bench/FrameTimer.h"
#include "content/PastureContent.h"
#include "engine/store/MemoryStore.h"
#include "ranch/customer/Customer.h"

namespace {

std::unique_ptr<engine::MemoryStore> BusyStore(int pastures)
{
    auto store = std::make_unique<engine::MemoryStore>();
    const std::string k = "#SAVE_KEY#_";
    const std::vector<PastureTuning>& tunings = DefaultPastureTunings();
    for (int i = 0; i < pastures && i < static_cast<int>(tunings.size()); ++i) {
        store->SetInt(k + tunings[i].saveKey, 1);
        store->SetInt(k + tunings[i].pastureKey + std::to_string(i), tunings[i].pastureCapacity);
    }
    store->SetInt(k + "Level", pastures + 1);
    store->SetInt(k + "MainTutorialStep", 10);  // the tutorial is behind the player
    store->SetInt(k + "MainTutorialIsFinished", 0);
    return store;
}

void BM_BusyRanchFrame(benchmark::State& state)
{
    const int pastures = static_cast<int>(state.range(0));
    GameHost host(BusyStore(pastures), 1, 1170, 2532);
    host.Run(90.0);  // customers come, buy, fill the pay line and wait with their animals

    std::vector<Customer*> customers;
    host.app().activeScene().FindObjectsOfType<Customer>(customers);
    std::vector<Animal*> animals;
    host.app().activeScene().FindObjectsOfType<Animal>(animals);
    int following = 0;
    for (const Animal* a : animals) following += a->animalValues->isFollowingCustomerValid ? 1 : 0;

    TimeEachFrame(state, [&host] { host.Frame(GameHost::kFrameSeconds); });
    state.counters["customers"] = static_cast<double>(customers.size());
    state.counters["following"] = static_cast<double>(following);
}
BENCHMARK(BM_BusyRanchFrame)->DenseRange(1, 8)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
