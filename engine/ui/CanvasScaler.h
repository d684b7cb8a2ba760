#pragma once
// Sets the scale factor of the canvas on its object. ScaleWithScreenSize fits a layout made for
// referenceResolution to the screen: matchWidthOrHeight 0 keeps the design's width across the
// screen, 1 its height, values between blend the two (geometrically).
#include "engine/app/Application.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    float ScaleFor(ScreenSize screen) const;
};

}  // namespace engine
