#pragma once
// Counts the heap allocations of a benchmark program by replacing the global operator new and
// delete. Include it from the one source file of a benchmark executable (each bench/*.cpp is a
// program of its own), then compare AllocationCount() around the timed loop.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::atomic<long> allocations{0};
}  // namespace benchalloc

inline long AllocationCount() { return benchalloc::allocations.load(std::memory_order_relaxed); }

// The replacement pair uses malloc/free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too: left to the sanitizer's own, its blocks would come back through the
// free() below and be reported as a new/free mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
