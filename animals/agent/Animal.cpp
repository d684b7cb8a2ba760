/*
 * Takes one pooled animal from set-up to the end of its catch. SetInitials comes first, as it
 * clears the callbacks and reserved points that SetNavigationValues then fills in; SetInitialPos
 * comes last, as it places the animal and lets the state machine run. A catch enters at
 * OnAnimalHunted and passes through OnAnimalReachedHunter, the tweened flight and OnCatchAnimDone
 * to SendAnimalSplash, skipping the flight when there is no back to fly to. Callbacks stored in
 * AnimalValues lead back into these methods.
 */
#include "animals/agent/Animal.h"

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/counter/AnimalCounter.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "animals/splash/SplashData.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnAnimalCounterChanged.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "core/events/SendSplashEvent.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "core/tools/Tweener_Vector3.h"
#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "hunting/feedback/HuntRopeHandler.h"
#include "hunting/hunter/Hunter.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "progression/settings/Setting.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

Animal::PastureCalls Animal::pastureCalls;

namespace {

constexpr float kBackPackBounceFrom = 0.85f;  // share of the flight from which the backpack bounces
constexpr float kJumpLandFrom = 0.85f;        // share of a jump from which the landing clip plays

void PullAnimalCall(Animal& animal, const engine::Vector3& groundPoint) { animal.PullAnimal(groundPoint); }
void ReachedHunterCall(Animal& animal) { animal.OnAnimalReachedHunter(); }

}  // namespace

Animal* Animal::Create(Animal& prefab)
{
    Animal* animal = prefab.Get<Animal>(true);
    if (animal) animal->isUpdateingStateValid = false;
    return animal;
}

void Animal::Awake()
{
    // The rider's lasso pulls whatever animal it caught through these.
    HuntRopeHandler::animalCalls = {&PullAnimalCall, &ReachedHunterCall};
    // Every jump reuses one tweener, made now rather than in the middle of the first jump, with
    // room for the jump's curve.
    Tweener_Vector3& jump = Tweener_Vector3::Keep(gameObject(), animalValues->keptJumpTweener);
    if (animalValues->data) jump.tweenValueHelper_Vactor3.curve = animalValues->data->jumpCurve;
}

void Animal::SetInitials(engine::Transform& parent, bool hasAnimalCought, int walkableAreaIndex)
{
    // A pooled animal that was caught last time may still have its flight's rotation running.
    scene().GetService<engine::Tweens>().CancelAll(gameObject());
    transform().SetParent(&parent, false);
    if (myAnimator && myInfo) myAnimator->SetOverrideController(myInfo->animatorOverrideController);
    animalValues->hasAnimalHunted = hasAnimalCought;
    animalValues->walkableAreasIndex = walkableAreaIndex;
    pasture = nullptr;  // a sold pasture animal taken again from the pool is wild until a pasture claims it
    SetHunterRefrence();
    ResetValues();
}

// When nobody answers the event, all three references become null. The catch calls this again, so
// the flight goes to the character in play at that moment, not the one known at set-up.
void Animal::SetHunterRefrence()
{
    AnimalValues& values = *animalValues;
    values.hunter = OnHunterInitializationEvent::Invoke();
    values.hunterTransform = values.hunter ? &values.hunter->transform() : nullptr;
    values.hunterBackTransform = values.hunter ? values.hunter->HunterBackTransform() : nullptr;
}

void Animal::ResetValues()
{
    AnimalValues& values = *animalValues;
    values.onAnimalCought = [this] { OnAnimalHunted(); };
    // The catch flight turns the body and changes its scale, so both go back to neutral here.
    // SetInitials has to cancel the tweens first, or a running rotation would overwrite this.
    SetScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    transform().SetRotation(engine::Quaternion::Identity());
    values.hasReachedCustomer = false;
    values.isReachedJumpPointOnEscape = false;
    values.hasCustomerStartedPayAction = nullptr;
    values.currentAnimalDstToCustomer = 1.0f;
    values.onAnimalJumpingUpdate = nullptr;
    values.isInTargetedByHunter = false;
    values.catchTimer.reset();
    values.setIdleRandomDestination = nullptr;
    values.addPopintBackEvent = nullptr;
    values.isFollowingCustomerValid = false;
    values.isInHunterField = false;
    values.hasJumpedFinished = false;
    values.hasJumpedCancelled = false;
    initialTrnasform = nullptr;  // not given back here
    idleRandomTransform = nullptr;
    values.currentEscapeSpeed = 0.0f;
    values.onAnimalJumpingUpdate = [this](const engine::Vector3& pos) { OnAnimalJmping(pos); };
}

void Animal::SetNavigationValues(WalkablePointsHandler& handler, engine::Vector2 walkRange, float offDisWalk)
{
    AnimalValues& values = *animalValues;
    walkablePointsHandler = &handler;
    values.offDisWalkRange = offDisWalk;
    values.walkRange = walkRange;
    if (navMeshAgent) navMeshAgent->areaMask = values.walkableAreasIndex;
    values.setIdleRandomDestination = [this](const engine::Vector3& origin, float radius, float minDistance) {
        SetIdleRandomDestination(origin, radius, minDistance);
    };
    values.addPopintBackEvent = [this] { AddPointsBackToWalkablePoints(); };
    GetInitialPos();
}

