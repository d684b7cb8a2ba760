#pragma once
// One drawn UI piece as the host sees it, for drawing a frame. The text views point into the
// live components: use them before the UI changes again.
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class GameObject;
class Graphic;

struct UiElementView {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    const GameObject* object = nullptr;
    int sortingOrder = 0;  // of its root canvas
    // Screen pixels from the bottom-left: bottom-left, top-left, top-right, bottom-right corners
    // (a rotated or tilted element gives a general quadrilateral) and their bounds.
    Vector2 corners[4];
    Rect screenRect;
    float pixelsPerUnit = 1.0f;  // pixels per canvas unit upward in the element (scales fontSize)
    Color color;                 // with the alpha of the canvas groups above multiplied in

    // Image
    std::string_view sprite;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    // Text
    std::string_view text;
    int fontSize = 0;
    Text::Alignment alignment = Text::Alignment::UpperLeft;

    // A button on the same object, and whether it takes clicks now.
    bool hasButton = false;
    bool interactable = false;
};

}  // namespace engine
