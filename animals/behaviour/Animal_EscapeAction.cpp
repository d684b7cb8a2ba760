/*
 * Runs the flight from the hunter. Entering the state starts the tween that slows the first burst
 * and takes rotation away from the navigation agent; after that each Act picks a heading, probes
 * ahead for jump points and edges, then sets velocity and facing. A heading locked by an edge or a
 * jump point comes before the random turns, which bend the line leading straight away from the
 * hunter. What must last from one step to the next, timers included, is kept in the animal's
 * AnimalValues.
 */
#include "animals/behaviour/Animal_EscapeAction.h"

#include <cmath>
#include <initializer_list>
#include <optional>

#include "animals/AnimalData.h"
#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "hunting/hunter/Hunter.h"

namespace {

using engine::Vector3;

constexpr float kRayHeight = 0.25f;     // both look-ahead rays start this far above the animal
constexpr float kEdgeTurnSpeed = 1.0f;  // escape speed right after an edge turn
constexpr float kEdgeTurnRate = 10.0f;  // turn rate right after an edge turn
constexpr float kEdgeRecoveryTime = 0.3f;
constexpr float kFacingTolerance = 0.01f;

// Turns v about world up by degrees; +z turns toward +x.
Vector3 Yaw(float degrees, const Vector3& v)
{
    // A turn of 90 degrees takes (0, 0, 1) to (1, 0, 0); height and length stay as they were.
    const float a = degrees * engine::Mathf::Deg2Rad;
    const float c = engine::Mathf::Cos(a);
    const float s = engine::Mathf::Sin(a);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

Vector3 HunterPosition(const Agent& agent)
{
    const engine::Transform* hunter = agent.animalValues->hunterTransform;
    return hunter ? hunter->position() : agent.transform().position();
}

Vector3 AwayFromHunter(const Agent& agent)
{
    return (agent.transform().position() - HunterPosition(agent)).Normalized();
}

// The animal runs from the character the player has now: the stable may have parked the one it
// was given at set-up. Nobody answering (no character alive) keeps what it had.
void TakeActiveHunter(AnimalValues& values)
{
    if (!GameEventsManager::Instance()) return;
    Hunter* active = OnHunterInitializationEvent::Invoke();
    if (!active || active == values.hunter) return;
    values.hunter = active;
    values.hunterTransform = &active->transform();
    values.hunterBackTransform = active->HunterBackTransform();
}

bool Running(const std::optional<Timer>& timer) { return timer && !timer->IsTimerElapseCompleted(); }

float Uniform(Agent& agent, const engine::Vector2& range) { return agent.app().random().Range(range.x, range.y); }

}  // namespace

void Animal_EscapeAction::OnStateEnter(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    TakeActiveHunter(values);
    agent.myAnimator->SetBool("IsWalking", false);
    agent.myAnimator->SetBool("IsRunning", true);
    agent.navMeshAgent->ResetPath();
    engine::Tweens& tweens = agent.scene().GetService<engine::Tweens>();
    tweens.CancelAll(agent.gameObject());
    // With the defaults the speed falls from 5 to 3 units per second within one second. When
    // escapeAccelerationTime is not zero, the tween starts from whatever speed is stored.
    if (values.escapeAccelerationTime == 0.0f) values.currentEscapeSpeed = data.startEscapeSpeed;
    AnimalValues* owner = &values;
    values.deAccelerationTween =
        tweens.Value(agent.gameObject(), values.currentEscapeSpeed, data.escapeNormalSpeed,
                     data.deAccelerationEscapeTime, [owner](float v) { owner->currentEscapeSpeed = v; });
    values.currentEscapeRotationSpeed = data.animalEscapeTurnSpeed;
    values.isEscapeEdgeTurnHappened = false;
    values.isEscape180TurnHappened = false;
    values.escapeNormalOffsetDirectionTimer.reset();
    values.escape18OffsetDirectionTimer.reset();
    values.escapeEdgeDirectionTimer.reset();
    // FaceToDirection turns the body itself; the agent must not turn it too.
    agent.navMeshAgent->updateRotation = false;
    agent.navMeshAgent->isStopped = false;
}

void Animal_EscapeAction::OnStateExit(Agent&) {}

void Animal_EscapeAction::Act(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    // The characters swapped during the flight: the parked one is switched off.
    if (values.hunter && !values.hunter->isActiveAndEnabled()) TakeActiveHunter(values);
    // Must precede the checks below, which ask the timers whether they are still running.
    UpdateTimers(agent);
    const Vector3 away = AwayFromHunter(agent);
    Vector3 dir = values.isEscapeEdgeTurnHappened || values.isDetectedJumpPointOnEscape
                      ? values.lastEdgeNormal
                      : CheckForNormalTurn(agent, CheckFor180Turn(agent, away));
    // The probe leaves dir unchanged: a refused jump stores its heading in lastEdgeNormal, and Act
    // picks that up on the next step. The edge check comes after it and may still replace dir for
    // this step.
    CheckForJump(agent, dir);
    dir = CheckForEdgeDetection(agent, dir);
    agent.navMeshAgent->SetVelocity(dir * values.currentEscapeSpeed);
    FaceToDirection(agent, dir.Normalized());
}

Vector3 Animal_EscapeAction::CheckFor180Turn(Agent& agent, const Vector3& dir) const
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    if (Running(values.escape18OffsetDirectionTimer)) return dir;
    const float d2 = (agent.transform().position() - HunterPosition(agent)).SqrMagnitude();
    const float r = Uniform(agent, data.escape180turnChanceRange);
    // Reached only when the timer is over, so the flag holds for the timer's span and keeps
    // CheckForNormalTurn from drawing a new offset meanwhile.
    values.isEscape180TurnHappened = false;
    // Distances are squared, so 9 means within 3 units. With a draw between 0 and 1 and a
    // threshold of 0.9, about one draw in ten passes.
    if (d2 <= data.animalEscape180TurnSqrDistance && r >= data.escape180turnChance) {
        const float theta = data.escape180TurnDegreeRange.GetValue(agent.app().random());
        // CheckForNormalTurn still turns the result by this offset, so an old one would distort
        // the new heading.
        values.rndOffsetDirection = 0.0f;
        values.isEscape180TurnHappened = true;
        SetTimersFor180Turn(agent);
        return Yaw(theta, dir);
    }
    return dir;
}

