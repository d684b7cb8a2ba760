/*
 * Shows the base at the pressing finger and hides it on release, with Joystick doing the tracking
 * and broadcasting after each step.
 */
#include "player/input/FloatingJoystick.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void FloatingJoystick::Start()
{
    Joystick::Start();
    background->gameObject().SetActive(false);
}

void FloatingJoystick::OnPointerDown(const engine::PointerEventData& eventData)
{
    if (IsOtherFinger(eventData)) return;
    background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
    background->gameObject().SetActive(true);
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(const engine::PointerEventData& eventData)
{
    if (IsOtherFinger(eventData)) return;
    // Reached only for the holding finger or a forced release, so lifting a second finger leaves
    // the base visible.
    background->gameObject().SetActive(false);
    Joystick::OnPointerUp(eventData);
}
