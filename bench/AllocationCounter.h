#pragma once
// Counts the heap allocations of a benchmark program by replacing the global operator new and
// delete. Include it from the one source file of a benchmark executable (each bench/*.cpp is a
// program of its own), then compare AllocationCount() around the timed loop.
//
// To find where a warm frame still allocates, run the program with LASSO_TRACE_ALLOCATIONS=1:
// every allocation between StartTracingAllocations() and StopTracingAllocations() (the frame
// timer's measured frames) prints a backtrace to stderr, as "program(+offset)" lines that
// `addr2line -f -C -i -e program offset...` turns into functions and lines.
#include <atomic>
#include <cstdlib>
#include <new>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#include <unistd.h>
#define LASSO_ALLOCATION_BACKTRACES 1
#endif

namespace benchalloc {
inline std::atomic<long> allocations{0};
inline std::atomic<bool> tracing{false};

inline void Count()
{
    allocations.fetch_add(1, std::memory_order_relaxed);
#ifdef LASSO_ALLOCATION_BACKTRACES
    if (!tracing.load(std::memory_order_relaxed)) return;
    static thread_local bool inTrace = false;  // backtrace() may allocate on its own
    if (inTrace) return;
    inTrace = true;
    void* frames[40];
    const int depth = backtrace(frames, 40);
    static constexpr char kHeader[] = "-- allocation once warm\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames + 1, depth - 1, STDERR_FILENO);  // from the caller of operator new
    inTrace = false;
#endif
}
}  // namespace benchalloc

inline long AllocationCount() { return benchalloc::allocations.load(std::memory_order_relaxed); }

// Backtraces on (when LASSO_TRACE_ALLOCATIONS is set) and off; see the top of this file.
inline void StartTracingAllocations()
{
#ifdef LASSO_ALLOCATION_BACKTRACES
    if (!std::getenv("LASSO_TRACE_ALLOCATIONS")) return;
    void* warm[1];
    backtrace(warm, 1);  // its first call loads the unwinder: before the traced stretch
    benchalloc::tracing.store(true, std::memory_order_relaxed);
#endif
}
inline void StopTracingAllocations() { benchalloc::tracing.store(false, std::memory_order_relaxed); }

// The replacement pair uses malloc/free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    benchalloc::Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too: left to the sanitizer's own, its blocks would come back through the
// free() below and be reported as a new/free mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    benchalloc::Count();
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
