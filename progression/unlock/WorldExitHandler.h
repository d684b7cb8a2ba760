#pragma once
// The world exit: below unlckLevel only its information sign shows; from that level on (checked
// on the first frame and whenever the level-up page closes on a new level) the sign hides and
// the exit's pay pad shows. A pad already paid in full stays hidden.
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

class PlayerData;

class WorldExitHandler final : public engine::Component {
public:
    PlayerData* playerData = nullptr;
    int unlckLevel = 1;                        // the level from which the exit pad shows
    engine::GameObject* infoStuff = nullptr;   // shown below that level
    engine::GameObject* unlocker = nullptr;    // the exit's pay pad

    void OnLevelChanged();
    void CheckForExitWayAvailability();

    void Start() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};
