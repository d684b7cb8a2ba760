#pragma once
// The HUD's cash display: shows the stored cash each time the money channel says it changed, and
// bounces ("SignBounce") when the number is not the one it showed before.
#include "engine/scene/Component.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

class PlayerData;

class MoneyCounter : public engine::Component {
public:
    static constexpr const char* kBounceClip = "SignBounce";

    PlayerData* playerData = nullptr;
    engine::Animation* myAnimation = nullptr;
    engine::Text* moneyText = nullptr;
    int lastAmount = 0;  // the last value shown

    void OnMoneyCollected();

    void Start() override;
    void OnDestroy() override;

private:
    int CashAmount() const;

    bool registered_ = false;
};
