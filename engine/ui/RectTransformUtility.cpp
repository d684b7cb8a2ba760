#include "engine/ui/RectTransformUtility.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world)
{
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                              const Camera* camera, Vector3& world)
{
    const Transform& t = rect.transform();
    const Vector3 scale = t.lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;

    // An overlay canvas is seen straight along +z from any depth; a camera sees along its ray.
    Vector3 origin(screen.x, screen.y, 0.0f);
    Vector3 direction = Vector3::forward();
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(screen);
        origin = ray.origin;
        direction = ray.direction;
    }
    const Vector3 normal = t.rotation() * Vector3::back();
    const float facing = Vector3::Dot(direction, normal);
    if (Mathf::Abs(facing) < 1e-6f) return false;
    const float distance = Vector3::Dot(t.position() - origin, normal) / facing;
    if (camera && distance < 0.0f) return false;
    world = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                              const Camera* camera, Vector2& local)
{
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    const Vector3 p = rect.transform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen,
                                                        const Camera* camera)
{
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine
