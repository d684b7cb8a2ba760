#pragma once
// The level-up page. When a pasture's unlock asks for it, the page cuts the player's input, shows
// the level just reached, the kind's name and its turning model, and lets the player close it
// only once the OK button has come up (3.5 s later). The new level is announced to the rest of
// the game when the closing clip has ended, and the input comes back then.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Animation;
class GameObject;
class Text;
}  // namespace engine

class AnimalInfo;
class PlayerData;

class LevelUpPageHandler : public engine::Component {
public:
    static constexpr const char* kPopUpClip = "LevelUp_PopUP";
    static constexpr const char* kActivateOkButtonClip = "ActivateOkButton";
    static constexpr const char* kCloseClip = "LevelUp_Close";
    static constexpr float kOkButtonDelay = 3.5f;  // seconds the model is shown before OK comes up

    PlayerData* playerData = nullptr;
    engine::GameObject* parent = nullptr;  // the page's root, inactive while closed
    engine::Animation* myAnimation = nullptr;
    engine::Text* animalNameText = nullptr;
    engine::Text* levelText = nullptr;

    void OpenLvlUpPage(AnimalInfo* info);
    void ActivateOkButton();
    void OnOkButton();
    // Called by the event at the end of the closing clip.
    void OnCloseAnimationDone();

    void Start() override;
    void OnDestroy() override;

private:
    void Play(const char* clip) const;

    bool registered_ = false;
};
