#pragma once
// The pointer that pressed this element was released, wherever it is now.
// The nearest object from the element hit upward with an enabled component implementing this
// receives it.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
