#include "engine/math/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Only exact operations below: + - * / sqrt floor ldexp fabs copysign and bit casts. Long sums
// are carried as an unevaluated pair hi + lo (hi the rounded value, lo what rounding dropped).

namespace engine {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// std::bit_cast is missing from emscripten's standard library.
std::uint64_t ToBits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}
double FromBits(std::uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

struct Pair {
    double hi;
    double lo;
};

// a + b exactly, for any order of magnitudes.
Pair TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// a + b exactly when |a| >= |b| (or a is zero).
Pair FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Splits a into two halves of 26 bits each so their products are exact. |a| < 2^995.
Pair Split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b exactly (no fused multiply-add: the result must not depend on the machine).
Pair TwoProd(double a, double b) {
    const double p = a * b;
    const Pair sa = Split(a);
    const Pair sb = Split(b);
    const double e = ((sa.hi * sb.hi - p) + sa.hi * sb.lo + sa.lo * sb.hi) + sa.lo * sb.lo;
    return {p, e};
}

template <int N>
double Horner(const double (&c)[N], double z) {
    double r = c[N - 1];
    for (int i = N - 2; i >= 0; --i) r = r * z + c[i];
    return r;
}

// ---- sine and cosine ----

// pi/2 in three 33-bit pieces and a tail: k * piece is exact for k < 2^20.
constexpr double kPio2Part1 = 0x1.921fb54400000p+0;
constexpr double kPio2Part2 = 0x1.0b4611a600000p-34;
constexpr double kPio2Part3 = 0x1.3198a2e000000p-69;
constexpr double kPio2Tail = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
constexpr double kReduceExactBelow = 1647099.0;  // just under 2^20 * pi/2

// sin(r) = r + r^3 * S(r^2) on |r| <= pi/4 (Taylor terms up to r^19).
constexpr double kSin[] = {-1.0 / 6.0,
                           1.0 / 120.0,
                           -1.0 / 5040.0,
                           1.0 / 362880.0,
                           -1.0 / 39916800.0,
                           1.0 / 6227020800.0,
                           -1.0 / 1307674368000.0,
                           1.0 / 355687428096000.0,
                           -1.0 / 121645100408832000.0};
// cos(r) = 1 - r^2/2 + r^4 * C(r^2) (terms up to r^20).
constexpr double kCos[] = {1.0 / 24.0,
                           -1.0 / 720.0,
                           1.0 / 40320.0,
                           -1.0 / 3628800.0,
                           1.0 / 479001600.0,
                           -1.0 / 87178291200.0,
                           1.0 / 20922789888000.0,
                           -1.0 / 6402373705728000.0,
                           1.0 / 2432902008176640000.0};

struct Reduced {
    int quadrant;  // x = quadrant * pi/2 + r, modulo 4
    Pair r;        // |r| <= about pi/4
};

// Finite x only.
Reduced ReduceHalfPi(double x) {
    double a = std::fabs(x);
    if (a <= 0x1.921fb54442d18p-1) return {0, {x, 0.0}};
    if (a >= kReduceExactBelow) {
        // Far out: fold into one turn first (fmod is exact), then reduce as usual.
        a = std::fmod(a, kTwoPi);
        if (a <= 0x1.921fb54442d18p-1) {
            const double r = std::copysign(a, x);
            return {0, {r, 0.0}};
        }
    }
    const double n = std::floor(a * kTwoOverPi + 0.5);
    const double r1 = a - n * kPio2Part1;  // exact: n * part1 is exact and close to a
    Pair r = TwoSum(r1, -(n * kPio2Part2));
    const Pair s = TwoSum(r.hi, -(n * kPio2Part3));
    r = FastTwoSum(s.hi, (r.lo + s.lo) - n * kPio2Tail);
    int q = static_cast<int>(static_cast<std::int64_t>(n) & 3);
    if (x < 0.0) {
        r = {-r.hi, -r.lo};
        q = (4 - q) & 3;
    }
    return {q, r};
}

// sin(r) as a pair (the leading term and the small rest).
Pair SinKernel(Pair r) {
    const double z = r.hi * r.hi;
    return {r.hi, r.hi * z * Horner(kSin, z) + r.lo * (1.0 - 0.5 * z)};
}

Pair CosKernel(Pair r) {
    const Pair z = TwoProd(r.hi, r.hi);
    const double hz = 0.5 * z.hi;
    const double w = 1.0 - hz;
    const double dropped = (1.0 - w) - hz;  // exact: w is within a factor 2 of 1
    return {w, dropped + ((z.hi * z.hi * Horner(kCos, z.hi) - 0.5 * z.lo) - r.hi * r.lo)};
}

double Sum(Pair p) { return p.hi + p.lo; }

// n / d for pairs, as a pair; d.hi != 0 and both well inside the double range.
Pair Divide(Pair n, Pair d) {
    // Normalised first, so the rest below is a rounding error, small enough to divide by d.hi only.
    n = TwoSum(n.hi, n.lo);
    d = TwoSum(d.hi, d.lo);
    const double q = n.hi / d.hi;
    const Pair back = TwoProd(q, d.hi);
    const double rest = ((n.hi - back.hi) - back.lo) + (n.lo - q * d.lo);
    return {q, rest / d.hi};
}

struct SinCos {
    double s;
    double c;
};

SinCos SinCosOf(const Reduced& red) {
    const double s = Sum(SinKernel(red.r));
    const double c = Sum(CosKernel(red.r));
    switch (red.quadrant) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

// ---- arc tangent ----

// atan(x) = atan(c) + atan((x - c) / (1 + x c)) with c = tan(k pi/16), so the rest is below
// tan(pi/32) ~ 0.0985. Region k holds x in [kAtanFrom[k-1], kAtanFrom[k]).
constexpr double kAtanFrom[] = {0x1.936bb8c5b2da2p-4,   // tan(pi/32)
                                0x1.36a08355c63dcp-2,   // tan(3pi/32)
                                0x1.11ab7190834ecp-1,   // tan(5pi/32)
                                0x1.a43002ae42850p-1,   // tan(7pi/32)
                                0x1.37efd8d87607ep+0,   // tan(9pi/32)
                                0x1.def13b73c1406p+0,   // tan(11pi/32)
                                0x1.a5f59e90600ddp+1,   // tan(13pi/32)
                                0x1.44e6c595afdccp+3};  // tan(15pi/32)
struct AtanPoint {
    double c;
    double hi;
    double lo;
};
constexpr AtanPoint kAtanAt[] = {
    {0.0, 0.0, 0.0},
    {0x1.975f5e0553158p-3, 0x1.921fb54442d18p-3, 0x1.f93470dfef04ap-58},
    {0x1.a827999fcef32p-2, 0x1.921fb54442d18p-2, 0x1.c398861b78b55p-59},
    {0x1.561b82ab7f990p-1, 0x1.2d97c7f3321d2p-1, -0x1.8f57cafebcf16p-58},
    {0x1.0000000000000p+0, 0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
    {0x1.7f218e25a7461p+0, 0x1.f6a7a2955385ep-1, 0x1.34dfa5661a3cbp-56},
    {0x1.3504f333f9de6p+1, 0x1.2d97c7f3321d2p+0, 0x1.fc774dbe287a0p-56},
    {0x1.41bfee2424771p+2, 0x1.5fdbbe9bba775p+0, 0x1.e3cdb040ef2b3p-55},
};
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;
// atan(t) = t + t^3 * A(t^2) (terms up to t^21).
constexpr double kAtan[] = {-1.0 / 3.0, 1.0 / 5.0,  -1.0 / 7.0,  1.0 / 9.0,  -1.0 / 11.0,
                            1.0 / 13.0, -1.0 / 15.0, 1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0};

// atan(a.hi + a.lo) for a >= 0 (or NaN), as a pair.
Pair AtanPositive(Pair a) {
    if (!(a.hi < 0x1p66)) {
        if (a.hi != a.hi) return a;
        return {kPio2Hi, kPio2Lo};
    }
    int k = 0;
    while (k < 8 && a.hi >= kAtanFrom[k]) ++k;
    double base = 0.0;
    double baseLo = 0.0;
    Pair t = a;
    if (k == 8) {
        t = Divide({-1.0, 0.0}, a);
        base = kPio2Hi;
        baseLo = kPio2Lo;
    } else if (k > 0) {
        const AtanPoint& p = kAtanAt[k];
        // (a - c) / (1 + a c), each part carried as a pair
        const Pair num = TwoSum(a.hi, -p.c);
        const Pair ac = TwoProd(a.hi, p.c);
        const Pair den = TwoSum(1.0, ac.hi);
        t = Divide({num.hi, num.lo + a.lo}, {den.hi, den.lo + ac.lo + a.lo * p.c});
        base = p.hi;
        baseLo = p.lo;
    }
    const double z = t.hi * t.hi;
    const Pair lead = TwoSum(base, t.hi);
    return FastTwoSum(lead.hi, lead.lo + (baseLo + t.lo + t.hi * z * Horner(kAtan, z)));
}

// The angle of the point (d, n) for n, d >= 0, finite and not both zero: atan(n / d) in [0, pi/2].
Pair AngleOf(Pair n, Pair d) {
    const bool steep = n.hi > d.hi;
    const Pair num = steep ? d : n;
    const Pair den = steep ? n : d;
    Pair q;
    if (num.hi == 0.0) q = {0.0, 0.0};
    else if (den.hi > 0x1p990 || num.hi < 0x1p-960) q = {num.hi / den.hi, 0.0};  // no room for the pair
    else q = Divide(num, den);
    Pair a = AtanPositive(q);
    if (steep) {  // pi/2 - atan(q)
        const Pair diff = TwoSum(kPio2Hi, -a.hi);
        a = FastTwoSum(diff.hi, diff.lo + (kPio2Lo - a.lo));
    }
    return a;
}

// pi - a, for a in [0, pi].
Pair PiMinus(Pair a) {
    const Pair diff = TwoSum(kPiHi, -a.hi);
    return FastTwoSum(diff.hi, diff.lo + (kPiLo - a.lo));
}

// sqrt(1 - x^2) as a pair, |x| <= 1.
Pair RootOneMinusSquare(double x) {
    const double ax = std::fabs(x);
    Pair w;
    if (ax <= 0.5) {
        const Pair sq = TwoProd(ax, ax);
        const Pair d = TwoSum(1.0, -sq.hi);
        w = {d.hi, d.lo - sq.lo};
    } else {
        const double oneMinus = 1.0 - ax;  // exact
        const Pair onePlus = TwoSum(1.0, ax);
        const Pair p = TwoProd(oneMinus, onePlus.hi);
        w = {p.hi, p.lo + oneMinus * onePlus.lo};
    }
    if (w.hi <= 0.0) return {0.0, 0.0};
    const double h = std::sqrt(w.hi);
    const Pair h2 = TwoProd(h, h);
    return {h, (((w.hi - h2.hi) - h2.lo) + w.lo) / (2.0 * h)};
}

// ---- exponential and logarithm in base 2 ----

constexpr double kLn2Hi = 0x1.62e42fefa39efp-1;
constexpr double kLn2Lo = 0x1.abc9e3b39803fp-56;
constexpr double kInvLn2Hi = 0x1.71547652b82fep+0;
constexpr double kInvLn2Lo = 0x1.777d0ffda0d24p-56;

// 2^(j/8).
constexpr Pair kExp2Eighths[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
};
// e^y - 1 = y + y^2 * E(y) on |y| <= ln2/16 (terms up to y^10).
constexpr double kExpm1[] = {1.0 / 2.0,      1.0 / 6.0,       1.0 / 24.0,       1.0 / 120.0, 1.0 / 720.0,
                             1.0 / 5040.0,   1.0 / 40320.0,   1.0 / 362880.0,   1.0 / 3628800.0};

// 2^(hi + lo), |lo| tiny next to hi.
double Exp2Pair(double hi, double lo) {
    if (hi != hi) return hi;
    if (hi >= 1024.0) return kInf;
    if (hi < -1080.0) return 0.0;
    const double n8 = std::floor(hi * 8.0 + 0.5);
    const Pair f = TwoSum(hi - n8 * 0.125, lo);  // hi - n8/8 is exact
    const Pair yp = TwoProd(f.hi, kLn2Hi);
    const double yh = yp.hi;
    const double yl = yp.lo + (f.hi * kLn2Lo + f.lo * kLn2Hi);
    // e^y - 1 = yh + rest; t * (1 + yh + rest) with t * yh exact, so only small parts round.
    const double rest = yh * yh * Horner(kExpm1, yh) + yl * (1.0 + yh);
    const auto n8i = static_cast<std::int64_t>(n8);
    const int j = static_cast<int>(n8i & 7);
    const int n = static_cast<int>((n8i - j) / 8);
    const Pair& t = kExp2Eighths[j];
    const Pair ty = TwoProd(t.hi, yh);
    const Pair lead = TwoSum(t.hi, ty.hi);
    const double r = lead.hi + (lead.lo + (ty.lo + t.hi * rest + t.lo * (1.0 + yh)));
    if (n < -1021) {
        // Would land among the denormals: scale in two steps so only the last one rounds.
        return std::ldexp(std::ldexp(r, n + 600), -600);
    }
    return std::ldexp(r, n);
}

// log2(1 + j/16), j = -4..8.
constexpr Pair kLog2Sixteenths[] = {
    {-0x1.a8ff971810a5ep-2, -0x1.817fd3b7d7e5dp-58}, {-0x1.32bfee370ee68p-2, -0x1.968925e378d68p-56},
    {-0x1.8a8980abfbd32p-3, -0x1.99aa6df8b7d83p-57}, {-0x1.7d60496cfbb4cp-4, -0x1.9ced1447e30adp-58},
    {0x0.0p+0, 0x0.0p+0},                            {0x1.663f6fac91316p-4, 0x1.f3314e0985116p-58},
    {0x1.5c01a39fbd688p-3, -0x1.817fd3b7d7e5dp-57},  {0x1.fbc16b902680ap-3, 0x1.1d46ccc53c278p-58},
    {0x1.49a784bcd1b8bp-2, -0x1.b6d40900b2502p-62},  {0x1.91bba891f1709p-2, -0x1.2d352bea51e59p-56},
    {0x1.d6753e032ea0fp-2, -0x1.c141e66faaaadp-62},  {0x1.0c10500d63aa6p-1, 0x1.62095d4a6d897p-55},
    {0x1.2b803473f7ad1p-1, -0x1.817fd3b7d7e5dp-58},
};
// 2 atanh(s) = 2s + 2s * s^2 * L(s^2) (terms up to s^15).
constexpr double kAtanh[] = {1.0 / 3.0, 1.0 / 5.0, 1.0 / 7.0, 1.0 / 9.0, 1.0 / 11.0, 1.0 / 13.0, 1.0 / 15.0};

// log2(x) as a pair, for finite x > 0.
Pair Log2Pair(double x) {
    int e = 0;
    auto bits = ToBits(x);
    if ((bits >> 52) == 0) {  // denormal: make it normal first
        x *= 0x1p54;
        e = -54;
        bits = ToBits(x);
    }
    e += static_cast<int>(bits >> 52) - 1023;
    // m in [1, 2), then folded into [0.75, 1.5).
    double m = FromBits((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    if (m >= 1.5) {
        m *= 0.5;
        ++e;
    }
    const double j = std::floor((m - 1.0) * 16.0 + 0.5);  // -4..8
    const double c = 1.0 + j * 0.0625;
    // s = (m - c) / (m + c) as a pair; m - c is exact.
    const double num = m - c;
    const Pair den = TwoSum(m, c);
    const double sh = num / den.hi;
    const Pair back = TwoProd(sh, den.hi);
    const double sl = ((num - back.hi) - back.lo - sh * den.lo) / den.hi;
    const double z = sh * sh;
    const double th = 2.0 * sh;
    const double tl = 2.0 * sl + th * z * Horner(kAtanh, z);
    // ln(m / c) -> log2(m / c)
    const Pair ph = TwoProd(th, kInvLn2Hi);
    const double pl = ph.lo + (th * kInvLn2Lo + tl * kInvLn2Hi);
    const Pair& table = kLog2Sixteenths[static_cast<int>(j) + 4];
    const Pair a = TwoSum(static_cast<double>(e), table.hi);
    const Pair b = TwoSum(a.hi, ph.hi);
    return FastTwoSum(b.hi, ((a.lo + b.lo) + table.lo) + pl);
}

bool IsInteger(double y) { return std::floor(y) == y; }
// Odd integers stop at 2^53: every double beyond is even.
bool IsOddInteger(double y) {
    if (!(std::fabs(y) < 0x1p53) || !IsInteger(y)) return false;
    return std::floor(y * 0.5) != y * 0.5;
}

}  // namespace

double PortableMath::Sin(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (std::fabs(x) < 0x1p-26) return x;  // sin x = x within rounding; keeps -0
    const Reduced red = ReduceHalfPi(x);
    return SinCosOf(red).s;
}

double PortableMath::Cos(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (std::fabs(x) < 0x1p-27) return 1.0;
    return SinCosOf(ReduceHalfPi(x)).c;
}

double PortableMath::Tan(double x) {
    if (!std::isfinite(x)) return kNaN;
    if (std::fabs(x) < 0x1p-27) return x;
    const Reduced red = ReduceHalfPi(x);
    const Pair s = SinKernel(red.r);
    const Pair c = CosKernel(red.r);
    return (red.quadrant & 1) ? -Sum(Divide(c, s)) : Sum(Divide(s, c));
}

double PortableMath::Atan(double x) {
    if (std::fabs(x) < 0x1p-27) return x;  // also keeps -0
    const Pair r = AtanPositive({std::fabs(x), 0.0});
    return std::copysign(r.hi, x);
}

double PortableMath::Atan2(double y, double x) {
    if (x != x || y != y) return kNaN;
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool left = std::signbit(x);
    double r;
    if (y == 0.0) {
        r = left ? kPiHi : 0.0;
    } else if (x == 0.0) {
        r = kPio2Hi;
    } else if (std::isinf(ax)) {
        if (std::isinf(ay)) r = left ? 0x1.2d97c7f3321d2p+1 : 0x1.921fb54442d18p-1;  // 3pi/4, pi/4
        else r = left ? kPiHi : 0.0;
    } else if (std::isinf(ay)) {
        r = kPio2Hi;
    } else {
        const Pair a = AngleOf({ay, 0.0}, {ax, 0.0});
        r = Sum(left ? PiMinus(a) : a);
    }
    return std::copysign(r, y);
}

double PortableMath::Asin(double x) {
    if (!(std::fabs(x) <= 1.0)) return kNaN;
    if (std::fabs(x) < 0x1p-26) return x;
    return std::copysign(Sum(AngleOf({std::fabs(x), 0.0}, RootOneMinusSquare(x))), x);
}

double PortableMath::Acos(double x) {
    if (!(std::fabs(x) <= 1.0)) return kNaN;
    const Pair a = AngleOf(RootOneMinusSquare(x), {std::fabs(x), 0.0});
    return Sum(x < 0.0 ? PiMinus(a) : a);
}

double PortableMath::Exp(double x) {
    if (x != x) return x;
    if (x > 710.0) return kInf;
    if (x < -746.0) return 0.0;
    const Pair p = TwoProd(x, kInvLn2Hi);
    return Exp2Pair(p.hi, p.lo + x * kInvLn2Lo);
}

double PortableMath::Exp2(double x) { return Exp2Pair(x, 0.0); }

double PortableMath::Log2(double x) {
    if (x != x) return x;
    if (x < 0.0) return kNaN;
    if (x == 0.0) return -kInf;
    if (std::isinf(x)) return x;
    const Pair r = Log2Pair(x);
    return r.hi;
}

double PortableMath::Log(double x) {
    if (x != x) return x;
    if (x < 0.0) return kNaN;
    if (x == 0.0) return -kInf;
    if (std::isinf(x)) return x;
    const Pair l = Log2Pair(x);
    const Pair p = TwoProd(l.hi, kLn2Hi);
    return p.hi + (p.lo + (l.hi * kLn2Lo + l.lo * kLn2Hi));
}

double PortableMath::Pow(double x, double y) {
    if (y == 0.0 || x == 1.0) return 1.0;
    if (x != x || y != y) return kNaN;
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1.0) return 1.0;
        return (ax > 1.0) == (y > 0.0) ? kInf : 0.0;
    }
    const bool odd = IsOddInteger(y);
    if (x == 0.0 || std::isinf(x)) {
        // 0^y and inf^y: the magnitude is 0 or inf, the sign is x's for odd integer y.
        const bool big = (x == 0.0) == (y < 0.0);
        const double m = big ? kInf : 0.0;
        return odd ? std::copysign(m, x) : m;
    }
    if (x < 0.0 && !IsInteger(y)) return kNaN;
    double r;
    if (std::fabs(y) > 0x1p64) {
        // |y log2 x| is past any double exponent, unless x is -1 (y is an even integer here)
        if (ax == 1.0) r = 1.0;
        else r = (ax > 1.0) == (y > 0.0) ? kInf : 0.0;
    } else {
        const Pair l = Log2Pair(ax);
        const Pair p = TwoProd(y, l.hi);
        const Pair e = FastTwoSum(p.hi, p.lo + y * l.lo);
        r = Exp2Pair(e.hi, e.lo);
    }
    return (x < 0.0 && odd) ? -r : r;
}

double PortableMath::Hypot(double x, double y) {
    double a = std::fabs(x);
    double b = std::fabs(y);
    if (std::isinf(a) || std::isinf(b)) return kInf;
    if (a != a || b != b) return kNaN;
    if (a < b) {
        const double t = a;
        a = b;
        b = t;
    }
    if (b == 0.0) return a;
    if (a > b * 0x1p60) return a + b;  // b is below half an ulp of the result
    double scale = 1.0;
    if (a > 0x1p500) {
        a *= 0x1p-600;
        b *= 0x1p-600;
        scale = 0x1p600;
    } else if (b < 0x1p-500) {
        a *= 0x1p600;
        b *= 0x1p600;
        scale = 0x1p-600;
    }
    const Pair a2 = TwoProd(a, a);
    const Pair b2 = TwoProd(b, b);
    const Pair s = TwoSum(a2.hi, b2.hi);
    const double slo = s.lo + a2.lo + b2.lo;
    const double h = std::sqrt(s.hi);
    const Pair h2 = TwoProd(h, h);
    const double fix = ((s.hi - h2.hi) - h2.lo + slo) / (2.0 * h);
    return (h + fix) * scale;
}

}  // namespace engine
