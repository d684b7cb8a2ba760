/*
 * Computes a UI rectangle from its parent's rectangle, its anchors, pivot and size, and keeps the
 * Transform's local x and y in step with it. Rectangles are found by recursion up the parents,
 * while Sync settles position both ways: it takes up a move made on the Transform, or writes the
 * place the layout wants. The applied fields hold the last result, which is how Sync tells the two
 * apart.
 */
#include "engine/ui/RectTransform.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vector2 RectTransform::anchoredPosition() const
{
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(const Vector2& anchor)
{
    // A first placement is measured here against the old anchors; left until after the change, the
    // object would stay put and anchoredPosition_ would absorb the new anchors.
    Sync();
    anchorMin_ = anchor;
    SyncSubtree();
}

void RectTransform::SetAnchorMax(const Vector2& anchor)
{
    Sync();
    anchorMax_ = anchor;
    SyncSubtree();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max)
{
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncSubtree();
}

void RectTransform::SetPivot(const Vector2& pivot)
{
    Sync();
    pivot_ = pivot;
    SyncSubtree();
}

void RectTransform::SetSizeDelta(const Vector2& sizeDelta)
{
    Sync();
    sizeDelta_ = sizeDelta;
    SyncSubtree();
}

void RectTransform::SetAnchoredPosition(const Vector2& position)
{
    // Takes up a pending Transform move now; otherwise the Sync below would find it and overwrite
    // the position just assigned.
    Sync();
    anchoredPosition_ = position;
    Sync();
}

void RectTransform::SetIgnoresSafeArea(bool ignores)
{
    Sync();
    ignoresSafeArea_ = ignores;
    SyncSubtree();
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

// Parent {-100, -50, 200, 100}, anchors 0 to 1, sizeDelta (-20, -10) and a centred pivot give size
// (180, 90) and the result {-90, -45, 180, 90}.
Rect RectTransform::RectIn(const Rect& parent) const
{
    const Vector2 low = parent.min() + Vector2::Scale(anchorMin_, parent.size());
    const Vector2 high = parent.min() + Vector2::Scale(anchorMax_, parent.size());
    const Vector2 size = high - low + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector3 RectTransform::position() const
{
    Sync();
    return transform().position();
}

void RectTransform::SetPosition(const Vector3& world)
{
    // Brings the reference up to date first. With a stale one, the second Sync would shift the
    // object off the requested point by the reference's change.
    Sync();
    transform().SetPosition(world);
    Sync();
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const
{
    const Rect parent = ParentRect();
    Sync(parent);
    const Rect r = RectIn(parent);
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0.0f});
    corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0.0f});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0.0f});
}

Canvas* RectTransform::canvas() const
{
    Canvas* top = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponentOfKind<Canvas>(UiKind::kCanvas)) top = c;
    return top;
}

void RectTransform::Sync(const Rect& parentRect) const
{
    if (drivenByCanvas_) return;
    Transform& t = transform();
    const Vector2 reference = AnchorReference(parentRect);
    const Vector3 local = t.localPosition();
    const Vector2 current(local.x, local.y);
    const void* parent = t.parent();

    // Where the object stands now wins when something other than the layout put it there; the
    // reference it was put against is the one in force at the time (the parent's, if new).
    bool keepCurrent = false;
    // After a change of parent, an unchanged local position keeps anchoredPosition_; a changed one
    // is measured against the new parent's reference.
    if (!synced_ || parent != appliedParent_) {
        if (!synced_ || current != appliedLocal_) {
            anchoredPosition_ = current - reference;
            keepCurrent = true;
        }
    } else if (current != appliedLocal_) {
        // Moved to x 30 from a reference of 0, the offset is 30; if the reference has since become
        // 50, the object lands at 80.
        anchoredPosition_ = current - appliedReference_;
        // With the reference unchanged, current is kept exactly, without rounding from subtracting
        // and adding it back.
        keepCurrent = appliedReference_ == reference;
    }
    const Vector2 placed = keepCurrent ? current : reference + anchoredPosition_;
    if (placed != current) t.SetLocalPosition({placed.x, placed.y, local.z});
    appliedLocal_ = placed;
    appliedReference_ = reference;
    appliedParent_ = parent;
    synced_ = true;
}

void RectTransform::SyncSubtree(const Rect& parentRect) const
{
    // Goes before the children: one that ignores the safe area may be measured through this
    // object's world placement.
    Sync(parentRect);
    const Rect own = RectIn(parentRect);
    for (Transform* child : transform().children())
        if (const RectTransform* rt = child->gameObject().GetComponentOfKind<const RectTransform>(UiKind::kRectTransform)) rt->SyncSubtree(rt->LayoutParent(own));
}

Rect RectTransform::ParentRect() const
{
    const Transform* parent = transform().parent();
    if (!parent) return {};
    const RectTransform* rt = parent->gameObject().GetComponentOfKind<const RectTransform>(UiKind::kRectTransform);
    return LayoutParent(rt ? rt->rect() : Rect{});
}

Rect RectTransform::LayoutParent(const Rect& parentRect) const
{
    if (!ignoresSafeArea_ || drivenByCanvas_) return parentRect;
    const Canvas* root = canvas();
    const Transform* parent = transform().parent();
    if (!root || !parent || !root->insetFromScreen()) return parentRect;
    const Rect screen = root->screenRect();
    if (parent == &root->transform()) return screen;
    // Deeper down: the screen's corners through the world into the parent's space.
    const Transform& canvasTransform = root->transform();
    const Vector3 a = parent->InverseTransformPoint(canvasTransform.TransformPoint({screen.xMin(), screen.yMin(), 0.0f}));
    const Vector3 b = parent->InverseTransformPoint(canvasTransform.TransformPoint({screen.xMax(), screen.yMax(), 0.0f}));
    // A mirrored or half-turned parent swaps the corners, so they are sorted again.
    return Rect::MinMax({Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}, {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)});
}

// Across a parent from x -100 to 100 with anchors 0 and 1, a pivot of 0.25 gives -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const
{
    const Vector2 low = parentRect.min() + Vector2::Scale(anchorMin_, parentRect.size());
    const Vector2 high = parentRect.min() + Vector2::Scale(anchorMax_, parentRect.size());
    return low + Vector2::Scale(high - low, pivot_);
}

}  // namespace engine
