/*
 * Counts the pointers holding the button down and passes a click on to onClick unless the button's
 * own state or a canvas group above it forbids that.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const
{
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

void Button::OnPointerDown(const PointerEventData&) { ++pressed_; }

void Button::OnPointerUp(const PointerEventData&)
{
    // Disabling the button during a press zeroes the count, so a release that arrives after it is
    // enabled again finds nothing to subtract.
    if (pressed_ > 0) --pressed_;
}

void Button::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnDisable() { pressed_ = 0; }

}  // namespace engine