Vector3 Animal_EscapeAction::CheckForNormalTurn(Agent& agent, const Vector3& dir) const
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    const bool ready = !Running(values.escapeNormalOffsetDirectionTimer);
    const float r = Uniform(agent, data.escapeRandomDirChanceRange);
    // With draws from 0 to 1 and the threshold 0.7, roughly three in ten pass once the timer is
    // over; after a failed draw the old offset stays in force and the next step draws again.
    if (ready && r >= data.escapeRandonDirChance && !values.isEscape180TurnHappened) {
        values.rndOffsetDirection = data.escapeDirOffetRange.GetValue(agent.app().random());
        SetTimersForNormalTurn(agent);
        return dir;  // the new offset shows from the next step
    }
    return Yaw(values.rndOffsetDirection, dir);
}

void Animal_EscapeAction::CheckForJump(Agent& agent, const Vector3& dir) const
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    // While the timer runs, isDetectedJumpPointOnEscape keeps its value too, so Act goes on using
    // lastEdgeNormal for jumpTime seconds.
    if (Running(values.jumpPopintDetectedTimer)) return;
    engine::RaycastHit hit;
    values.isDetectedJumpPointOnEscape = agent.scene().GetService<engine::PhysicsWorld>().Raycast(
        agent.transform().position() + Vector3(0.0f, kRayHeight, 0.0f), dir, data.jumpPointCheckerDis,
        data.jumpPointCheckerLayer, hit);
    if (!values.isDetectedJumpPointOnEscape) return;
    values.jumpPopintDetectedTimer = Timer(agent.time().time(), data.jumpTime);
    const float v = data.jumpChanceRange.GetValue(agent.app().random());
    if (v >= static_cast<float>(data.jumpChance)) {
        values.jumpDirection = hit.normal * -1.0f;
        values.isReachedJumpPointOnEscape = true;
    } else {
        // Refused: run along the gully for the timer's span.
        values.lastEdgeNormal = Yaw(data.escapeEdgeturnRange.GetValue(agent.app().random()), hit.normal);
    }
}

