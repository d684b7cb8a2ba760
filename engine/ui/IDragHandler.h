#pragma once
// The pointer that pressed this element moved while dragging, wherever it is now.
// The nearest object from the element hit upward with an enabled component implementing this
// receives it.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
