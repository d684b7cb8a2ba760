#pragma once
// The cashier: hands out numbered places in the pay line beside it and takes them back; holds the
// payments of customers standing in their places and, while the player stands on the cashier
// station, books them all into the player's cash at once; turns each booked payment into flying
// banknotes that land in a grid of stacks (or hands it straight to a collecting money collector).
#include <functional>
#include <string>
#include <vector>

#include "core/events/LegacyGameEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class MoneyCollector;
class MoneyStackData;
class MoneyStacker;
class PlayerData;
class TutorialHelper;

class CashStackHandler : public engine::Component {
public:
    // One payment waiting to be booked.
    struct CashStackHelper {
        int amount = 0;
        engine::Transform* customerTransform = nullptr;  // its notes start from there
        std::vector<std::function<void()>> onStackingFinished;

        CashStackHelper(int amount, engine::Transform* customerTransform, std::function<void()> onStackingFinished);
    };

    // Designer references and values.
    PlayerData* playerData = nullptr;
    float gapBetweenCustomers = 0.5f;
    MoneyStacker* moneyStackerPrefab = nullptr;
    engine::Transform* stackingStartPos = nullptr;  // the grid's corner, parent of landed notes
    MoneyStackData* data = nullptr;
    MoneyCollector* moneyCollector = nullptr;
    int maxCustomerCountInLine = 4;
    engine::GameObject* cashierEffect = nullptr;
    TutorialHelper* cashierTutorial = nullptr;
    TutorialHelper* collectMoneyTutorial = nullptr;

    // Run-time state.
    engine::Vector2 currentStackGridIndex;  // (column, row) of the next free slot
    int currentHeight = 0;                  // its layer
    int cashStackRecievedForTutorial = 0;
    bool isCashierPresent = false;
    bool isStackingTheCash = false;
    std::vector<CashStackHelper> cashStackHelper;
    int allCustomerStackActionsAddedCount = 0;
    int allCustomerRecievedLinePosCount = 0;
    std::vector<int> allLinePosesIndex;  // free place numbers, ascending
    int allStackingActionCount = 0;
    int currentStackingActionDoneCont = 0;
    // Told of every booking, with the payments entering the player's cash (the ranch's totals).
    std::vector<std::function<void(const std::vector<CashStackHelper>&)>> onPaymentsBooked;

    // The live cashier (the first created wins); null when none is alive.
    static CashStackHandler* Instance() { return instance_.Get(); }

    bool IsJoiningLineValid() const;
    // Takes the lowest free place; callers check that one is free.
    engine::Vector3 GetPayLinePos(float customerWidth, int& lineIndex);
    bool CheckAheadPayLineIndexes(int currentIndex, float customerWidth, int& newIndex, engine::Vector3& newPos);
    void OnCustomerLeft(int index);
    void SetStackInfo(int moneyAmount, engine::Transform* customerTransform, std::function<void()> onStackingFinished);
    void SetCashierStatus(bool status);
    engine::Vector2 GetNewGridIndex(int& height);
    void SetPreviouseGridIndex();
    void OnStackingEnded();
    void SetCahsierTutorial(const LegacyGameEvent::Parameters& parameters);
    void OnCollectMoneyTutorial(const LegacyGameEvent::Parameters& parameters);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StackTheCash();

    static engine::WeakRef<CashStackHandler> instance_;
    // The tutorial channels listened to from the first frame (assets: they outlive the scene).
    LegacyGameEvent* cashierActionsEvent_ = nullptr;
    LegacyGameEvent* collectMoneyActionsEvent_ = nullptr;
};
