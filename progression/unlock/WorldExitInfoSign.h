#pragma once
// The level the world exit needs, as a screen-space label over the exit's information sign. It
// sits on the sign and shows its label only while the sign itself is shown and in view.
//
// Set-up: on the sign object; cam; label (a HUD object, inactive); labelAnchor (a node over the
// sign, e.g. a child at the board's height).
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class WorldExitInfoSign : public engine::Component {
public:
    static constexpr float kViewMargin = 0.1f;  // of the screen: the label is shown whole or not at all

    engine::Camera* cam = nullptr;
    engine::GameObject* label = nullptr;
    engine::Transform* labelAnchor = nullptr;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void FollowAnchor();

    bool isShown_ = false;  // the sign is active
};
