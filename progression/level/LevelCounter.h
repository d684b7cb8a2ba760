#pragma once
// The HUD's level display: hidden until the player has a level, then the level as a plain number.
// It only learns of a new level when the level-up page closes, and pulses then.
#include "engine/scene/Component.h"

namespace engine {
class Animation;
class GameObject;
class Text;
}  // namespace engine

class PlayerData;

class LevelCounter : public engine::Component {
public:
    PlayerData* playerData = nullptr;
    engine::GameObject* stuffParent = nullptr;  // the counter's visuals
    engine::Text* levelText = nullptr;
    engine::Animation* myAnimation = nullptr;  // its default clip is the pulse

    void OnLevelChanged();

    void Start() override;
    void OnDestroy() override;

private:
    int Level() const;
    void ShowLevel() const;

    bool registered_ = false;
};
