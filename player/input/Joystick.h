#pragma once
// The on-screen stick: turns presses, drags and releases on its touch area into a normalised
// input and raises the drag channels. The level-up page switches its broadcasting off and on.
//
// One finger steers: while a finger holds the stick, presses, drags and releases of other
// fingers on the touch area are ignored (a resting second thumb must not end the drag).
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    float handleRange = 1.0f;     // how far the knob is drawn, in base radii
    float deadZone = 0.0f;        // input lengths at or below this are no input
    float freeEffectZone = 0.0f;  // raw lengths at or below this keep the previous heading
    engine::RectTransform* background = nullptr;  // the base
    engine::RectTransform* handle = nullptr;      // the knob, a child of the base
    engine::RectTransform* baseRect = nullptr;    // the touch area the base is placed in
    engine::Canvas* canvas = nullptr;
    engine::Camera* cam = nullptr;  // null for an overlay canvas
    bool hasJustStartedToDrag = false;
    bool isStartDirSameWithLastMove = false;
    bool hasSetTheStartingCondition = false;
    engine::Vector2 input;
    engine::Vector2 lastInput;  // survives releases
    float multiplier = 0.9f;    // how much the drag length weighs in the broadcast strength
    bool isSendingEventsValid = false;

    engine::Vector2 Input() const { return input; }
    void SetInput(engine::Vector2 value) { input = value; }

    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;
    void SetBroadcastStatus(bool status);

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    virtual void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                             const engine::Camera* camera);
    void OnDrag(const engine::PointerEventData& eventData) final;

protected:
    // An event of a finger other than the one holding the stick (variants test it before acting).
    bool IsOtherFinger(const engine::PointerEventData& eventData) const;

private:
    bool fingerHeld_ = false;
    int heldPointerId_ = 0;
    bool releasingWithoutTouch_ = false;  // the broadcast switch ends the drag, the finger stays
};