void Animal::GetInitialPos() { initialTrnasform = walkablePointsHandler->GetInitialPos(); }

void Animal::SetInitialPos()
{
    const engine::Vector3 pos = InitialPos();
    // If there is no agent or the warp fails, the transform alone is set. This comes before
    // SetStateOnStart so that the initial state begins from the new position.
    if (!navMeshAgent || !navMeshAgent->Warp(pos)) transform().SetPosition(pos);
    if (navMeshAgent) navMeshAgent->isStopped = false;  // a reused animal was stopped at its catch
    if (initialState) SetStateOnStart();
    isUpdateingStateValid = true;
}

engine::Vector3 Animal::InitialPos() const
{
    return initialTrnasform ? initialTrnasform->position() : transform().position();
}

::AnimalKind Animal::AnimalKind() const { return myInfo->animalKind; }

int Animal::MyAvailabilityLevel() const { return myInfo->availabilityLevel; }

bool Animal::IsAnimalAllowedToBeHunted() const
{
    // The level amount loses its fraction first: 2.9 counts as level 2, so an animal with
    // availabilityLevel 3 is still refused, while 3.0 admits it.
    return engine::Mathf::TruncToInt(playerData->levelEntity->GetAmount()) >= myInfo->availabilityLevel;
}

void Animal::SetScale(const engine::Vector3& scale)
{
    restingScale_ = scale;
    transform().SetLocalScale(scale);
}

void Animal::PullAnimal(const engine::Vector3& pos) { transform().SetPosition(pos); }

void Animal::SetIdleRandomDestination(const engine::Vector3& origin, float radious, float offDis)
{
    // Old reservations go back before a new one is taken, so the animal holds one point at most.
    // The handler gets squared distances: a radius of 8 and a minimum of 2 arrive as 64 and 4.
    AddPointsBackToWalkablePoints();
    idleRandomTransform = walkablePointsHandler->GetPointInRange(origin, radious * radious, offDis * offDis);
    animalValues->walkDes = idleRandomTransform->position();
}

void Animal::AddPointsBackToWalkablePoints()
{
    // Null until SetNavigationValues has run, when nothing can be reserved yet. Each pointer is
    // emptied after its return, so calling this twice does not give the same point back twice.
    if (!walkablePointsHandler) return;
    if (initialTrnasform) {
        walkablePointsHandler->AddPointBack(initialTrnasform);
        initialTrnasform = nullptr;
    }
    if (idleRandomTransform) {
        walkablePointsHandler->AddPointBack(idleRandomTransform);
        idleRandomTransform = nullptr;
    }
}

void Animal::OnAnimalHunted()
{
    AnimalValues& values = *animalValues;
    SetHunterRefrence();
    // Emptied at the start so that the catch cannot be triggered again through it while the lasso
    // or the flight is under way.
    values.onAnimalCought = nullptr;
    values.setIdleRandomDestination = nullptr;
    values.hasAnimalHunted = true;
    if (myInfo->onAnimalCatchSFX) myInfo->onAnimalCatchSFX->Play();
    Setting::Vibrate(scene(), catchVibrationMilliseconds);  // only while the player has vibration on
    OnAnimalHuntedEvent::Invoke(myInfo);
    // The save event goes out at the moment of the catch, but OnAnimalCounterChanged follows only
    // at the end of the flight or splash, so until then the two differ by this animal.
    SetHuntedAnimalSave::Invoke({myInfo, 1});
    AddPointsBackToWalkablePoints();
    // The lasso and the flight write the transform themselves, and a moving agent would work
    // against them.
    if (navMeshAgent) navMeshAgent->isStopped = true;

    if (Hunter* hunter = values.hunter) {
        // A rider gets no flight yet: ReachedHunterCall starts it after the lasso's pull. On foot
        // there is no pull, so the flight begins in the same call.
        if (hunter->IsRiding()) {
            hunter->OnAnimalCought(myInfo->animalKind, true, animalNeck, this);  // the lasso brings it
        } else {
            hunter->OnAnimalCought(myInfo->animalKind, false, animalNeck, this);
            OnAnimalReachedHunter();
        }
    } else {
        OnAnimalReachedHunter();  // nobody to fly to: straight to the splash
    }

    if (TutorialManager* manager = TutorialManager::Instance()) {
        for (TutorialHelper* step : {firstCatchTutorial, secondCatchTutorial}) {
            if (!step || !step->IsThisAvailable()) continue;
            if (LegacyGameEvent* actions = manager->ThisStepActionsEvent(step->stepIndex))
                actions->Raise(LegacyGameEvent::Parameters{this});
        }
    }
    values.onAnimalCought = nullptr;
}