Vector3 Animal_EscapeAction::CheckForEdgeDetection(Agent& agent, const Vector3& dir) const
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    if (Running(values.escapeEdgeDirectionTimer)) return dir;
    engine::RaycastHit hit;
    const bool hitEdge = agent.scene().GetService<engine::PhysicsWorld>().Raycast(
        agent.transform().position() + Vector3(0.0f, kRayHeight, 0.0f), dir, data.edgeCheckerDistance,
        data.edgeLayerMask, hit);
    // On the first check after the timer ends the flag is still set, so even a hit is ignored and
    // the flag is cleared below; the next turn can come one step later at the earliest.
    if (!values.isEscapeEdgeTurnHappened && hitEdge) {
        engine::Tweens& tweens = agent.scene().GetService<engine::Tweens>();
        // The slowdown tween from OnStateEnter would otherwise compete with the one started here.
        // With the defaults, speed then goes from 1 back to 3 and the turn rate from 10 to 240 in
        // 0.3 seconds.
        tweens.CancelAll(agent.gameObject());
        AnimalValues* owner = &values;
        tweens
            .Value(agent.gameObject(), kEdgeTurnSpeed, data.escapeNormalSpeed, kEdgeRecoveryTime,
                   [owner](float v) { owner->currentEscapeSpeed = v; })
            .SetEase(data.edgeSpeedCurve);
        tweens
            .Value(agent.gameObject(), kEdgeTurnRate, data.animalEscapeTurnSpeed, kEdgeRecoveryTime,
                   [owner](float v) { owner->currentEscapeRotationSpeed = v; })
            .SetEase(data.edgeSpeedCurve);
        values.isEscapeEdgeTurnHappened = true;
        const float theta = data.escapeEdgeturnRange.GetValue(agent.app().random());
        values.rndOffsetDirection = 0.0f;
        // Picks the side of the normal nearer to the flight direction. Fleeing along (0, 0, 1)
        // into a normal of (-0.7, 0, -0.7), AngleDir gives -1 and s is 1; a theta of 60 swings the
        // normal's heading from -135 to -75 degrees, closer to the flight's 0, where the other
        // sign would point back toward the hunter.
        const float s = -AngleDir(AwayFromHunter(agent), hit.normal, Vector3::up());
        const Vector3 turned = Yaw(theta * s, hit.normal);
        values.lastEdgeNormal = turned;
        SetTimerForEdgeTurn(agent);
        return turned;
    }
    values.isEscapeEdgeTurnHappened = false;
    return dir;
}

void Animal_EscapeAction::FaceToDirection(Agent& agent, const Vector3& dir) const
{
    engine::Transform& body = agent.transform();
    const Vector3 flat(dir.x, 0.0f, dir.z);
    if (flat == Vector3::zero()) return;  // nowhere to look (the hunter stands on the animal)
    const float d = (body.forward() - flat).Magnitude();
    // Also keeps the division by d below away from zero.
    if (d < kFacingTolerance) return;
    // The closer the body is to its target, the larger the share turned. In a step of 0.02 s at a
    // right angle (d about 1.41), rate 10 gives t = 0.14, while rate 240 is clamped to 1 and faces
    // the target at once.
    const float t =
        engine::Mathf::Clamp01(agent.time().fixedDeltaTime() * agent.animalValues->currentEscapeRotationSpeed / d);
    body.SetRotation(
        engine::Quaternion::Slerp(body.rotation(), engine::Quaternion::LookRotation(flat, Vector3::up()), t));
}

void Animal_EscapeAction::UpdateTimers(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    const float now = agent.time().time();
    for (std::optional<Timer>* timer : {&values.escapeNormalOffsetDirectionTimer, &values.escape18OffsetDirectionTimer,
                                        &values.escapeEdgeDirectionTimer, &values.jumpPopintDetectedTimer})
        if (*timer) (*timer)->UpdateTimer(now);
}

void Animal_EscapeAction::SetTimersForNormalTurn(Agent& agent) const
{
    AnimalValues& values = *agent.animalValues;
    values.escapeNormalOffsetDirectionTimer =
        Timer(agent.time().time(), Uniform(agent, values.data->escapeNormalOffsetDirTimeRange));
}

void Animal_EscapeAction::SetTimersFor180Turn(Agent& agent) const
{
    AnimalValues& values = *agent.animalValues;
    values.escape18OffsetDirectionTimer =
        Timer(agent.time().time(), Uniform(agent, values.data->escape180OffsetDirTimeRange));
}

void Animal_EscapeAction::SetTimerForEdgeTurn(Agent& agent) const
{
    AnimalValues& values = *agent.animalValues;
    values.escapeEdgeDirectionTimer = Timer(agent.time().time(), values.data->escapeEdgeTurnTime);
}

float Animal_EscapeAction::AngleDir(const Vector3& fwd, const Vector3& targetDir, const Vector3& up)
{
    // With forward (0, 0, 1), a target toward +x gives 1 and one toward -x gives -1. Parallel
    // vectors give 1, not 0, so the edge turn does not lose its angle.
    return Vector3::Dot(Vector3::Cross(fwd, targetDir), up) >= 0.0f ? 1.0f : -1.0f;
}
