#pragma once
// A picture on the canvas, named by its sprite. A Filled image shows only fillAmount of itself,
// revealed from fillOrigin in the direction of fillMethod (a catch bar drains this way).
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    Image() { AddKindBits(UiKind::kImage); }

    enum class Type { Simple, Sliced, Tiled, Filled };
    // Horizontal: origin 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left, clockwise when fillClockwise.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
