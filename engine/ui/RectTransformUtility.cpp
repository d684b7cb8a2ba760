/*
 * Maps screen points onto the planes of UI rectangles and world points back to the screen. The
 * rectangle queries sync the layout, describe the plane by an origin and two step vectors, and
 * hand it to ScreenPointToPlanePoint, which solves a small linear system. The outputs are written
 * only on success.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Rows are (a, b) and (c, d). Doubles limit the loss when nearly equal float products are
// subtracted.
double Det2(double a, double b, double c, double d) { return a * d - b * c; }

// Determinant of the columns a, b, c.
double Det3(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return double(a.x) * Det2(b.y, c.y, b.z, c.z) - double(b.x) * Det2(a.y, c.y, a.z, c.z) +
           double(c.x) * Det2(a.y, b.y, a.z, b.z);
}

}  // namespace

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world)
{
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToPlanePoint(const Vector3& origin, const Vector3& stepX, const Vector3& stepY,
                                                   const Vector2& screen, const Camera* camera, Vector2& local)
{
    if (!camera) {
        // An overlay canvas is seen straight along +z from any depth: only x and y matter.
        const double det = Det2(stepX.x, stepY.x, stepX.y, stepY.y);
        if (std::fabs(det) < 1e-12) return false;  // edge-on or scaled to nothing
        const double rx = double(screen.x) - origin.x;
        const double ry = double(screen.y) - origin.y;
        // Origin (100, 50), steps (2, 0) and (0, 2) and screen point (110, 56) give det 4 and
        // local (20 / 4, 12 / 4) = (5, 3).
        local = {static_cast<float>(Det2(rx, stepY.x, ry, stepY.y) / det),
                 static_cast<float>(Det2(stepX.x, rx, stepX.y, ry) / det)};
        return true;
    }
    // origin + x stepX + y stepY = ray origin + t direction, solved by Cramer's rule.
    const Ray ray = camera->ScreenPointToRay(screen);
    // Moving t direction to the left side of the equation negates it, which makes it the third
    // column.
    const Vector3 back = -ray.direction;
    const double det = Det3(stepX, stepY, back);
    if (std::fabs(det) < 1e-12) return false;
    const Vector3 r = ray.origin - origin;
    const double t = Det3(stepX, stepY, r) / det;
    if (t < 0.0) return false;  // behind the camera
    local = {static_cast<float>(Det3(r, stepY, back) / det), static_cast<float>(Det3(stepX, r, back) / det)};
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                              const Camera* camera, Vector3& world)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    world = rect.transform().TransformPoint({local.x, local.y, 0.0f});
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                              const Camera* camera, Vector2& local)
{
    rect.Sync();
    const Transform& t = rect.transform();
    // Differences of transformed points carry the rotation and scale of the whole parent chain, so
    // the solved x and y come out in the rectangle's own units.
    const Vector3 origin = t.TransformPoint(Vector3::zero());
    return ScreenPointToPlanePoint(origin, t.TransformPoint(Vector3::right()) - origin,
                                   t.TransformPoint(Vector3::up()) - origin, screen, camera, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen,
                                                        const Camera* camera)
{
    Vector2 local;
    // Contains runs only after a hit, since local holds no answer otherwise.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine
