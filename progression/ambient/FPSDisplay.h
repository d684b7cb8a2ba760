#pragma once
// The frame-time overlay: a dark-blue line at the top-left of the screen with the smoothed
// frame time and frame rate ("16.6667  ms  60  fps"). The smoothing starts from 0, so the first
// frames show a very large frame rate that settles over a second or so.
#include <string>

#include "engine/scene/Component.h"

class FPSDisplay : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kSmoothing = 0.1f;  // share of the newest frame time in the average

    float deltaTime = 0.0f;  // smoothed frame time, seconds

    // "<ms>  ms  <fps>  fps", both numbers as a C++ stream writes a float by default (six
    // significant digits, no trailing zeros: 16.6667, 60, 1.5e+06, inf).
    static std::string FormatLabel(float smoothedDeltaTime);
    // The label's height and font size in pixels for a screen of that height.
    static int LabelHeight(int screenHeight) { return screenHeight * 2 / 100; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;  // draws the label, after every update of the frame
};
