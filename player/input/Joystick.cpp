/*
 * Turns one finger's events into a heading and a strength for the drag channels. A press claims
 * the stick; each drag then measures the finger's offset from the base in radii, passes it through
 * the virtual HandleInput, which rewrites input, and picks a heading by comparing it with
 * lastInput. A release clears input but keeps lastInput, so the next drag can be judged against
 * the old heading. Start must run first, as it centres the pivots and turns broadcasting on.
 */
#include "player/input/Joystick.h"

#include "core/events/GameEventsManager.h"
#include "core/events/OnDragDirChangedMassivielyEvent.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "core/events/OnDraggingEvent.h"
#include "core/events/SetInputBroadcastStatusEvent.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Vector2;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

}  // namespace

void Joystick::Start()
{
    SetInputBroadcastStatusEvent::Register(
        SetInputBroadcastStatusEvent::Callback::Bind<&Joystick::SetBroadcastStatus>(this));
    isSendingEventsValid = true;

    // With a centred pivot, the base's position is the centre that OnDrag measures from, and an
    // anchored position of zero puts the knob in the middle.
    background->SetPivot(kCentre);
    handle->SetAnchors(kCentre, kCentre);
    handle->SetPivot(kCentre);
    handle->SetAnchoredPosition(Vector2::zero());

    if (canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceOverlay)
        cam = nullptr;
    else if (canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceCamera)
        cam = canvas->worldCamera.Get();
}

void Joystick::OnDestroy()
{
    // The channel outlives the scene: a destroyed stick must not stay on it.
    if (!GameEventsManager::Instance()) return;
    SetInputBroadcastStatusEvent::UnRegister(
        SetInputBroadcastStatusEvent::Callback::Bind<&Joystick::SetBroadcastStatus>(this));
}

void Joystick::OnPointerDown(const engine::PointerEventData& eventData)
{
    if (IsOtherFinger(eventData)) return;
    fingerHeld_ = true;
    heldPointerId_ = eventData.pointerId;
    hasJustStartedToDrag = true;
    if (isSendingEventsValid) OnDragStartedEvent::Invoke();
}

void Joystick::OnDrag(const engine::PointerEventData& eventData)
{
    if (IsOtherFinger(eventData)) return;

    const Vector2 centre = engine::RectTransformUtility::WorldToScreenPoint(cam, background->position());
    const Vector2 radius = background->size() * 0.5f;
    const float scale = canvas->scaleFactor();
    const Vector2 offset = eventData.position - centre;
    // Dividing by radius times canvas scale turns screen pixels into radii: 100 pixels right of
    // centre, with radius 100 and scale 2, gives x = 0.5.
    input = Vector2(offset.x / (radius.x * scale), offset.y / (radius.y * scale));
    const float magnitude = input.Magnitude();
    const Vector2 normalised = input.Normalized();
    // The magnitude passed on is the raw length; input may come back zeroed or shortened, and the
    // knob is drawn from that result.
    HandleInput(magnitude, normalised, radius, cam);
    handle->SetAnchoredPosition(Vector2::Scale(input, radius) * handleRange);

    Vector2 direction = input;
    // Near the centre small wobbles keep the previous heading.
    const bool heldInFreeZone = !hasJustStartedToDrag && magnitude <= freeEffectZone &&
                                Vector2::Angle(input, lastInput) < 90.0f;
    if (heldInFreeZone) {
        direction = lastInput;
    } else {
        if (!hasSetTheStartingCondition) {
            hasSetTheStartingCondition = true;
            // Decided once per press, since only a release clears the flag: a first heading within
            // 45 degrees of the previous drag's last one counts as the same course.
            isStartDirSameWithLastMove = Vector2::Angle(lastInput, input) <= 45.0f;
        }
        // A drag that starts off the last heading turns sharply at once; later ones on a swing past 90.
        const bool startsOffCourse = hasJustStartedToDrag && !isStartDirSameWithLastMove;
        const bool isSharpTurn = startsOffCourse || Vector2::Angle(input, lastInput) > 90.0f;
        if (isSharpTurn) OnDragDirChangedMassivielyEvent::Invoke();
        // The first-drag test stays pending until a movement state listens for sharp turns.
        if (OnDragDirChangedMassivielyEvent::HasListiner()) hasJustStartedToDrag = false;
        lastInput = input;
    }

    if (isSendingEventsValid) {
        // A multiplier of 0.9 and an input length of 0.5 give 1 - 0.5 * 0.9 = 0.55; a full-length
        // input gives 1 whatever the multiplier. The strength follows the current input even when
        // the heading is held from lastInput.
        const float strength = 1.0f + (input.Magnitude() - 1.0f) * engine::Mathf::Clamp01(multiplier);
        OnDraggingEvent::Invoke({direction.Normalized(), strength});
    }
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2 /*radius*/, const engine::Camera* /*camera*/)
{
    // The limit is inclusive; lengths above it and up to 1 pass unchanged, and longer ones are cut
    // to 1.
    if (magnitude <= deadZone)
        input = Vector2::zero();
    else if (magnitude > 1.0f)
        input = normalised;
}

void Joystick::OnPointerUp(const engine::PointerEventData& eventData)
{
    if (IsOtherFinger(eventData)) return;
    // A forced release keeps the holder, so the finger still down goes on steering and other
    // fingers stay ignored.
    if (!releasingWithoutTouch_) fingerHeld_ = false;
    input = Vector2::zero();
    handle->SetAnchoredPosition(Vector2::zero());
    isStartDirSameWithLastMove = false;
    hasSetTheStartingCondition = false;
    if (isSendingEventsValid) OnDragEndedEvent::Invoke();
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const
{
    Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect, screenPosition, cam, local))
        return Vector2::zero();
    const Vector2 size = baseRect->size();
    // The local point counts from the touch area's pivot; adding pivot * size makes it count from
    // the lower-left corner, and subtracting anchorMax * size from the base's anchor. With width
    // 400, pivot 0.5, anchor 0 and local x -50, the result is -50 - 0 + 200 = 150.
    return local - Vector2::Scale(background->anchorMax(), size) + Vector2::Scale(baseRect->pivot(), size);
}

void Joystick::SetBroadcastStatus(bool status)
{
    if (!status) {
        // Ends a drag in progress while broadcasting is still on; the finger itself stays down.
        releasingWithoutTouch_ = true;
        // The call is virtual, so a variant that hides its base on release does so here too.
        OnPointerUp(engine::PointerEventData{});
        releasingWithoutTouch_ = false;
    }
    isSendingEventsValid = status;
}

bool Joystick::IsOtherFinger(const engine::PointerEventData& eventData) const
{
    // A forced release carries no real pointer id and must pass, and a free stick accepts any
    // finger.
    if (releasingWithoutTouch_ || !fingerHeld_ || eventData.pointerId == heldPointerId_) return false;
    // A release missed while the stick was switched off frees it.
    return scene().GetService<engine::EventSystem>().IsPointerDown(heldPointerId_);
}
