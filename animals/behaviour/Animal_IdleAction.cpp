#include "animals/behaviour/Animal_IdleAction.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"

// Still to come: an animal waiting in line with its customer turns at once to face the cashier
// (CashStackHandler::Instance) on entering; the cashier's stack handler is not in the game yet.
void Animal_IdleAction::OnStateEnter(Agent& agent)
{
    agent.myAnimator->SetBool("IsWalking", false);
    agent.myAnimator->SetBool("IsRunning", false);
    agent.navMeshAgent->updateRotation = false;
}

void Animal_IdleAction::OnStateExit(Agent& agent) { agent.navMeshAgent->updateRotation = true; }

void Animal_IdleAction::Act(Agent&) {}
