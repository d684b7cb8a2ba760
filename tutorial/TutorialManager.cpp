/*
 * Walks a list of steps one at a time, keeping the position and a running flag in the
 * application's store. Awake follows the stored step by listening on its start and completed
 * channels. A start event aims and shows the guides, Update keeps them aimed, and a completed
 * event hides them, advances the position and follows the next step. Gameplay hooks fetch the
 * current step's actions channel through the query methods. The steps outlive the manager, so it
 * has to take its registrations back.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>

#include "core/data/SavedBool.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tutorial/TutorialHelper.h"

engine::WeakRef<TutorialManager> TutorialManager::instance_;

namespace {
constexpr float kLineStartFromPlayer = 1.3f;  // the line starts a little ahead of the player
const engine::Vector3 kPointerDrop{0.0f, -3.0f, 0.0f};

void SetShown(engine::GameObject* object, bool shown)
{
    if (object) object->SetActive(shown);
}
}  // namespace

// ---- Saved state ----

int TutorialManager::CurrentTutorialStep() const
{
    return app().store().GetInt(GameManager::GetSaveKey(tutorialKey + "Step"), 0);
}

void TutorialManager::SetCurrentTutorialStep(int value) { Save(tutorialKey + "Step", value); }

// Despite the key's name, the stored value is true while the tutorial runs and false once it is
// finished. A missing key reads as running.
bool TutorialManager::IsThisAvailable() const
{
    return SavedBool::Read(app().store(), GameManager::GetSaveKey(tutorialKey + "IsFinished"), true);
}

void TutorialManager::SetIsThisAvailable(bool value) { Save(tutorialKey + "IsFinished", value); }

void TutorialManager::Save(const std::string& key, bool value)
{
    SavedBool::Write(app().store(), GameManager::GetSaveKey(key), value);
}

bool TutorialManager::LoadSave(const std::string& key, bool defaultValue)
{
    return SavedBool::Read(app().store(), GameManager::GetSaveKey(key), defaultValue);
}

// The argument's type picks the overload: the step number comes here, the running flag goes to the
// bool version.
void TutorialManager::Save(const std::string& key, int value) { app().store().SetInt(GameManager::GetSaveKey(key), value); }

int TutorialManager::LoadSave(const std::string& key, int defaultValue)
{
    return app().store().GetInt(GameManager::GetSaveKey(key), defaultValue);
}

// ---- Queries for the gameplay hooks ----

bool TutorialManager::IsAllPreviouseStepsDone(int index) const
{
    // The index is a count, so 2 asks about steps 0 and 1. The size is cast to int because a
    // negative index compared as unsigned would turn huge and be refused.
    if (static_cast<int>(tutorialSteps.size()) < index) return false;
    if (index <= 0) return true;
    for (int i = 0; i < index; ++i)
        if (tutorialSteps[static_cast<std::size_t>(i)]->IsThisAvailable()) return false;
    return true;
}

LegacyGameEvent* TutorialManager::ThisStepActionsEvent(int index) const
{
    return IsAllPreviouseStepsDone(index) ? thisStepActionsEvent : nullptr;
}

LegacyGameEvent* TutorialManager::ThisStepActionsEvent(const TutorialHelper* tutorialHelper) const
{
    // Adding 1 includes the step itself, so stepIndex 1 asks about steps 0 and 1. This relies on
    // stepIndex matching the position in the list.
    return tutorialHelper ? ThisStepActionsEvent(tutorialHelper->stepIndex + 1) : nullptr;
}

void TutorialManager::SetPlayerTRansform(engine::Transform* playerTr) { playerTransform = playerTr; }

// ---- Following the current step ----

bool TutorialManager::CheckForTutorialAvailability()
{
    // A true result also gives PrepareForTutorial its upper bound: in a list of ten, position 9
    // passes and 10 does not.
    const bool running = CurrentTutorialStep() < static_cast<int>(tutorialSteps.size());
    SetIsThisAvailable(running);
    return running;
}

void TutorialManager::PrepareForTutorial()
{
    if (!IsThisAvailable()) return;
    // Drops whatever is registered on these two channels, for all steps. The actions channels are
    // left alone, so gameplay hooks stay registered.
    for (TutorialHelper* step : tutorialSteps) {
        if (step->onThisStepStartEvent) step->onThisStepStartEvent->EmptyTheListiner();
        if (step->onThisStepCompletedEvent) step->onThisStepCompletedEvent->EmptyTheListiner();
    }
    const int current = CurrentTutorialStep();
    if (current < 0) return;  // a damaged store; follow nothing rather than read outside the list
    thisStepHelper = tutorialSteps[static_cast<std::size_t>(current)];
    thisStepActionsEvent = thisStepHelper->thisStepActionsEvent;
    Follow(thisStepHelper->onThisStepStartEvent, thisStepHelper->onThisStepCompletedEvent);
}

void TutorialManager::OnTutorialStepStart(const LegacyGameEvent::Parameters& parameter)
{
    // The null test matters for an event that carries a null step, which would equal a null
    // thisStepHelper and pass the comparison.
    if (parameter.size() < 2 || parameter[1] != thisStepHelper || !thisStepHelper) return;
    auto* target = dynamic_cast<engine::GameObject*>(parameter[0]);
    if (!target) return;
    // The reference tells Update whether the object still exists; the plain pointer below may be
    // read only while it does.
    targetObject_.Reset(target);
    currentTargetPos = &target->transform();
    if (areaObject) areaObject->size = thisStepHelper->pinterAreaSize;
    // Placing comes first, so the guides do not turn active at the previous target's position.
    PlaceGuides();
    ShowGuides(thisStepHelper->arrowActive, thisStepHelper->areaActive, thisStepHelper->pointerArrowActive);
    isSettingTutorialValid = true;
}

void TutorialManager::OnTutorialStepCompleted(const LegacyGameEvent::Parameters& parameter)
{
    if (parameter.empty() || parameter[0] != thisStepHelper || !thisStepHelper) return;
    thisStepHelper->SetIsThisAvailable(false);
    ShowGuides(false, false, false);
    isSettingTutorialValid = false;
    // Stop hearing the finished step, so that a finished tutorial ignores its last step's events.
    Unfollow(thisStepHelper->onThisStepStartEvent, thisStepHelper->onThisStepCompletedEvent);
    SetCurrentTutorialStep(CurrentTutorialStep() + 1);
    // PrepareForTutorial replaces thisStepHelper, so the finished step has to be unfollowed before
    // this. After the last step nothing is prepared, and thisStepHelper and its actions channel
    // stay as they were.
    if (CheckForTutorialAvailability()) PrepareForTutorial();
}

void TutorialManager::Follow(LegacyGameEvent* startEvent, LegacyGameEvent* completedEvent)
{
    if (startEvent)
        startEvent->RegisterListener(LegacyGameEvent::Listener::Bind<&TutorialManager::OnTutorialStepStart>(this));
    if (completedEvent)
        completedEvent->RegisterListener(
            LegacyGameEvent::Listener::Bind<&TutorialManager::OnTutorialStepCompleted>(this));
}

void TutorialManager::Unfollow(LegacyGameEvent* startEvent, LegacyGameEvent* completedEvent)
{
    if (startEvent)
        startEvent->UnRegisterListener(LegacyGameEvent::Listener::Bind<&TutorialManager::OnTutorialStepStart>(this));
    if (completedEvent)
        completedEvent->UnRegisterListener(
            LegacyGameEvent::Listener::Bind<&TutorialManager::OnTutorialStepCompleted>(this));
}

// ---- Guides ----

void TutorialManager::PlaceGuides()
{
    if (!currentTargetPos || !thisStepHelper) return;
    const engine::Vector3 target = currentTargetPos->position();
    if (areaObject) areaObject->transform().SetPosition(target + thisStepHelper->arrowObjectOffset);
    if (arrowPointerObject)
        arrowPointerObject->transform().SetPosition(target + kPointerDrop + thisStepHelper->areaObjectOffset);
    if (arrowLine && playerTransform) {
        const engine::Vector3 player = playerTransform->position();
        // From (0, 0, 0) to (10, 0, 0) this is (1, 0, 0), which puts the near end at (1.3, 0, 0)
        // plus originOffset. Point 0 is the target's end.
        const engine::Vector3 towardTarget = (target - player).Normalized();
        arrowLine->SetPosition(0, target + thisStepHelper->targetOffset);
        arrowLine->SetPosition(1, player + towardTarget * kLineStartFromPlayer + thisStepHelper->originOffset);
    }
}

void TutorialManager::ShowGuides(bool line, bool area, bool pointer)
{
    SetShown(arrowLine ? &arrowLine->gameObject() : nullptr, line);
    SetShown(areaObject ? &areaObject->gameObject() : nullptr, area);
    SetShown(arrowPointerObject, pointer);
}

// ---- Lifecycle ----

void TutorialManager::Awake()
{
    // A manager that is already registered and alive keeps the slot.
    if (!instance_) instance_.Reset(this);
    // PlaceGuides writes points 0 and 1, so the line needs at least two.
    if (arrowLine && arrowLine->positionCount() < 2) arrowLine->SetPositionCount(2);
    ShowGuides(false, false, false);  // nothing is shown before a step starts
    if (CheckForTutorialAvailability()) PrepareForTutorial();
}

void TutorialManager::Start()
{
    std::stable_sort(tutorialSteps.begin(), tutorialSteps.end(),
                     [](const TutorialHelper* a, const TutorialHelper* b) { return a->stepIndex < b->stepIndex; });
    // One frame later the current step's hooks, registered on their first frames, check once.
    StartRoutine([this, waited = false]() mutable {
        // The lambda keeps this flag between its calls: the first call waits a frame, the second
        // raises and ends the routine, so the kick comes once.
        if (!waited) {
            waited = true;
            return engine::Wait::Frame();
        }
        if (IsThisAvailable() && thisStepActionsEvent) thisStepActionsEvent->Raise();
        return engine::Wait::Done();
    });
}

void TutorialManager::Update()
{
    if (!isSettingTutorialValid) return;
    // Has to come before PlaceGuides, which reads through currentTargetPos. isSettingTutorialValid
    // stays true, so this branch repeats until the step completes or a start event brings a new
    // target.
    if (!targetObject_) {
        currentTargetPos = nullptr;  // the target is gone: the guides stay where they were
        return;
    }
    PlaceGuides();
}

// Completion leaves one step before following the next, so the current step's two channels are the
// only ones that can still hold this manager.
void TutorialManager::OnDestroy()
{
    // The steps outlive the scene; a destroyed manager must not stay in their listener lists.
    if (thisStepHelper) Unfollow(thisStepHelper->onThisStepStartEvent, thisStepHelper->onThisStepCompletedEvent);
}
