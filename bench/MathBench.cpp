// The engine's own transcendental functions against the C library's, on a table of typical inputs.
// One iteration runs the whole table, so the time per call is the reported time / the table size
// (shown as the per_call counter).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/math/PortableMath.h"

namespace {

using engine::PortableMath;

constexpr int kTable = 1024;

// Fills the table from a fixed starting value, so both sides of a comparison, and repeated runs,
// get identical inputs.
std::vector<double> Inputs(double lo, double hi) {
    std::vector<double> v(kTable);
    // Must not be zero: the xorshift steps below would then yield zero for good.
    unsigned s = 2463534242u;
    for (double& x : v) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // 4294967296 is 2^32, so a 32-bit s becomes a fraction below 1. With the range -10 to 10,
        // s = 2^31 gives 0.5 and x = 0.
        x = lo + (hi - lo) * (static_cast<double>(s) / 4294967296.0);
    }
    return v;
}

// f is a template parameter rather than a function pointer, so the compiler may inline it and the
// loop need not pay for an indirect call.
template <class F>
void RunUnary(benchmark::State& state, double lo, double hi, F f) {
    const std::vector<double> in = Inputs(lo, hi);
    for (auto _ : state) {
        double sum = 0.0;
        for (double x : in) sum += f(x);
        // Without a use of the sum the compiler could drop the calls whose results go nowhere.
        benchmark::DoNotOptimize(sum);
    }
    // Calls made over time taken, inverted to seconds per call: an iteration of 10.24 us over 1024
    // entries shows as 10n.
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTable,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class F>
void RunBinary(benchmark::State& state, double lo, double hi, double lo2, double hi2, F f) {
    const std::vector<double> a = Inputs(lo, hi);
    std::vector<double> b = Inputs(lo2, hi2);
    // Both tables start from the same sequence, so unshuffled they would rise and fall together,
    // and with equal ranges Atan2 would see y == x on each call. Here slot 0 takes the value from
    // slot 3 and slot 1 the one from slot 10.
    for (int i = 0; i < kTable; ++i) b[static_cast<size_t>(i)] = b[static_cast<size_t>((i * 7 + 3) % kTable)];
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kTable; ++i) sum += f(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTable,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Defines and registers both sides of a comparison with one range, so they cannot drift apart. The
// lambdas are needed because std::sin and its like are overloaded and cannot be deduced as a
// template argument by name.
#define LASSO_MATH_PAIR(name, lo, hi, ours, theirs)                                              \
    void BM_##name##_Portable(benchmark::State& s) { RunUnary(s, lo, hi, [](double x) { return ours(x); }); } \
    void BM_##name##_Libm(benchmark::State& s) { RunUnary(s, lo, hi, [](double x) { return theirs(x); }); }   \
    BENCHMARK(BM_##name##_Portable);                                                             \
    BENCHMARK(BM_##name##_Libm);

// The ranges stay inside each function's domain: Tan stops short of pi/2 (about 1.571), Asin and
// Acos keep to -1 to 1, and the logarithms start above zero. SinLarge reaches some 15,900 full
// turns, where reducing the argument to one turn matters more.
LASSO_MATH_PAIR(Sin, -10.0, 10.0, PortableMath::Sin, std::sin)
LASSO_MATH_PAIR(Cos, -10.0, 10.0, PortableMath::Cos, std::cos)
LASSO_MATH_PAIR(SinLarge, -1e5, 1e5, PortableMath::Sin, std::sin)
LASSO_MATH_PAIR(Tan, -1.5, 1.5, PortableMath::Tan, std::tan)
LASSO_MATH_PAIR(Atan, -20.0, 20.0, PortableMath::Atan, std::atan)
LASSO_MATH_PAIR(Asin, -1.0, 1.0, PortableMath::Asin, std::asin)
LASSO_MATH_PAIR(Acos, -1.0, 1.0, PortableMath::Acos, std::acos)
LASSO_MATH_PAIR(Exp, -20.0, 20.0, PortableMath::Exp, std::exp)
LASSO_MATH_PAIR(Exp2, -20.0, 20.0, PortableMath::Exp2, std::exp2)
LASSO_MATH_PAIR(Log, 1e-3, 1e3, PortableMath::Log, std::log)
LASSO_MATH_PAIR(Log2, 1e-3, 1e3, PortableMath::Log2, std::log2)

void BM_Atan2_Portable(benchmark::State& s) {
    RunBinary(s, -5.0, 5.0, -5.0, 5.0, [](double y, double x) { return PortableMath::Atan2(y, x); });
}
void BM_Atan2_Libm(benchmark::State& s) {
    RunBinary(s, -5.0, 5.0, -5.0, 5.0, [](double y, double x) { return std::atan2(y, x); });
}
void BM_Pow_Portable(benchmark::State& s) {
    // The bases are not negative, since a negative base with a fractional exponent gives NaN; the
    // exponents take both signs.
    RunBinary(s, 0.0, 50.0, -4.0, 4.0, [](double x, double y) { return PortableMath::Pow(x, y); });
}
void BM_Pow_Libm(benchmark::State& s) {
    RunBinary(s, 0.0, 50.0, -4.0, 4.0, [](double x, double y) { return std::pow(x, y); });
}
void BM_Hypot_Portable(benchmark::State& s) {
    // Both arguments take either sign, and squares of values up to 50 are far from overflow.
    RunBinary(s, -50.0, 50.0, -50.0, 50.0, [](double x, double y) { return PortableMath::Hypot(x, y); });
}
void BM_Hypot_Libm(benchmark::State& s) {
    RunBinary(s, -50.0, 50.0, -50.0, 50.0, [](double x, double y) { return std::hypot(x, y); });
}
// Registered by hand, as LASSO_MATH_PAIR builds one-argument lambdas only.
BENCHMARK(BM_Atan2_Portable);
BENCHMARK(BM_Atan2_Libm);
BENCHMARK(BM_Pow_Portable);
BENCHMARK(BM_Pow_Libm);
BENCHMARK(BM_Hypot_Portable);
BENCHMARK(BM_Hypot_Libm);

}  // namespace
