#pragma once
// A pointer was pressed and released on this element (its click handler at both ends is the same).
// The nearest object from the element hit upward with an enabled component implementing this
// receives it.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
