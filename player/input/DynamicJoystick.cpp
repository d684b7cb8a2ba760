/*
 * Moves the base to the pressing finger and lets it follow a long drag, leaving finger tracking
 * and the drag channels to Joystick, which each override calls last.
 */
#include "player/input/DynamicJoystick.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;

void DynamicJoystick::Start()
{
    Joystick::Start();
    background->gameObject().SetActive(false);
}

void DynamicJoystick::OnPointerDown(const engine::PointerEventData& eventData)
{
    // The same test inside Joystick::OnPointerDown would come too late: a second finger would
    // already have moved the base.
    if (IsOtherFinger(eventData)) return;
    background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
    onTouchDownEvent.Invoke();
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::OnPointerUp(const engine::PointerEventData& eventData)
{
    if (IsOtherFinger(eventData)) return;
    background->gameObject().SetActive(false);
    Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const engine::Camera* camera)
{
    if (magnitude > moveThreshold) {
        // The base trails the finger so that it never runs further than the threshold ahead.
        const Vector2 difference = Vector2::Scale(normalised * (magnitude - moveThreshold), radius);
        // With a threshold of 1, a magnitude of 1.5 and a radius of 100, the base shifts 0.5 * 100
        // = 50 units along the drag.
        background->SetAnchoredPosition(background->anchoredPosition() + difference);
    }
    Joystick::HandleInput(magnitude, normalised, radius, camera);
}
