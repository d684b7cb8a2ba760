#pragma once
// A pressable UI piece: a press and a release on it while it is interactable call onClick.
// It needs a raycast-target graphic on its object or below it to be hit.
#include "engine/scene/Component.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Button() { AddKindBits(UiKind::kButton); }

    bool interactable = true;
    UiEvent onClick;

    // Its own flag, enabled on an active object, and no canvas group above it forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_ > 0; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    void OnDisable() override;

private:
    int pressed_ = 0;  // pointers holding it down
};

}  // namespace engine
