#pragma once
// Adds up the money collected within a short window and then shows the sum once as a floating
// "+ N$" label near where the first value of the window was collected.
#include <optional>

#include "core/events/CollectAnimEvent.h"
#include "core/tools/Timer.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}  // namespace engine

class CollectedAnimData;
class MoneyStackData;

class CollectedAnimHandler : public engine::Component {
public:
    CollectedAnimData* data = nullptr;
    MoneyStackData* moneyStackData = nullptr;  // not read
    engine::Camera* mainCamera = nullptr;
    int currentAddedCash = 0;  // the window's running sum
    std::optional<Timer> cashAddTimer;
    engine::Vector3 pos;  // where the window's first value was collected (world), then the label's screen point
    bool isUpdatingTimerValid = false;  // a window is open

    void OnCashCollected(CashCollection collected);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowAnim();

    bool registered_ = false;
};
