#pragma once
// The pointer that pressed this element moved past the drag threshold (only for a press with a
// drag handler). The nearest object from the element hit upward with an enabled component
// implementing this receives it.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
