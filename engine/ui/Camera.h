#pragma once
// A view into the scene, for projecting between world and screen. It looks along its transform's
// forward (+z) with its up (+y) on top of the screen; screen x grows toward its right().
// Screen points are pixels from the bottom-left corner of the host's screen, with z the depth in
// metres along the view (negative behind the camera). Viewport points are the same in 0..1.
// The transform's scale is ignored.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Ray.h"

namespace engine {

class Scene;

class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees (perspective)
    // On a landscape screen the angle spans the screen's width instead of its height, so things
    // keep the size a portrait screen of the same device shows them at (and portrait is as
    // before). Off: the angle is always the vertical one.
    bool fieldOfViewOnLongSide = false;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in metres (orthographic)
    std::string targetTexture;      // empty: draws to the screen; else the picture UI images of that sprite show
    float depth = 0.0f;             // draw order among cameras, lower first

    // The first enabled camera tagged "MainCamera" (in the order they were enabled), or null.
    static Camera* FindMain(Scene& scene);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height of the screen
    // The vertical angle the view spans on this screen, in degrees (perspective).
    float verticalFieldOfView() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // screen.z is the depth along the view at which the point is taken.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
