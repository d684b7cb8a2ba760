#pragma once
// Tuning of one character's movement, shared by its idle and move states. Designer data: the
// values live in content/.
#include "engine/assets/Asset.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

class ParticleSystemSource;

class CharacterData : public engine::Asset {
public:
    float rotationSpeed = 10.0f;  // base turn rate of the move states
    // Over a sharp turn, by its progress 0..1: the speed lost each physics step (a fraction of
    // full speed) and the turn rate gained each step (times the multiplier).
    engine::AnimationCurve massiveTurnMoveSpeedCurve;
    float massiveTurnRotationSpeedMultiplier = 1.0f;
    engine::AnimationCurve massiveTurnRotationSpeedCurve;
    float massiveTurnActionTime = 0.3f;          // seconds
    float characterEndtMoveAnimBlendTime = 0.3f;  // stop time from full speed, seconds
    engine::Ease characterEndtMoveTweenType = engine::Ease::OutQuad;
    ParticleSystemSource* footStepParticle = nullptr;  // template (a prefab's stored component)
    engine::LayerMask marketLayer;
    engine::LayerMask wildHuntLayer;

    using Asset::Asset;
};
