#include "hunting/feedback/HuntRopeHandler.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "hunting/feedback/TubeRenderer.h"

using engine::Vector3;

HuntRopeHandler::AnimalCalls HuntRopeHandler::animalCalls;

void HuntRopeHandler::StartFireTheRope(engine::Transform& neck, Animal* caught)
{
    // Also while the swing runs: taking a new target then would leave the first animal standing
    // caught in the field.
    if (IsThrowing()) return;
    target = &neck;
    targetObject_.Reset(&neck.gameObject());
    animal = caught;
    if (myAnimator) myAnimator->SetTrigger("Catch");
    if (horseAnimator) horseAnimator->SetFloat("IdleSpeed", 0.0f);
    if (fireRopeCircle && idleRopeCircle) fireRopeCircle->transform().SetPosition(idleRopeCircle->transform().position());
    if (idleRopeStuff) idleRopeStuff->SetActive(false);
    if (fireRopeStuff) fireRopeStuff->SetActive(true);
    UpdateTube();
}

void HuntRopeHandler::OnFireAnimDone()
{
    // A late event (the throw already pulled in or cut short) must not send the loop again.
    if (!target || isPullingRopeValid) return;
    isFireingRopeValid = true;
}

void HuntRopeHandler::Start()
{
    if (!myAnimator) return;
    hookedAnimator_.Reset(myAnimator);
    fireAnimDoneHandler_ =
        myAnimator->AddEventHandler("OnFireAnimDone", [this](const engine::AnimationEvent&) { OnFireAnimDone(); });
}

void HuntRopeHandler::OnDisable()
{
    if (IsThrowing()) {
        // Nobody is left to pull it in; an animal torn down with the scene is simply let go.
        if (animal && animalCalls.onAnimalReachedHunter && targetObject_ && targetObject_->activeInHierarchy())
            animalCalls.onAnimalReachedHunter(*animal);
        BackToIdle();
    }
    ResetAnimators();  // at once: the routine of a rope coiled a moment ago stops with this component
}

void HuntRopeHandler::OnDestroy()
{
    if (engine::Animator* animator = hookedAnimator_.Get()) animator->RemoveEventHandler(fireAnimDoneHandler_);
    hookedAnimator_.Reset();
}

void HuntRopeHandler::Update()
{
    if (IsThrowing() && (!targetObject_ || !targetObject_->activeInHierarchy())) {
        BackToIdle();  // the animal went away (or back to its pool) mid-throw: nothing left to pull
        return;
    }
    const float step = fireSpeed * app().time().deltaTime();
    if (isFireingRopeValid)
        Fly(step);
    else if (!isPullingRopeValid && fireRopePart && fireRopePart->gameObject().activeInHierarchy())
        UpdateTube();  // the rope follows the loop while the throw animation runs
    if (isPullingRopeValid) Pull(step);
}

void HuntRopeHandler::Fly(float step)
{
    if (!fireRopeCircle || !target) return;
    engine::Transform& loop = fireRopeCircle->transform();
    loop.SetPosition(Vector3::MoveTowards(loop.position(), target->position(), step));
    UpdateTube();
    if (Vector3::Distance(target->position(), loop.position()) <= kReachedLoopDistance) {
        if (myAnimator) myAnimator->SetBool("PullRope", true);
        isFireingRopeValid = false;
        isPullingRopeValid = true;
    }
}

void HuntRopeHandler::Pull(float step)
{
    if (!fireRopeCircle || !target || !hunterPos) return;
    engine::Transform& loop = fireRopeCircle->transform();
    loop.SetPosition(Vector3::MoveTowards(loop.position(), hunterPos->position(), step));
    UpdateTube();
    const Vector3 l = loop.position();
    if (animal && animalCalls.pullAnimal) animalCalls.pullAnimal(*animal, {l.x, 0.0f, l.z});
    if (Vector3::Distance(target->position(), hunterPos->position()) <= kReachedHunterDistance) {
        if (animal && animalCalls.onAnimalReachedHunter) animalCalls.onAnimalReachedHunter(*animal);
        BackToIdle();
    }
}

void HuntRopeHandler::UpdateTube()
{
    if (!fireRopePart || !fireRopeCirclePos) return;
    fireRopePart->SetPositions(fireRopePart->transform().position(), fireRopeCirclePos->transform().position());
}

void HuntRopeHandler::BackToIdle()
{
    isFireingRopeValid = false;
    isPullingRopeValid = false;
    animal = nullptr;
    target = nullptr;
    targetObject_.Reset();
    if (fireRopeStuff) fireRopeStuff->SetActive(false);
    if (idleRopeStuff) idleRopeStuff->SetActive(true);
    StartRoutine(engine::AfterWait(engine::Wait::Frame(), [this] { ResetAnimators(); }));
}

void HuntRopeHandler::ResetAnimators()
{
    if (IsThrowing()) {
        // A new catch in the frame between: its "Catch" and the horse's stop are its own.
        if (myAnimator) myAnimator->SetBool("PullRope", false);
        return;
    }
    if (myAnimator) {
        myAnimator->SetBool("PullRope", false);
        myAnimator->ResetTrigger("Catch");
    }
    if (horseAnimator) horseAnimator->SetFloat("IdleSpeed", 1.0f);
}
