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

bool Canvas::isRootCanvas() const
{
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Camera* Canvas::eventCamera() const
{
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

RectTransform& Canvas::rectTransform()
{
    if (RectTransform* rt = rect_.Get()) return *rt;
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    rect_.Reset(rt);
    return *rt;
}

void Canvas::Refresh()
{
    RectTransform& rt = rectTransform();
    if (!isRootCanvas()) {
        rt.drivenByCanvas_ = false;  // moved under another canvas: laid out like any rectangle
        return;
    }
    const ScreenSize screen = app().screenSize();
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    float factor = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : scale_;
    if (!(factor > 0.0f)) factor = 1.0f;
    appliedScale_ = factor;
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);

    // Canvas units become pixels (overlay) or the world size of a pixel on the camera's plane.
    Transform& t = transform();
    float unitScale = factor;
    if (const Camera* camera = eventCamera(); camera && height > 0.0f) {
        const float halfHeight = camera->orthographic
                                     ? camera->orthographicSize
                                     : planeDistance * Mathf::Tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
        unitScale *= 2.0f * halfHeight / height;
        t.SetPosition(camera->ScreenToWorldPoint({width * 0.5f, height * 0.5f, planeDistance}));
        t.SetRotation(camera->transform().rotation());
    } else {
        t.SetPosition({width * 0.5f, height * 0.5f, 0.0f});
        t.SetRotation(Quaternion::Identity());
    }
    t.SetLocalScale({unitScale, unitScale, unitScale});

    rt.drivenByCanvas_ = true;
    rt.anchorMin_ = rt.anchorMax_ = Vector2::zero();
    rt.pivot_ = {0.5f, 0.5f};
    rt.sizeDelta_ = {width / factor, height / factor};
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
