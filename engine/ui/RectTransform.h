#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Anchors (anchorMin, anchorMax) are fractions of the parent's rectangle. The object's own size
// is the span between its anchors plus sizeDelta; its pivot (a fraction of its own size) sits at
// anchoredPosition from the anchors' reference point (the anchors' span taken at the pivot).
// Sizes are in canvas units; the canvas scales them to pixels, so on an overlay canvas world
// positions (Transform::position) are screen pixels from the bottom-left corner.
//
// The layout writes the object's Transform local x and y; anchoredPosition is kept when the
// parent's rectangle changes or the object is moved to another parent without keeping its
// world placement. Moving the Transform directly (SetPosition, a tween) is honoured too: the
// anchored position follows from where the object was put. Rotation and scale are the Transform's.
//
// A rectangle that ignores the safe area is laid out against the whole screen (taken into its
// parent's space) instead of its parent's rectangle while its root canvas keeps to a safe area
// smaller than the screen: a shade or a touch area in a parent that fills the canvas still reaches
// every edge. Otherwise, and with no insets, it is laid out like any other.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    RectTransform() { AddKindBits(UiKind::kRectTransform); }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(const Vector2& anchor);
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& pivot);
    void SetSizeDelta(const Vector2& sizeDelta);
    void SetAnchoredPosition(const Vector2& position);
    bool ignoresSafeArea() const { return ignoresSafeArea_; }
    void SetIgnoresSafeArea(bool ignores);

    // In the object's own space, relative to its pivot, in canvas units.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // World placement of the pivot (screen pixels on an overlay canvas).
    Vector3 position() const;
    void SetPosition(const Vector3& world);
    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // The root canvas this object is laid out in, or null.
    Canvas* canvas() const;

private:
    friend class Canvas;
    friend struct RectTransformUtility;
    friend class UiSystem;

    // Picks up Transform moves made behind the layout's back, then places the Transform.
    void Sync() const { Sync(ParentRect()); }
    void Sync(const Rect& parentRect) const;
    // Syncs this object and the rectangles laid out inside it.
    void SyncSubtree() const { SyncSubtree(ParentRect()); }
    void SyncSubtree(const Rect& parentRect) const;
    Rect ParentRect() const;
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // The rectangle this one is laid out against, given its parent's: the parent's, or the whole
    // screen in the parent's space for one that ignores the safe area.
    Rect LayoutParent(const Rect& parentRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    bool drivenByCanvas_ = false;  // a root canvas places this transform itself
    bool ignoresSafeArea_ = false;

    // What the layout last wrote, to tell its own writes from moves made through the Transform.
    mutable Vector2 anchoredPosition_;
    mutable Vector2 appliedLocal_;
    mutable Vector2 appliedReference_;
    mutable const void* appliedParent_ = nullptr;
    mutable bool synced_ = false;
};

}  // namespace engine
