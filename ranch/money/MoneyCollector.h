#pragma once
// The trigger volume over the cash grid. When the player walks in it collects the stacked
// notes one every collectRate, the newest first, each turning into a money splash that flies to
// the HUD money counter; once started it goes on until nothing is left, wherever the player
// walks. Payments booked while it collects come straight to it and play out as splashes from
// the paying customers, one per customer each tick.
#include <map>
#include <optional>
#include <vector>

#include "core/tools/Timer.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}  // namespace engine

class Money;
class MoneyStackData;
class SimpleAudioEvent;
class SplashData;
class TutorialHelper;

class MoneyCollector : public engine::Component, public engine::ITriggerListener {
public:
    // Designer references.
    MoneyStackData* data = nullptr;
    SplashData* moneySplashData = nullptr;
    engine::Transform* moneySplashTarget = nullptr;  // the HUD point the splashes fly to
    engine::Transform* pasture1Transform = nullptr;  // pointed at by the unlock-pasture step
    TutorialHelper* unlockPasture1Tutorial = nullptr;
    TutorialHelper* collectMoneyTutorial = nullptr;
    SimpleAudioEvent* coinSFX = nullptr;  // played for every note or splash collected; may be unset

    // Run-time state.
    std::vector<Money*> onCollectActions;  // stacked notes not yet collected, oldest first
    std::vector<engine::Transform*> instantCollectTransform;  // never emptied
    std::map<engine::Transform*, int> instantCollectingInfo;
    std::map<engine::Transform*, int> tmpInstantCollectingInfo;
    int instantCollectCashAmount = 0;
    int instantCashValue = 0;
    bool isCollectingValid = false;
    std::optional<Timer> collectTimer;
    // Since the collector came alive: notes handed in by the stackers and notes collected (the
    // direct payments' splashes are not notes). Every note sent is collected in the end.
    int notesAdded = 0;
    int notesCollected = 0;

    // The live collector (the first created wins); null when none is alive.
    static MoneyCollector* Instance() { return instance_.Get(); }

    bool IsCollecting() const { return isCollectingValid; }
    void OnCashAdded(Money* money);
    void AddCashWhlieCollecting(engine::Transform* tr, int amount, int cashValue);
    void OnMoneySplashDone();

    void OnTriggerEnter(engine::Collider& other) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CollectMoney();
    void Collect();
    void InstantCollect();
    void PlayCoin();

    static engine::WeakRef<MoneyCollector> instance_;
};
