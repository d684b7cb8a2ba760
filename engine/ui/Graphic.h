#pragma once
// Base of the UI pieces that draw (Image, Text): a colour and whether it catches pointers.
// A graphic draws and is hit while it is enabled and its object is active, inside a root canvas.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;  // false lets pointers through to what lies below

    // The rectangle of this graphic's object, or null if it has none.
    RectTransform* rectTransform() const;

private:
    mutable WeakRef<RectTransform> rect_;
};

}  // namespace engine
