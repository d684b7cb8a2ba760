#pragma once
// A text label on the canvas. fontSize is in canvas units; the host draws the glyphs.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    Text() { AddKindBits(UiKind::kText); }

    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    std::string text;
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
};

}  // namespace engine
