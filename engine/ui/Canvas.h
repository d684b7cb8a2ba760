#pragma once
// The root of a screen-space UI. A root canvas (one with no canvas above it) spans the screen:
// its rectangle is the screen size divided by the scale factor, and it places its own object so
// that its children's world positions come out in screen pixels (overlay) or on a plane
// planeDistance in front of worldCamera that exactly covers that camera's view (camera mode; with
// no camera it behaves as an overlay). A canvas inside another canvas is laid out like any
// rectangle and draws with the root.
//
// A root canvas that fits the safe area (fitSafeArea) is the screen less the application's
// safe-area insets: its rectangle, and so every anchor inside it, keeps clear of a notch or a status
// bar, while pointer positions and the camera still see the whole screen. A rectangle that must
// reach the screen's edges anyway (a shade, a touch area) says so with
// RectTransform::SetIgnoresSafeArea. With zero insets both are the screen.
//
// The canvas follows the screen size and the camera when the UI system refreshes (each frame
// after LateUpdate, before pointer events are handled and before a snapshot is taken) and when it
// is enabled.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiKind.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas final : public Component {
public:
    Canvas() { AddKindBits(UiKind::kCanvas); }

    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    WeakRef<Camera> worldCamera;  // camera mode
    float planeDistance = 100.0f;
    int sortingOrder = 0;  // higher draws on top; overlay canvases draw over camera canvases
    bool fitSafeArea = false;  // a root canvas keeps to the screen's safe area

    // The factor in use: the CanvasScaler's on this object if it has an enabled one, else the set one.
    float scaleFactor() const { return appliedScale_; }
    void SetScaleFactor(float factor);
    Vector2 size() const;  // in canvas units
    // The whole screen in the canvas's own space (canvas units, like rectTransform().rect()); the
    // canvas's rectangle itself unless it keeps to a safe area smaller than the screen.
    Rect screenRect() const;
    bool insetFromScreen() const { return inset_; }
    bool isRootCanvas() const;
    // The camera pointer positions are read with: worldCamera in camera mode, else null.
    Camera* eventCamera() const;
    // The rectangle of the canvas's object (added on first use if the object has none).
    RectTransform& rectTransform();

    // Follows the screen size, scale factor and camera now.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;

    float scale_ = 1.0f;
    float appliedScale_ = 1.0f;
    WeakRef<RectTransform> rect_;
    int systemSlot_ = -1;
    unsigned serial_ = 0;  // order of enabling, for canvases of equal sorting order
    Rect screenRect_;
    bool inset_ = false;  // the safe area is smaller than the screen
};

}  // namespace engine
