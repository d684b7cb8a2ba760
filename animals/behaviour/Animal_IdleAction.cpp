/*
 * Sets the animator to its resting flags and takes the body's rotation away from the agent until
 * the state is left, so that a facing set on entry is not turned away again.
 */
#include "animals/behaviour/Animal_IdleAction.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "ranch/cashier/CashStackHandler.h"

void Animal_IdleAction::OnStateEnter(Agent& agent)
{
    agent.myAnimator->SetBool("IsWalking", false);
    agent.myAnimator->SetBool("IsRunning", false);
    agent.navMeshAgent->updateRotation = false;
    // An animal waiting in line with its customer turns at once to face the cashier.
    if (!agent.animalValues->isWaitingInLine) return;
    // With no cashier present the animal keeps the facing it had.
    if (const CashStackHandler* cashier = CashStackHandler::Instance()) {
        engine::Transform& body = agent.transform();
        body.SetForward((cashier->transform().position() - body.position()).Normalized());
    }
}

// Given back because the agent turns the body in the walking states.
void Animal_IdleAction::OnStateExit(Agent& agent) { agent.navMeshAgent->updateRotation = true; }

void Animal_IdleAction::Act(Agent&) {}
