#pragma once
// The drag of the pointer that pressed this element ended with its release.
// The nearest object from the element hit upward with an enabled component implementing this
// receives it.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
