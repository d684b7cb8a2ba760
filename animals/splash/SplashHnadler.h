#pragma once
// Starts every splash flight sent through SendSplashEvent: the picture comes from the flight's
// pool, flies under this object on the screen-space canvas, from the screen point of the
// sender's world start. Listens from its first frame until it is destroyed.
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class SendSplashEvent;
class SplashData;

class SplashHnadler : public engine::Component {
public:
    engine::Camera* mainCamera = nullptr;  // the game camera (the scene's main camera when unset)
    engine::RectTransform* mainCanvasRect = nullptr;  // the HUD canvas

    void SendSplash(SplashData* data);

    void Start() override;
    void OnDestroy() override;

private:
    SendSplashEvent* channel_ = nullptr;  // the channel asset listened to (it outlives the scene)
};
