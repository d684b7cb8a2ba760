/*
 * Carries the animal through a jump with a position tween while the navigation agent is stopped
 * and cut off from the transform. OnStateEnter picks the start and end points, from the link or
 * from sampled ground, and starts the tween; Act only turns the body along the track. The tween
 * reports its end through hasJumpedFinished, a failed sample shows in hasJumpedCancelled, and
 * OnStateExit hands the transform back to the agent.
 */
#include "animals/behaviour/Animal_JumpAction.h"

#include "animals/AnimalData.h"
#include "animals/AnimalValues.h"
#include "animals/NavMeshAreas.h"
#include "core/agent/Agent.h"
#include "core/tools/Tweener_Vector3.h"
#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"

void Animal_JumpAction::OnStateEnter(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    engine::NavMeshAgent& nav = *agent.navMeshAgent;
    // The agent has to stop writing position and rotation first, or it would compete with the
    // tween and with Act for the transform.
    nav.isStopped = true;
    nav.updatePosition = false;
    nav.updateRotation = false;
    if (nav.isOnOffMeshLink()) {
        values.startJumpPos = nav.currentOffMeshLinkData().startPos;
        values.endJumpPos = nav.currentOffMeshLinkData().endPos;
    } else {
        // A jump point met while escaping: land about nonLinkJumpM ahead, on wild-hunt ground.
        values.startJumpPos = agent.transform().position();
        engine::Vector3 landing;
        // The sampling distance of 1 keeps the landing near the aimed point: with a nonLinkJumpM
        // of 4 and a unit jumpDirection it lies 3 to 5 units from the start.
        if (!SamplePos(agent, values.startJumpPos + values.jumpDirection * data.nonLinkJumpM, 1.0f, landing)) {
            // This return comes before the trigger and the tween, so a cancelled jump plays
            // nothing and moves nothing.
            values.hasJumpedCancelled = true;
            return;
        }
        values.endJumpPos = landing;
    }
    agent.myAnimator->SetBool("IsJumpLand", false);
    agent.myAnimator->SetTrigger("Jump");
    // The callables capture the values only, so that they fit std::function's own buffer: a jump
    // once warm allocates nothing. The lift goes through the values' current callback.
    AnimalValues* owner = &values;
    values.jumpTweener = &Tweener_Vector3::Reuse(agent.gameObject(), values.keptJumpTweener)
                              .Tween(values.startJumpPos, values.endJumpPos, data.jumpTime, true, data.jumpCurve,
                                     [owner](engine::Vector3 pos) {
                                         if (owner->onAnimalJumpingUpdate) owner->onAnimalJumpingUpdate(pos);
                                     },
                                     [owner] { owner->hasJumpedFinished = true; });
}

void Animal_JumpAction::OnStateExit(Agent& agent)
{
    // Cleared so that Animal_ToJumpDecision does not ask for another jump on the strength of this
    // one.
    agent.animalValues->isReachedJumpPointOnEscape = false;
    engine::NavMeshAgent& nav = *agent.navMeshAgent;
    nav.isStopped = false;
    nav.updatePosition = true;
    nav.updateRotation = true;
}

void Animal_JumpAction::Act(Agent& agent)
{
    const AnimalValues& values = *agent.animalValues;
    if (values.hasJumpedCancelled) return;  // no landing point: endJumpPos is the last jump's
    const engine::Vector3 along = (values.endJumpPos - values.startJumpPos).Normalized();
    // Start and end points that coincide give no direction to look along, so the rotation stays as
    // it is.
    if (along == engine::Vector3::zero()) return;
    agent.transform().SetRotation(engine::Quaternion::LookRotation(along));
}

bool Animal_JumpAction::SamplePos(Agent& agent, const engine::Vector3& origin, float distance,
                                  engine::Vector3& pos) const
{
    engine::NavMeshHit hit;
    if (agent.scene().GetService<engine::NavMesh>().SamplePosition(origin, distance, AreaMask(NavMeshAreas::WildHunt),
                                                                   hit)) {
        pos = hit.position;
        return true;
    }
    pos = engine::Vector3::zero();
    return false;
}
