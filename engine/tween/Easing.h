#pragma once
// The standard ease curves: progress t in 0..1 to a blend factor. Every ease gives exactly 0 at
// t = 0 and exactly 1 at t = 1; t outside 0..1 is clamped first. Back and elastic overshoot in
// between (below 0 or above 1), as designers expect of them.
#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

struct Easing {
    static constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;
    // What a tween uses when it is given neither an ease nor a curve.
    static constexpr Ease kDefault = Ease::Linear;

    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
