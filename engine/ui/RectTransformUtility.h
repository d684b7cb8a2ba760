#pragma once
// Conversions between screen points and UI rectangles. The camera is the one the rectangle's
// canvas is seen through: null for an overlay canvas (whose world is screen pixels), the canvas's
// camera in camera mode; Canvas::eventCamera() gives the right one.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

struct RectTransformUtility {
    // The world point: pixels with z 0 when camera is null.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    // Where the screen point meets the rectangle's plane, in world space. False when it misses
    // the plane (seen edge-on, behind the camera) or the rectangle is scaled to nothing.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                   const Camera* camera, Vector3& world);
    // The same point in the rectangle's own space (where RectTransform::rect() lives).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen, const Camera* camera);
    // The same for a plane given by the world images of a local origin and of the local x and y
    // unit steps: the local (x, y) where the screen point meets it.
    static bool ScreenPointToPlanePoint(const Vector3& origin, const Vector3& stepX, const Vector3& stepY,
                                        const Vector2& screen, const Camera* camera, Vector2& local);
};

}  // namespace engine
