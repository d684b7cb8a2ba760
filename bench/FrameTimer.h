#pragma once
// Times one frame per benchmark iteration and reports it per frame: median_us, worst_us and
// allocs_per_frame (the heap allocations made meanwhile, counted by AllocationCounter.h — which
// replaces operator new, so include this from one source file of a benchmark program only).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "bench/AllocationCounter.h"

template <class Frame>
void TimeEachFrame(benchmark::State& state, Frame&& frame)
{
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    const long before = AllocationCount();
    StartTracingAllocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    StopTracingAllocations();
    const long allocations = AllocationCount() - before;
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
