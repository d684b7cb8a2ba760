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
    return serialA < serialB;
}

bool Hits(const Graphic& graphic, const Canvas& canvas, const Vector2& screen)
{
    const RectTransform* rt = graphic.rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, canvas.eventCamera());
}

}  // namespace

UiSystem::UiSystem(Scene& scene)
{
    // After the signs and splashes have moved for the frame, so the host's snapshot is current.
    scene.AddHook(ScenePhase::AfterLateUpdate, 900, [this] { Refresh(); });
}

void UiSystem::Refresh()
{
    for (Canvas* canvas : canvases_) canvas->Refresh();
}

template <class Visit>
void UiSystem::Walk(Visit&& visit)
{
    order_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->isRootCanvas()) order_.push_back(canvas);
    std::sort(order_.begin(), order_.end(),
              [](const Canvas* a, const Canvas* b) { return DrawsBefore(a, b, a->serial_, b->serial_); });
    for (const Canvas* canvas : order_) WalkObject(canvas->transform(), *canvas, GroupState{}, visit);
}

template <class Visit>
void UiSystem::WalkObject(const Transform& node, const Canvas& canvas, GroupState state, Visit& visit)
{
    const GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    const CanvasGroup* group = nullptr;
    const Button* button = nullptr;
    for (const auto& c : object.components()) {
        if (!group) group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!button) button = dynamic_cast<const Button*>(c.get());
    }
    if (group && group->enabled()) {
        if (group->ignoreParentGroups) state = GroupState{};
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    for (const auto& c : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->isActiveAndEnabled())
            visit(*graphic, canvas, state, button);
    for (const Transform* child : node.children()) WalkObject(*child, canvas, state, visit);
}

void UiSystem::CollectVisible(std::vector<UiElementView>& out)
{
    Refresh();
    out.clear();
    Walk([&out](const Graphic& graphic, const Canvas& canvas, const GroupState& state, const Button* button) {
        const RectTransform* rt = graphic.rectTransform();
        if (!rt) return;
        const Camera* camera = canvas.eventCamera();
        UiElementView view;
        view.graphic = &graphic;
        view.object = &graphic.gameObject();
        view.sortingOrder = canvas.sortingOrder;
        Vector3 world[4];
        rt->GetWorldCorners(world);
        Vector2 low = RectTransformUtility::WorldToScreenPoint(camera, world[0]);
        Vector2 high = low;
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, world[i]);
            view.corners[i] = p;
            low = {Mathf::Min(low.x, p.x), Mathf::Min(low.y, p.y)};
            high = {Mathf::Max(high.x, p.x), Mathf::Max(high.y, p.y)};
        }
        view.screenRect = Rect::MinMax(low, high);
        const Transform& t = rt->transform();
        view.pixelsPerUnit = Vector2::Distance(RectTransformUtility::WorldToScreenPoint(camera, t.TransformPoint({0, 1, 0})),
                                               RectTransformUtility::WorldToScreenPoint(camera, t.position()));
        view.color = graphic.color;
        view.color.a *= state.alpha;
        if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
            view.kind = UiElementView::Kind::Image;
            view.sprite = image->sprite;
            view.imageType = image->type;
            view.fillMethod = image->fillMethod;
            view.fillOrigin = image->fillOrigin;
            view.fillClockwise = image->fillClockwise;
            view.fillAmount = image->fillAmount();
            view.preserveAspect = image->preserveAspect;
        } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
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
    Walk([&](Graphic& graphic, const Canvas& canvas, const GroupState& state, const Button*) {
        if (graphic.raycastTarget && state.blocksRaycasts && Hits(graphic, canvas, screen)) top = &graphic;
    });
    return top;
}

void UiSystem::RaycastAll(const Vector2& screen, std::vector<Graphic*>& out)
{
    Refresh();
    out.clear();
    Walk([&](Graphic& graphic, const Canvas& canvas, const GroupState& state, const Button*) {
        if (graphic.raycastTarget && state.blocksRaycasts && Hits(graphic, canvas, screen)) out.push_back(&graphic);
    });
    std::reverse(out.begin(), out.end());
}

void UiSystem::Register(Canvas& canvas)
{
    if (canvas.systemSlot_ >= 0) return;
    canvas.systemSlot_ = static_cast<int>(canvases_.size());
    canvas.serial_ = nextSerial_++;
    canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas)
{
    const int slot = canvas.systemSlot_;
    if (slot < 0) return;
    Canvas* last = canvases_.back();
    canvases_[static_cast<std::size_t>(slot)] = last;
    last->systemSlot_ = slot;
    canvases_.pop_back();
    canvas.systemSlot_ = -1;
}

}  // namespace engine
