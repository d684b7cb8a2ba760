#pragma once
// The floor of an unlock pad: idles, plays its trigger clip while the player stands on it and
// eases back to idle when the player leaves.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animation;
}  // namespace engine

class CashArea : public engine::Component {
public:
    static constexpr const char* kIdle = "CashArea_Idle";
    static constexpr const char* kTrigger = "CashArea_Trigger";
    static constexpr const char* kBackToIdle = "CashArea_BackToIdle";
    static constexpr const char* kBackToIdleEnd = "OnBackToIdleAnimEnd";  // the back-to-idle clip's closing event

    engine::Animation* myAnimation = nullptr;

    void OnEnteredCashArea();
    void OnExitCashArea();
    void OnBackToIdleAnimEnd();

    void Start() override;
    void OnDestroy() override;

private:
    void Play(const char* clip);

    engine::WeakRef<engine::Animation> handlerOwner_;  // the player the handler was added to
    int backToIdleHandler_ = 0;
};
