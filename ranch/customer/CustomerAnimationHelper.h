#pragma once
// Sits on the customer's animated model and turns its clips' events into the customer's calls:
// each footstep ("OnFootStepParticle") puffs dust, the end of a shop animation
// ("OnBuyAnimationActionsDone") counts one shopping action.
#include "engine/anim/IAnimationEventListener.h"
#include "engine/scene/Component.h"

class Customer;

class CustomerAnimationHelper : public engine::Component, public engine::IAnimationEventListener {
public:
    static constexpr const char* kFootStepEvent = "OnFootStepParticle";
    static constexpr const char* kBuyActionDoneEvent = "OnBuyAnimationActionsDone";

    Customer* customer = nullptr;

    void OnFootStepParticle();
    void OnBuyAnimationActionsDone();

    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};
