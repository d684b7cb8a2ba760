#pragma once
// A pooled banknote. It flies along an arc from where it was paid to its place (a slot of the
// cash grid or an unlock pad), turning to its landed yaw and bulging on the way, and vanishes
// back into its pool when it is collected.
#include <functional>
#include <vector>

#include "core/pool/PooledMonobehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/util/Delegate.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

class MoneyStackData;

class Money : public PooledMonobehaviour {
public:
    // Designer references.
    engine::MeshRenderer* myRenderer = nullptr;  // its bounds give the note's sizes
    engine::GameObject* moneyObject = nullptr;   // the visible model, a child

    MoneyStackData* data = nullptr;  // set by Create
    int cashValue = 0;
    engine::Vector3 originalRotation;  // Euler degrees when created
    engine::Vector3 targetRotation;    // (0, landed yaw, 0)
    engine::Vector3 originalScale;
    std::vector<std::function<void()>> onSplashEnded;    // the landing callbacks
    std::vector<std::function<void()>> onMoneyCollected;  // the collected callbacks
    bool hasSizesSet = false;
    // What the collector calls to collect the note: holds OnCashDone.
    std::vector<engine::Delegate<void()>> OnCashDoneAction;

    // An active note from the template's pool, with data set and its sizes measured once.
    static Money* Create(Money& prefab, MoneyStackData& data);

    int CashValue() const { return cashValue; }
    float MyWidth() const { return myWidth_; }    // world size along z
    float MyLenght() const { return myLenght_; }  // along x
    float MyHeight() const { return myHeight_; }  // along y

    void SetDemintionsSize();
    // Starts a flight; either callback may be empty.
    void SetAnimationValues(const engine::Vector3& startPostion, const engine::Vector3& targetPosition,
                            engine::Transform& parent, int cashValue, std::function<void()> onSplashEnded,
                            std::function<void()> onMoneyCollected);
    void OnCashAnimPlaying(float t);
    void OnCashDone();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnFlightEnded();

    float myWidth_ = 0.0f;
    float myLenght_ = 0.0f;
    float myHeight_ = 0.0f;
    engine::TweenId flight_ = engine::kNoTween;
};
