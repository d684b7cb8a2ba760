#pragma once
// A press landed on this element.
// The nearest object from the element hit upward with an enabled component implementing this
// receives it.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
