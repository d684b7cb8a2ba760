#pragma once
// The animal's blackboard: everything its actions and decisions keep per animal (wander target,
// timers, escape state). Every agent carries one; the template supplies data and hpPos, all the
// rest is run-time state, false, zero or empty until set. An empty timer means "not running".
#include <functional>
#include <optional>

#include "animals/NavMeshAreas.h"
#include "core/tools/Timer.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}  // namespace engine

class AnimalData;
class AnimalLock;
class AnimalsHP;
class Hunter;
class Tweener_Vector3;

struct AnimalValues {
    AnimalData* data = nullptr;
    std::optional<Timer> idleToWalkTimer;
    std::optional<Timer> walkTimer;
    std::optional<Timer> escapeNormalOffsetDirectionTimer;
    std::optional<Timer> escape18OffsetDirectionTimer;
    std::optional<Timer> escapeEdgeDirectionTimer;
    std::optional<Timer> catchTimer;
    std::optional<Timer> jumpPopintDetectedTimer;
    std::function<void(const engine::Vector3& origin, float radius, float minDistance)> setIdleRandomDestination;
    std::function<void()> addPopintBackEvent;
    engine::Vector3 walkDes;
    float offDisWalkRange = 0.0f;
    bool shouldChooseAnotherDes = false;
    bool isInHunterField = false;
    bool isInTargetedByHunter = false;
    Hunter* hunter = nullptr;
    engine::Transform* hunterTransform = nullptr;
    engine::Transform* hunterBackTransform = nullptr;
    std::function<void()> onAnimalCought;
    AnimalsHP* myHP = nullptr;
    AnimalLock* animalLock = nullptr;
    engine::Transform* hpPos = nullptr;
    bool isReachedJumpPointOnEscape = false;
    bool isDetectedJumpPointOnEscape = false;
    engine::Vector3 jumpDirection;
    engine::Vector3 startJumpPos;
    engine::Vector3 endJumpPos;
    bool hasJumpedFinished = false;
    bool hasJumpedCancelled = false;
    Tweener_Vector3* jumpTweener = nullptr;  // the running jump's
    engine::WeakRef<Tweener_Vector3> keptJumpTweener;  // reused jump after jump
    std::function<void(const engine::Vector3& pos)> onAnimalJumpingUpdate;
    float currentEscapeSpeed = 0.0f;
    float currentEscapeRotationSpeed = 0.0f;
    engine::TweenId deAccelerationTween = engine::kNoTween;
    float rndOffsetDirection = 0.0f;  // degrees
    bool isEscapeEdgeTurnHappened = false;
    bool isEscape180TurnHappened = false;
    engine::Vector3 lastEdgeNormal;
    float escapeAccelerationTime = 0.0f;
    bool hasAnimalHunted = false;
    int walkableAreasIndex = AreaMask(NavMeshAreas::None);
    engine::Vector2 walkRange;  // (min, max)
    bool hasAnimalPlacedOnPasture = false;
    engine::Transform* customerTransform = nullptr;
    bool isFollowingCustomerValid = false;
    bool hasReachedCustomer = false;
    float currentAnimalDstToCustomer = 1.0f;
    std::function<bool()> isCustomerWaitingInLine;
    std::function<bool()> hasCustomerStartedPayAction;
    bool isWaitingInLine = false;
};
