/*
 * Follows each pressed pointer from press to release and passes its events to the handlers chosen
 * at the press. PointerDown fills a Pointer slot from a raycast through UiSystem and an upward
 * search with FindHandler. PointerMove starts and feeds a drag, while PointerUp and PointerCancel
 * both end in Release, which sends the closing events and empties the slot. Events go out through
 * Deliver, which checks the handler again just before calling it. Moves and releases for an id
 * that is not pressed are ignored.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The nearest enabled component implementing Interface, from the object upward.
template <class Interface>
Component* FindHandler(GameObject* start)
{
    // A disabled component does not stop the search, which goes on to the next component and then
    // to the parent. Where one object has several matches, the first in component order wins.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<Interface*>(c.get())) return c.get();
    return nullptr;
}

GameObject* OwnerOf(Component* c) { return c ? &c->gameObject() : nullptr; }

}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {}

void EventSystem::PointerDown(int pointerId, const Vector2& screen)
{
    if (Pointer* stale = Find(pointerId)) Release(*stale, false);  // its release never came
    Pointer* p = nullptr;
    for (auto& slot : pointers_)
        if (!slot->down) p = slot.get();
    if (!p) p = pointers_.emplace_back(std::make_unique<Pointer>()).get();
    *p = Pointer{};
    p->down = true;
    p->data.pointerId = pointerId;
    p->data.position = p->data.pressPosition = screen;
    p->data.eligibleForClick = true;

    GameObject* hit = HitObject(screen);
    p->rawPress = hit;
    p->current = hit;
    p->handlers[kDown] = FindHandler<IPointerDownHandler>(hit);
    p->handlers[kUp] = FindHandler<IPointerUpHandler>(hit);
    p->handlers[kClick] = FindHandler<IPointerClickHandler>(hit);
    p->handlers[kBeginDrag] = FindHandler<IBeginDragHandler>(hit);
    p->handlers[kDrag] = FindHandler<IDragHandler>(hit);
    p->handlers[kEndDrag] = FindHandler<IEndDragHandler>(hit);
    Component* press = p->handlers[kDown].Get();
    // An object that handles only clicks still counts as the pressed one, which matters when
    // PointerMove compares it with the dragged one.
    p->press = OwnerOf(press ? press : p->handlers[kClick].Get());
    p->drag = OwnerOf(p->handlers[kDrag].Get());

    Deliver<IPointerDownHandler>(*p, kDown, [](IPointerDownHandler& h, const PointerEventData& d) { h.OnPointerDown(d); });
}

void EventSystem::PointerMove(int pointerId, const Vector2& screen)
{
    Pointer* p = Find(pointerId);
    if (!p) return;
    const Vector2 delta = screen - p->data.position;
    p->data.position = screen;
    p->data.delta = delta;
    const auto drag = [](IDragHandler& h, const PointerEventData& d) { h.OnDrag(d); };
    if (!p->data.dragging) {
        if (!p->handlers[kDrag].Get()) return;
        // A negative threshold would turn positive when squared, so it counts as 0. With a
        // threshold of 10, a move of (6, 8) from the press has squared length 100 and starts the
        // drag.
        const float threshold = dragThreshold > 0.0f ? dragThreshold : 0.0f;
        if ((screen - p->data.pressPosition).SqrMagnitude() < threshold * threshold) return;
        p->data.dragging = true;
        // Dragging a list by a button inside it gives up the button's click, because press and
        // drag are different objects. An object that handles both keeps its click.
        if (p->press.Get() != p->drag.Get()) p->data.eligibleForClick = false;
        Deliver<IBeginDragHandler>(*p, kBeginDrag, [](IBeginDragHandler& h, const PointerEventData& d) { h.OnBeginDrag(d); });
    }
    // The move that crosses the threshold also reaches OnDrag, right after OnBeginDrag. If that
    // handler cancelled the pointer, Release has cleared the handlers and nothing is delivered
    // here.
    if (delta != Vector2::zero()) Deliver<IDragHandler>(*p, kDrag, drag);
}

void EventSystem::PointerUp(int pointerId, const Vector2& screen)
{
    Pointer* p = Find(pointerId);
    if (!p) return;
    // The delta has to be taken before the old position is overwritten.
    p->data.delta = screen - p->data.position;
    p->data.position = screen;
    Release(*p, true);
}

void EventSystem::PointerCancel(int pointerId)
{
    if (Pointer* p = Find(pointerId)) {
        p->data.delta = Vector2::zero();
        Release(*p, false);
    }
}

bool EventSystem::IsPointerDown(int pointerId) const { return Find(pointerId) != nullptr; }

int EventSystem::pressedPointerCount() const
{
    int count = 0;
    for (const auto& slot : pointers_) count += slot->down ? 1 : 0;
    return count;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const
{
    const Pointer* p = Find(pointerId);
    return p ? &p->data : nullptr;
}

bool EventSystem::IsPointerOverUi(const Vector2& screen) { return HitObject(screen) != nullptr; }

EventSystem::Pointer* EventSystem::Find(int pointerId)
{
    for (auto& slot : pointers_)
        if (slot->down && slot->data.pointerId == pointerId) return slot.get();
    return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int pointerId) const
{
    for (const auto& slot : pointers_)
        if (slot->down && slot->data.pointerId == pointerId) return slot.get();
    return nullptr;
}

GameObject* EventSystem::HitObject(const Vector2& screen)
{
    Graphic* hit = scene_.GetService<UiSystem>().RaycastTop(screen);
    return hit ? &hit->gameObject() : nullptr;
}

void EventSystem::Release(Pointer& p, bool allowClick)
{
    // What lies under the release is judged before any handler can change the UI.
    GameObject* hit = allowClick ? HitObject(p.data.position) : nullptr;
    p.current = hit;
    Component* click = p.handlers[kClick].Get();
    // Comparing handlers rather than hit objects lets a press on a button's label and a release on
    // its background still click. The null test on click matters because a press and a release
    // that both find no handler would otherwise match.
    const bool clicks = allowClick && p.data.eligibleForClick && click && FindHandler<IPointerClickHandler>(hit) == click;

    Deliver<IPointerUpHandler>(p, kUp, [](IPointerUpHandler& h, const PointerEventData& d) { h.OnPointerUp(d); });
    if (clicks)
        Deliver<IPointerClickHandler>(p, kClick, [](IPointerClickHandler& h, const PointerEventData& d) { h.OnPointerClick(d); });
    if (p.data.dragging)
        Deliver<IEndDragHandler>(p, kEndDrag, [](IEndDragHandler& h, const PointerEventData& d) { h.OnEndDrag(d); });
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    // The slot stays marked as down while the handlers above run, so a PointerDown for another id
    // made from one of them cannot take it over.
    p.down = false;
    for (auto& h : p.handlers) h.Reset();
    p.rawPress.Reset();
    p.press.Reset();
    p.drag.Reset();
    p.current.Reset();
}

// Copies the weak references into the event data just before a handler sees it, since an earlier
// handler may have destroyed one of the objects.
void EventSystem::RefreshObjects(Pointer& p)
{
    p.data.rawPointerPress = p.rawPress.Get();
    p.data.pointerPress = p.press.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.pointerCurrentRaycast = p.current.Get();
}

// Interface must be the one that PointerDown searched for when it filled this handler entry; the
// cast result is used without a null test and relies on that pairing.
template <class Interface, class Call>
void EventSystem::Deliver(Pointer& p, Handler which, Call call)
{
    Component* c = p.handlers[which].Get();
    if (!c || !c->isActiveAndEnabled()) return;
    RefreshObjects(p);
    call(*dynamic_cast<Interface*>(c), p.data);
}

}  // namespace engine
