#include "engine/ui/Canvas.h"

#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::SetScaleFactor(float factor)
{
    scale_ = factor;
    if (isActiveAndEnabled()) Refresh();
}

Vector2 Canvas::size() const
{
    const RectTransform* rt = rect_.Get();
    return rt ? rt->sizeDelta() : Vector2::zero();
}

Rect Canvas::screenRect() const
{
    if (inset_) return screenRect_;
    const RectTransform* rt = rect_.Get();
    return rt ? rt->rect() : Rect{};
}

bool Canvas::isRootCanvas() const
{
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponentOfKind<Canvas>(UiKind::kCanvas)) return false;
    return true;
}

Camera* Canvas::eventCamera() const
{
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

RectTransform& Canvas::rectTransform()
{
    if (RectTransform* rt = rect_.Get()) return *rt;
    RectTransform* rt = gameObject().GetComponentOfKind<RectTransform>(UiKind::kRectTransform);
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    rect_.Reset(rt);
    return *rt;
}

void Canvas::Refresh()
{
    RectTransform& rt = rectTransform();
    if (!isRootCanvas()) {
        rt.drivenByCanvas_ = false;  // moved under another canvas: laid out like any rectangle
        inset_ = false;
        return;
    }
    const ScreenSize screen = app().screenSize();
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    float factor = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : scale_;
    if (!(factor > 0.0f)) factor = 1.0f;
    appliedScale_ = factor;
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    // The safe rectangle, in screen pixels from the bottom left; insets beyond the screen leave an
    // empty rectangle at the screen's edge rather than a negative one.
    float left = 0.0f, bottom = 0.0f, safeWidth = width, safeHeight = height;
    if (fitSafeArea) {
        const SafeAreaInsets insets = app().safeAreaInsets();
        left = Mathf::Clamp(static_cast<float>(insets.left), 0.0f, width);
        bottom = Mathf::Clamp(static_cast<float>(insets.bottom), 0.0f, height);
        safeWidth = width - left - Mathf::Clamp(static_cast<float>(insets.right), 0.0f, width - left);
        safeHeight = height - bottom - Mathf::Clamp(static_cast<float>(insets.top), 0.0f, height - bottom);
    }
    const float centreX = left + safeWidth * 0.5f;
    const float centreY = bottom + safeHeight * 0.5f;

    // Canvas units become pixels (overlay) or the world size of a pixel on the camera's plane.
    Transform& t = transform();
    float unitScale = factor;
    if (const Camera* camera = eventCamera(); camera && height > 0.0f) {
        const float halfHeight = camera->orthographic
                                     ? camera->orthographicSize
                                     : planeDistance * Mathf::Tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
        unitScale *= 2.0f * halfHeight / height;
        t.SetPosition(camera->ScreenToWorldPoint({centreX, centreY, planeDistance}));
        t.SetRotation(camera->transform().rotation());
    } else {
        t.SetPosition({centreX, centreY, 0.0f});
        t.SetRotation(Quaternion::Identity());
    }
    t.SetLocalScale({unitScale, unitScale, unitScale});

    rt.drivenByCanvas_ = true;
    rt.anchorMin_ = rt.anchorMax_ = Vector2::zero();
    rt.pivot_ = {0.5f, 0.5f};
    rt.sizeDelta_ = {safeWidth / factor, safeHeight / factor};
    inset_ = safeWidth != width || safeHeight != height;
    screenRect_ = {-centreX / factor, -centreY / factor, width / factor, height / factor};
    // Children keep their anchored positions in a resized canvas, and moves made through their
    // Transforms (or a new parent) since the last refresh are taken into the layout.
    rt.SyncSubtree();
}

void Canvas::Awake() { rectTransform(); }

void Canvas::OnEnable()
{
    scene().GetService<UiSystem>().Register(*this);
    Refresh();
}

void Canvas::OnDisable()
{
    if (auto* ui = scene().FindService<UiSystem>()) ui->Unregister(*this);
}

}  // namespace engine
