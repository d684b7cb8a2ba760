/*
 * Keeps the list of canvases and walks their object trees in draw order, both to describe the UI
 * for drawing and to find what lies under a screen point. The public queries first refresh the
 * canvases, then pass a visitor to Walk, which sorts the root canvases and descends through
 * WalkObject. World placement, rectangle and group state are handed down from parent to child, so
 * they are not worked out again by climbing from every node. Draw order and hit order come from
 * the same walk and therefore agree.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKind.h"

namespace engine {

namespace {

// Camera canvases first (by their camera's depth), overlay canvases over them.
bool DrawsBefore(const Canvas* a, const Canvas* b, unsigned serialA, unsigned serialB)
{
    const Camera* camA = a->eventCamera();
    const Camera* camB = b->eventCamera();
    if ((camA == nullptr) != (camB == nullptr)) return camA != nullptr;
    if (camA && camA->depth != camB->depth) return camA->depth < camB->depth;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Serials differ between registered canvases, so equal ones still sort in a fixed order, the
    // earlier registered underneath.
    return serialA < serialB;
}

}  // namespace

// The hook captures this, so the system must stay alive and at the same address for as long as the
// scene can run it.
UiSystem::UiSystem(Scene& scene)
{
    // After the signs and splashes have moved for the frame, so the host's snapshot is current.
    scene.AddHook(ScenePhase::AfterLateUpdate, 900, [this] { Refresh(); });
}

void UiSystem::Refresh()
{
    // Refreshing a canvas must not register or unregister one, as that would change the vector
    // under this loop.
    for (Canvas* canvas : canvases_) canvas->Refresh();
}

UiSystem::Placement UiSystem::Placement::Child(const Transform& child) const
{
    const Vector3 p = child.localPosition();
    const Quaternion q = child.localRotation();
    const Vector3 s = child.localScale();
    Placement own;
    own.origin = Apply(p);
    // Three separate axis images can hold the shear that a rotated child gets under an unevenly
    // scaled parent; one rotation and one scale could not. The rectangle is left for WalkObject to
    // fill in.
    own.x = Direction(q * Vector3(s.x, 0.0f, 0.0f));
    own.y = Direction(q * Vector3(0.0f, s.y, 0.0f));
    own.z = Direction(q * Vector3(0.0f, 0.0f, s.z));
    return own;
}

// The world placement of a node's parent chain, composed from the root down the way the
// Transform composes it.
UiSystem::Placement UiSystem::PlacementOf(const Transform& node)
{
    return node.parent() ? PlacementOf(*node.parent()).Child(node) : Placement{}.Child(node);
}

// A visitor must not start another Walk, which would clear order_ during the loop, nor add or
// remove objects or components, which are being iterated too.
template <class Visit>
void UiSystem::Walk(Visit&& visit)
{
    order_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->isRootCanvas()) order_.push_back(canvas);
    std::sort(order_.begin(), order_.end(),
              [](const Canvas* a, const Canvas* b) { return DrawsBefore(a, b, a->serial_, b->serial_); });
    for (Canvas* canvas : order_) {
        const Transform& t = canvas->transform();
        Placement parent = t.parent() ? PlacementOf(*t.parent()) : Placement{};
        parent.rect = canvas->rectTransform().ParentRect();
        // Group state starts fresh here, so a CanvasGroup on an object above the root canvas has
        // no effect. Canvases nested further down are walked as ordinary objects and reported
        // under this root.
        WalkObject(t, *canvas, GroupState{}, parent, visit);
    }
}

// Visits the object's own graphics before its children, so children are drawn over their parent
// and later siblings over earlier ones. State is passed by value: a group changes it for this
// object and its descendants, not for its siblings.
template <class Visit>
void UiSystem::WalkObject(const Transform& node, const Canvas& canvas, GroupState state, const Placement& parent,
                          Visit& visit)
{
    // One pass over the components, most of which are a rectangle and one graphic.
    const GameObject& object = node.gameObject();
    const RectTransform* rt = nullptr;
    const CanvasGroup* group = nullptr;
    const Button* button = nullptr;
    Graphic* graphics[4];
    std::size_t graphicCount = 0;
    bool moreGraphics = false;
    for (const auto& c : object.components()) {
        // The static_casts below rely on these bits, so a class may set a bit only if it really
        // derives from the matching type.
        const std::uint8_t kind = c->kindBits();
        if (kind == 0) continue;  // not a UI piece
        if (kind & UiKind::kGraphic) {
            if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(c.get());
            else moreGraphics = true;
            continue;
        }
        if (!rt && (kind & UiKind::kRectTransform)) {
            rt = static_cast<const RectTransform*>(c.get());
            continue;
        }
        if (!button && (kind & UiKind::kButton)) {
            button = static_cast<const Button*>(c.get());
            continue;
        }
        if (!group && (kind & UiKind::kCanvasGroup)) group = static_cast<const CanvasGroup*>(c.get());
    }
    // A disabled group counts as absent. An incoming alpha of 0.5 and a group alpha of 0.5 give
    // 0.25, while the two flags can only be switched off on the way down, unless
    // ignoreParentGroups resets the state first.
    if (group && group->enabled()) {
        if (group->ignoreParentGroups) state = GroupState{};
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    // Reads the Transform as it stands without syncing it, which is why the queries call Refresh
    // before walking.
    Placement own = parent.Child(node);
    own.hasRect = rt != nullptr;
    if (rt) own.rect = rt->RectIn(rt->LayoutParent(parent.rect));  // a plain object lays out nothing inside it

    for (std::size_t i = 0; i < graphicCount; ++i)
        if (graphics[i]->isActiveAndEnabled()) visit(*graphics[i], canvas, state, button, own);
    // The array holds the first four graphics, and this second pass visits the fifth onward.
    // Disabled ones are counted in both passes, so none is visited twice or skipped by a shifted
    // count.
    if (moreGraphics) {
        std::size_t seen = 0;
        for (const auto& c : object.components())
            if (c->kindBits() & UiKind::kGraphic) {
                auto* graphic = static_cast<Graphic*>(c.get());
                if (++seen > 4 && graphic->isActiveAndEnabled()) visit(*graphic, canvas, state, button, own);
            }
    }
    // Checking activeSelf is enough, because an inactive child is not entered and its whole
    // subtree drops out with it.
    for (const Transform* child : node.children())
        if (child->gameObject().activeSelf()) WalkObject(*child, canvas, state, own, visit);
}

// Tests against the placement composed during the walk, so a tilted element is hit within its true
// outline, not within its screen bounds.
bool UiSystem::Hits(const Placement& placement, const Canvas& canvas, const Vector2& screen)
{
    Vector2 local;
    return RectTransformUtility::ScreenPointToPlanePoint(placement.origin, placement.x, placement.y, screen,
                                                         canvas.eventCamera(), local) &&
           placement.rect.Contains(local);
}

void UiSystem::CollectVisible(std::vector<UiElementView>& out)
{
    Refresh();
    out.clear();
    Walk([&out](const Graphic& graphic, const Canvas& canvas, const GroupState& state, const Button* button,
                const Placement& placement) {
        // Without a RectTransform a graphic has no size to draw.
        if (!placement.hasRect) return;
        const Camera* camera = canvas.eventCamera();
        UiElementView view;
        view.graphic = &graphic;
        view.object = &graphic.gameObject();
        view.sortingOrder = canvas.sortingOrder;
        const Rect& r = placement.rect;
        const Vector3 world[4] = {placement.Apply({r.xMin(), r.yMin(), 0.0f}), placement.Apply({r.xMin(), r.yMax(), 0.0f}),
                                  placement.Apply({r.xMax(), r.yMax(), 0.0f}), placement.Apply({r.xMax(), r.yMin(), 0.0f})};
        // Corner 0 seeds both bounds, and the loop reuses its projection.
        Vector2 low = RectTransformUtility::WorldToScreenPoint(camera, world[0]);
        Vector2 high = low;
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = i == 0 ? low : RectTransformUtility::WorldToScreenPoint(camera, world[i]);
            view.corners[i] = p;
            low = {Mathf::Min(low.x, p.x), Mathf::Min(low.y, p.y)};
            high = {Mathf::Max(high.x, p.x), Mathf::Max(high.y, p.y)};
        }
        view.screenRect = Rect::MinMax(low, high);
        // Measures one local unit step upward on the screen: on an overlay canvas, a total scale
        // of 2 gives 2 pixels per unit.
        view.pixelsPerUnit = Vector2::Distance(RectTransformUtility::WorldToScreenPoint(camera, placement.origin + placement.y),
                                               RectTransformUtility::WorldToScreenPoint(camera, placement.origin));
        view.color = graphic.color;
        // Changes the view's copy; the graphic keeps its own alpha.
        view.color.a *= state.alpha;
        // A graphic that is neither kind keeps the view's defaults, an Image with an empty sprite.
        if (graphic.kindBits() & UiKind::kImage) {
            const auto* image = static_cast<const Image*>(&graphic);
            view.kind = UiElementView::Kind::Image;
            view.sprite = image->sprite;
            view.imageType = image->type;
            view.fillMethod = image->fillMethod;
            view.fillOrigin = image->fillOrigin;
            view.fillClockwise = image->fillClockwise;
            view.fillAmount = image->fillAmount();
            view.preserveAspect = image->preserveAspect;
        } else if (graphic.kindBits() & UiKind::kText) {
            const auto* text = static_cast<const Text*>(&graphic);
            view.kind = UiElementView::Kind::Text;
            view.text = text->text;
            view.fontSize = text->fontSize;
            view.alignment = text->alignment;
        }
        view.hasButton = button != nullptr;
        view.interactable = button && state.interactable && button->interactable && button->isActiveAndEnabled();
        out.push_back(view);
    });
}

Graphic* UiSystem::RaycastTop(const Vector2& screen)
{
    Refresh();
    Graphic* top = nullptr;  // the last hit in draw order lies on top
    // Each hit replaces the one before, so the walk has to run to its end. A null result means
    // nothing was hit.
    Walk([&](Graphic& graphic, const Canvas& canvas, const GroupState& state, const Button*, const Placement& placement) {
        if (graphic.raycastTarget && state.blocksRaycasts && placement.hasRect && Hits(placement, canvas, screen))
            top = &graphic;
    });
    return top;
}

void UiSystem::RaycastAll(const Vector2& screen, std::vector<Graphic*>& out)
{
    Refresh();
    out.clear();
    Walk([&](Graphic& graphic, const Canvas& canvas, const GroupState& state, const Button*, const Placement& placement) {
        // The same test as in RaycastTop, so after the reversal the first entry is the graphic
        // RaycastTop would return.
        if (graphic.raycastTarget && state.blocksRaycasts && placement.hasRect && Hits(placement, canvas, screen))
            out.push_back(&graphic);
    });
    std::reverse(out.begin(), out.end());
}

void UiSystem::Register(Canvas& canvas)
{
    // The slot is the canvas's index in canvases_, and a negative one means not registered, so
    // registering twice does nothing. The list holds plain pointers, so a canvas must be
    // unregistered before it is destroyed.
    if (canvas.systemSlot_ >= 0) return;
    canvas.systemSlot_ = static_cast<int>(canvases_.size());
    canvas.serial_ = nextSerial_++;
    canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas)
{
    const int slot = canvas.systemSlot_;
    if (slot < 0) return;
    // The last canvas fills the gap: with A, B, C in slots 0, 1, 2, removing A moves C to slot 0.
    // This disturbs the list order, which Walk makes up for by sorting.
    Canvas* last = canvases_.back();
    canvases_[static_cast<std::size_t>(slot)] = last;
    last->systemSlot_ = slot;
    canvases_.pop_back();
    // Must come last: when the canvas is itself the last entry, the move above has just written
    // its old slot back.
    canvas.systemSlot_ = -1;
}

}  // namespace engine
