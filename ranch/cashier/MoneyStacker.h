#pragma once
// Turns one booked payment into banknotes: after its start delay it sends one note every
// stackRate from the paying customer into the next free slot of the cashier's grid, until the
// notes are worth the payment. When every note has landed it releases the customer and tells
// the cashier; when every note has been collected it goes back to its pool.
#include <functional>
#include <optional>
#include <vector>

#include "core/pool/PooledMonobehaviour.h"
#include "core/tools/Timer.h"
#include "engine/math/Vector3.h"
#include "ranch/cashier/CashStackHandler.h"

namespace engine {
class Transform;
}  // namespace engine

class MoneyStackData;

class MoneyStacker : public PooledMonobehaviour {
public:
    MoneyStackData* data = nullptr;  // designer reference on the template
    std::optional<CashStackHandler::CashStackHelper> stackHelper;
    engine::Transform* startPos = nullptr;  // the grid corner
    int allStackCount = 0;          // the payment
    int currentDoneStack = 0;       // value landed
    int currentCollectedMoney = 0;  // value collected
    int sentStackCount = 0;         // value sent
    int cashValue = 0;              // of each note of this payment
    bool isStackingValid = false;
    std::optional<Timer> stackTimer;
    std::vector<std::function<void()>> onStackingEndAction;

    // An active stacker from the template's pool.
    static MoneyStacker* Create(MoneyStacker& prefab);

    // The value of each note of a payment of amount.
    static int CashValueFor(const MoneyStackData& data, int amount);

    void InitialValue(const engine::Vector3& position, engine::Transform& parent,
                      const CashStackHandler::CashStackHelper& cashStackHelper, std::function<void()> onStackingEnd);
    void StartStacking(engine::Transform& startPos, float gapStartTime);
    void StackMoney();
    void OnStackEnded();
    void OnAllMoneyCollected();

    void Update() override;

private:
    void ReturnWhenDone();

    bool allLanded_ = false;  // the payment's customer has been released
};
