#pragma once
// The HUD's carried / capacity text ("3 / 10", "Maxed!" when full) with a bounce on each change.
#include "engine/scene/Component.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

class PlayerData;

class HuntCapacityDisplay : public engine::Component {
public:
    static constexpr const char* kMaxedText = "Maxed!";

    PlayerData* playerData = nullptr;
    engine::Animation* myAnimation = nullptr;
    engine::Text* capacityText = nullptr;
    int lastAmount = 0;

    // A negative amount redraws the last count against the current capacity.
    void OnHuntCountChanged(int amount);

    void Start() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};
