#pragma once
// Sits on the character's animated model: the footstep events of its clips ("OnFootStepParticle")
// raise a puff of dust through the move state.
#include "engine/anim/IAnimationEventListener.h"
#include "engine/scene/Component.h"

class CharacterMovment;

class CharacterAnimationHelper : public engine::Component, public engine::IAnimationEventListener {
public:
    static constexpr const char* kFootStepEvent = "OnFootStepParticle";

    CharacterMovment* characterMovment = nullptr;

    void OnFootStepParticle();

    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};
