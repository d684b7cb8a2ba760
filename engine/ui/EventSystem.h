#pragma once
// Turns the host's pointer reports into UI events. Each pointer id (a finger, the mouse) is
// tracked on its own from press to release.
//
// Press: the topmost raycast-target element under the pointer is hit (UiSystem's draw order);
// for each kind of event the nearest object from it upward with an enabled handler component is
// chosen then and keeps that pointer's events until release: OnPointerDown at once; once the
// pointer has moved dragThreshold pixels from the press (and a drag handler was found),
// OnBeginDrag followed by OnDrag, then OnDrag on every move that changes the position.
// Release: OnPointerUp, then OnPointerClick if the click handler under the release is the one
// chosen at the press (and no drag went to another object), then OnEndDrag if dragging.
// A release moves nothing: report the last position with PointerMove first.
// Handlers disabled or inactive by the time of an event miss it.
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneService.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Component;
class GameObject;
class Scene;

class EventSystem : public SceneService {
public:
    explicit EventSystem(Scene& scene);

    float dragThreshold = 10.0f;  // pixels

    void PointerDown(int pointerId, const Vector2& screen);
    void PointerMove(int pointerId, const Vector2& screen);
    void PointerUp(int pointerId, const Vector2& screen);
    // The pointer is gone without a release (the page lost focus): up and end of drag, no click.
    void PointerCancel(int pointerId);

    bool IsPointerDown(int pointerId) const;
    int pressedPointerCount() const;
    // The pointer's current data, or null when it is not pressed.
    const PointerEventData* pointerData(int pointerId) const;
    // Whether a raycast-target UI element lies under the screen point.
    bool IsPointerOverUi(const Vector2& screen);

private:
    enum Handler { kDown, kUp, kClick, kBeginDrag, kDrag, kEndDrag, kHandlerCount };
    struct Pointer {
        bool down = false;
        PointerEventData data;
        WeakRef<Component> handlers[kHandlerCount];
        WeakRef<GameObject> rawPress, press, drag, current;
    };

    Pointer* Find(int pointerId);
    const Pointer* Find(int pointerId) const;
    GameObject* HitObject(const Vector2& screen);
    void Release(Pointer& pointer, bool allowClick);
    void RefreshObjects(Pointer& pointer);
    template <class Interface, class Call>
    void Deliver(Pointer& pointer, Handler which, Call call);

    Scene& scene_;
    // Kept for the life of the service (a released pointer's slot is reused), so a handler that
    // reports another pointer never moves the one being handled.
    std::vector<std::unique_ptr<Pointer>> pointers_;
};

}  // namespace engine
