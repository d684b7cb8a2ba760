#pragma once
// The transcendental functions the game uses, computed the same way on every build.
//
// The C libraries we ship on (glibc natively, musl inside emscripten's WebAssembly runtime) each
// have their own sin, pow, atan2... and they differ in the last bit now and then. A replay recorded
// in the browser must play back natively frame for frame, so gameplay and engine code call these
// instead of std::sin & co. There is no library on Debian that builds for both targets, so they
// are written here from scratch, using only +, -, *, /, sqrt, floor, ldexp and bit operations on
// doubles: with -ffp-contract=off (set for every build) those are exact IEEE operations everywhere,
// so every function returns the same bits on every build.
//
// Accuracy: within about 1 ulp of the exact double result (the tests measure it against libm), so
// the float overloads almost always equal the correctly rounded float. Special values follow the
// C library: NaN in gives NaN out, signed zeros and infinities as C99 Annex F says (atan2's
// quadrants, pow's special cases), denormals are handled.
//
// Sin, Cos and Tan reduce the angle with a 152-bit pi/2, which is exact for |x| below 2^20 * pi/2
// (about 1.6e6 radians). Beyond that the angle is first taken modulo the double nearest 2*pi, so
// the absolute error grows like |x| * 2.5e-16 (still the same bits everywhere).

namespace engine {

struct PortableMath {
    static double Sin(double x);
    static double Cos(double x);
    static double Tan(double x);
    static double Atan(double x);
    static double Atan2(double y, double x);
    // NaN outside [-1, 1].
    static double Asin(double x);
    static double Acos(double x);
    static double Exp(double x);
    static double Exp2(double x);
    static double Log(double x);
    static double Log2(double x);
    static double Pow(double x, double y);
    // sqrt(x*x + y*y) without overflow or underflow on the way.
    static double Hypot(double x, double y);

    // Float versions compute in double and round once.
    static float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
    static float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
    static float Tan(float x) { return static_cast<float>(Tan(static_cast<double>(x))); }
    static float Atan(float x) { return static_cast<float>(Atan(static_cast<double>(x))); }
    static float Atan2(float y, float x) {
        return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
    }
    static float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
    static float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
    static float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
    static float Exp2(float x) { return static_cast<float>(Exp2(static_cast<double>(x))); }
    static float Log(float x) { return static_cast<float>(Log(static_cast<double>(x))); }
    static float Log2(float x) { return static_cast<float>(Log2(static_cast<double>(x))); }
    static float Pow(float x, float y) {
        return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y)));
    }
    static float Hypot(float x, float y) {
        return static_cast<float>(Hypot(static_cast<double>(x), static_cast<double>(y)));
    }
};

}  // namespace engine
