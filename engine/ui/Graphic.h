#pragma once
// Base of the UI pieces that draw (Image, Text): a colour and whether it catches pointers.
// A graphic draws and is hit while it is enabled and its object is active, inside a root canvas.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/UiKind.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;  // false lets pointers through to what lies below

    Graphic();

    // The rectangle of this graphic's object, or null if it has none.
    RectTransform* rectTransform() const;
    // Unique in the run and never reused: a front end keys what it draws for the graphic by it.
    std::uint32_t uiId() const { return uiId_; }

private:
    mutable WeakRef<RectTransform> rect_;
    std::uint32_t uiId_;
};

}  // namespace engine
