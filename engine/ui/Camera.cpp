/*
 * Projects points between world, viewport and screen, using the half extents that HalfExtentOf
 * works out from the camera's settings and the screen's shape. The screen methods only convert
 * pixels to or from 0..1 and leave the projection to the viewport ones. Enabling a camera enters
 * it in the scene's CameraRegistry, where FindMain looks it up by tag, and disabling takes it out.
 */
#include "engine/ui/Camera.h"

#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CameraRegistry.h"

namespace engine {

namespace {

// Half the view's extent at one metre of depth (perspective) or in metres (orthographic).
struct HalfExtent {
    float x;
    float y;
};

HalfExtent HalfExtentOf(const Camera& camera)
{
    const float aspect = camera.aspect();
    if (camera.orthographic) return {camera.orthographicSize * aspect, camera.orthographicSize};
    float h = Mathf::Tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Here h is still the half width, so dividing by the aspect makes it the half height: 90
    // degrees at aspect 2 gives 1 / 2 = 0.5, and the x returned is 0.5 * 2 = 1.
    if (camera.fieldOfViewOnLongSide && aspect > 1.0f) h /= aspect;
    return {h * aspect, h};
}

}  // namespace

Camera* Camera::FindMain(Scene& scene)
{
    const CameraRegistry* registry = scene.FindService<CameraRegistry>();
    return registry ? registry->FindByTag("MainCamera") : nullptr;
}

int Camera::pixelWidth() const { return app().screenSize().width; }
int Camera::pixelHeight() const { return app().screenSize().height; }

float Camera::aspect() const
{
    const ScreenSize screen = app().screenSize();
    // A screen with no height counts as square, which avoids dividing by zero.
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

float Camera::verticalFieldOfView() const
{
    const float aspect = this->aspect();
    if (!fieldOfViewOnLongSide || aspect <= 1.0f) return fieldOfView;
    // Tangents scale with the aspect, angles do not: 90 degrees at aspect 2 becomes 2 * atan(0.5),
    // about 53 degrees rather than 45.
    return 2.0f * Mathf::Atan(Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad) / aspect) * Mathf::Rad2Deg;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Transform& t = transform();
    const Vector3 view = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const HalfExtent half = HalfExtentOf(*this);
    float x = view.x / half.x;
    float y = view.y / half.y;
    if (!orthographic) {
        // A point in the camera's own plane would divide by zero; keep it finite and on its side.
        const float w = Mathf::Abs(view.z) < 1e-6f ? (view.z < 0.0f ? -1e-6f : 1e-6f) : view.z;
        x /= w;
        y /= w;
    }
    // Maps -1..1 across the view to 0..1, so the centre lands on 0.5. The depth stays in metres,
    // which ViewportToWorldPoint needs to reverse the projection.
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    const HalfExtent half = HalfExtentOf(*this);
    // Perspective extents are per metre of depth and grow with z, so at depth 0 every viewport
    // point falls on the camera's position.
    const float depthScale = orthographic ? 1.0f : viewport.z;
    const Vector3 view((viewport.x * 2.0f - 1.0f) * half.x * depthScale, (viewport.y * 2.0f - 1.0f) * half.y * depthScale,
                       viewport.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const
{
    const ScreenSize size = app().screenSize();
    const float w = size.width > 0 ? static_cast<float>(size.width) : 1.0f;
    const float h = size.height > 0 ? static_cast<float>(size.height) : 1.0f;
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const
{
    const ScreenSize size = app().screenSize();
    return {viewport.x * static_cast<float>(size.width), viewport.y * static_cast<float>(size.height), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const
{
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are parallel; only their origins differ.
    if (orthographic) return Ray(onNear, transform().forward());
    // The direction through the point one metre deep, which stays defined with a near plane at 0.
    return Ray(onNear, ViewportToWorldPoint({viewport.x, viewport.y, 1.0f}) - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    // The depth given here is dropped, as ViewportPointToRay picks its own.
    const Vector3 viewport = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({viewport.x, viewport.y});
}

void Camera::OnEnable() { scene().GetService<CameraRegistry>().Add(*this); }

void Camera::OnDisable()
{
    if (auto* registry = scene().FindService<CameraRegistry>()) registry->Remove(*this);
}

}  // namespace engine
