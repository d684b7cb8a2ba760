#pragma once
// Behaviour tuning of one animal kind (designer data). Times are seconds of the game clock,
// distances world units, angles degrees; (min, max) pairs are drawn uniformly between both ends.
#include "animals/NavMeshAreas.h"
#include "core/tools/RandomInRanges.h"
#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

class AnimalData : public engine::Asset {
public:
    using engine::Asset::Asset;

    // Walking and idling.
    float animalWalkSpeed = 1.5f;
    float animalWalkAcceleration = 8.0f;
    float animalWalkAngularSpeed = 240.0f;  // degrees per second
    float animalEscapeTurnSpeed = 240.0f;
    engine::Vector2 idleStateSafeTimeRange{1.0f, 3.0f};
    engine::Vector2 idleToWalkChanceRange{0.0f, 1.0f};
    float idleToWalkChance = 0.5f;  // walk when the draw is at least this
    float offDistanceWalkRange = 2.0f;
    engine::Vector2 walkRange{3.0f, 8.0f};
    engine::Vector2 walkRangeOnPasture{1.0f, 3.0f};
    engine::Vector2 walkToIdleStateChanceRange{0.0f, 1.0f};
    float walkToIdleStateChance = 0.5f;
    float maxWalkStateTime = 8.0f;

    // Jumping.
    float JumpTimer = 0.0f;  // not read
    int jumpChance = 0;      // jump when the draw is at least this
    RandomInRanges jumpChanceRange;
    float jumpTime = 0.8f;
    engine::AnimationCurve jumpCurve;
    float jumpHeight = 1.5f;
    engine::AnimationCurve jumpHeightCurve;

    // Escaping.
    float escapeNormalSpeed = 3.0f;
    float startEscapeSpeed = 5.0f;
    float deAccelerationEscapeTime = 1.0f;
    RandomInRanges escapeDirOffetRange;
    float escapeRandonDirChance = 0.7f;
    engine::Vector2 escapeRandomDirChanceRange{0.0f, 1.0f};
    engine::Vector2 escape180turnChanceRange{0.0f, 1.0f};
    engine::AnimationCurve edgeSpeedCurve;
    float escapeEdgeTurnTime = 0.6f;
    float escape180turnChance = 0.9f;
    float animalEscape180TurnSqrDistance = 9.0f;
    RandomInRanges escape180TurnDegreeRange;
    engine::Vector2 escapeNormalOffsetDirTimeRange{1.0f, 2.0f};
    engine::Vector2 escape180OffsetDirTimeRange{1.0f, 2.0f};
    RandomInRanges escapeEdgeturnRange;
    float jumpPointCheckerDis = 1.5f;
    engine::LayerMask jumpPointCheckerLayer;
    float nonLinkJumpM = 4.0f;
    engine::Vector2 afterJumpWalkRange{2.0f, 4.0f};
    float edgeCheckerDistance = 1.5f;
    engine::LayerMask edgeLayerMask;

    // Catch and flight into the backpack.
    float catchTime = 1.5f;
    float coughtAnimTime = 0.6f;
    float coughtAnimHeight = 2.0f;
    engine::AnimationCurve aoughtAnimHeightCurve;
    engine::AnimationCurve aoughtAnimScaleCurve;
    engine::Ease coughtTweenType = engine::Ease::Linear;
    float minWaitTimeToAccelerate = 0.0f;  // not read

    // Hop into a pasture.
    float pastureEnteringTime = 0.6f;
    float pastureEnteringHeight = 1.5f;
    float pastureEnteringScale = 0.2f;
    engine::AnimationCurve pastureEnteringHeightCurve;
    engine::Ease pastureEnteringTweenType = engine::Ease::Linear;  // not read

    // Following a customer.
    float animalDistanceToCustomer = 1.5f;
    NavMeshAreas followCustomerAreas = NavMeshAreas::All;
};