void Animal::OnAnimalReachedHunter()
{
    // Empty without a hunter or when the hunter offers no back transform; the catch must still end
    // in the splash, the count and the return to the pool.
    engine::Transform* back = animalValues->hunterBackTransform;
    if (!back) {
        OnCatchAnimDone();
        return;
    }
    const AnimalData& data = *animalValues->data;
    auto& tweens = scene().GetService<engine::Tweens>();
    tweens.Move(gameObject(), *back, data.coughtAnimTime)
        .SetEase(data.coughtTweenType)
        .SetOnUpdate([this](float t) { OnPlayCoughtAnim(t); })
        .SetOnComplete([this] { OnCatchAnimDone(); });
    tweens.Rotate(gameObject(), engine::Quaternion::Euler(180.0f, 0.0f, 0.0f), data.coughtAnimTime);
}

void Animal::OnPlayCoughtAnim(float t)
{
    const AnimalData& data = *animalValues->data;
    engine::Vector3 pos = transform().position();
    // The lift is added to the position the move tween has written for this step. It depends on
    // that rewrite, since otherwise the offsets would add up from step to step.
    pos.y += data.coughtAnimHeight * engine::Mathf::Clamp01(data.aoughtAnimHeightCurve.Evaluate(t));
    transform().SetPosition(pos);
    // The scale is the curve value plus a base that falls from 1 to 0.5: a curve value of 0.2 at t
    // = 0.5 gives 0.2 + 1 - 0.25 = 0.95.
    const float scale = data.aoughtAnimScaleCurve.Evaluate(t) + 1.0f - 0.5f * engine::Mathf::Clamp01(t);
    transform().SetLocalScale(engine::Vector3(scale, scale, scale));
    // True on each update from 85 percent on, so the hunter can get this call several times per
    // flight.
    if (t >= kBackPackBounceFrom && animalValues->hunter) animalValues->hunter->OnAnimalReachedBackPack();
}

void Animal::OnCatchAnimDone()
{
    SendAnimalSplash();
    gameObject().SetActive(false);  // back to its pool
}

void Animal::SendAnimalSplash()
{
    AnimalCounter* counter = AnimalCounter::Instance();
    if (!counter || !animalSplashData) {
        OnAnimalSplashReached();  // no flight to show: the counter still counts the catch
        return;
    }
    const engine::Transform* hunter = animalValues->hunterTransform;
    SplashData& splash = *animalSplashData;
    splash.splashSprite = myInfo->animalIcon;
    splash.imageSize = counter->GetIconSize(myInfo->animalKind);
    splash.rawStartPos = (hunter ? hunter->position() : transform().position()) + engine::Vector3(0.0f, 2.0f, 0.0f);
    splash.targetTransform = counter->GetIconTransform(myInfo->animalKind);
    // The splash lands while this animal waits in its pool, or after its scene object is gone:
    // it counts the kind (what OnAnimalSplashReached does) without touching the animal. The
    // callable holds one pointer, inside std::function's own buffer, so no catch allocates it.
    splash.onEndAction = {[info = myInfo] { OnAnimalCounterChanged::Invoke(info, 1); }};
    SendSplashEvent::Invoke(&splash);
}

void Animal::OnAnimalSplashReached() { OnAnimalCounterChanged::Invoke(myInfo, 1); }

void Animal::OnAnimalJmping(const engine::Vector3& pos)
{
    const AnimalData& data = *animalValues->data;
    const Tweener_Vector3* jump = animalValues->jumpTweener;
    const float t = jump ? jump->tweenValueHelper_Vactor3.t : 0.0f;
    // The height of pos is dropped and replaced by curve times jumpHeight, measured from y = 0: a
    // curve value of 0.5 with jumpHeight 1.5 gives y = 0.75.
    transform().SetPosition(engine::Vector3(pos.x, data.jumpHeightCurve.Evaluate(t) * data.jumpHeight, pos.z));
    if (t >= kJumpLandFrom && myAnimator) myAnimator->SetBool("IsJumpLand", true);
}

void Animal::OnAnimalEnteringPasture(const engine::Vector3& pos)
{
    const AnimalData& data = *animalValues->data;
    const float t = pastureEnteringTweener ? pastureEnteringTweener->tweenValueHelper_Vactor3.t : 0.0f;
    const float c = data.pastureEnteringHeightCurve.Evaluate(t);
    transform().SetPosition(engine::Vector3(pos.x, pos.y + c * data.pastureEnteringHeight, pos.z));
    // One curve value drives lift and bulge: at c = 1 the defaults add 1.5 to the height and scale
    // by 1.2. Multiplying the resting scale, not the current one, keeps the bulge from
    // compounding.
    transform().SetLocalScale(restingScale_ * (1.0f + c * data.pastureEnteringScale));
}

void Animal::OnAnimalEnteredPasture()
{
    transform().SetLocalScale(restingScale_);
    // Puts the animal on its reserved point and starts its machine, so the pasture is told about
    // an animal that is already placed and running.
    SetInitialPos();
    animalValues->hasAnimalPlacedOnPasture = true;
    if (pasture && pastureCalls.addAnimalToPasture) pastureCalls.addAnimalToPasture(*pasture, *this);
}
