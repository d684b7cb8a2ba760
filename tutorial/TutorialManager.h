#pragma once
// Follows one current tutorial step at a time. When the step's start event arrives it shows a
// guide line from the player to the target, an area marker and a pointer arrow, and keeps them
// on player and target each frame; when the step's completed event arrives it hides them,
// saves the step as done and moves on to the next one. Events of other steps are ignored.
#include <string>
#include <vector>

#include "core/data/ISavable.h"
#include "core/events/LegacyGameEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class LineRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

class TutorialHelper;

class TutorialManager : public engine::Component, public ISavable<bool>, public ISavable<int> {
public:
    std::string tutorialKey;                    // stem of the "Step" and "IsFinished" keys
    std::vector<TutorialHelper*> tutorialSteps;  // stored in ascending stepIndex order
    engine::LineRenderer* arrowLine = nullptr;   // two points: 0 at the target, 1 at the player
    engine::SpriteRenderer* areaObject = nullptr;
    engine::GameObject* arrowPointerObject = nullptr;
    LegacyGameEvent* thisStepActionsEvent = nullptr;  // the current (last prepared) step's
    TutorialHelper* thisStepHelper = nullptr;
    engine::Transform* playerTransform = nullptr;   // set by the character that is enabled
    engine::Transform* currentTargetPos = nullptr;  // received with the start event
    bool isSettingTutorialValid = false;            // guides shown and following

    // The live manager (the first created wins); null when none is alive.
    static TutorialManager* Instance() { return instance_.Get(); }

    // Position of the current step in the sorted list ("Step" key, default 0).
    int CurrentTutorialStep() const;
    void SetCurrentTutorialStep(int value);
    // The tutorial is still running ("IsFinished" key, default true).
    bool IsThisAvailable() const override;
    void SetIsThisAvailable(bool value) override;
    void Save(const std::string& key, bool value) override;
    bool LoadSave(const std::string& key, bool defaultValue) override;
    void Save(const std::string& key, int value) override;
    int LoadSave(const std::string& key, int defaultValue) override;

    // False with fewer than index steps; true for index <= 0; else every step before index done.
    bool IsAllPreviouseStepsDone(int index) const;
    // thisStepActionsEvent when IsAllPreviouseStepsDone(index), else null.
    LegacyGameEvent* ThisStepActionsEvent(int index) const;
    // The same for index = tutorialHelper->stepIndex + 1 (the step and all before it done).
    LegacyGameEvent* ThisStepActionsEvent(const TutorialHelper* tutorialHelper) const;
    void SetPlayerTRansform(engine::Transform* playerTr);

    // Writes IsThisAvailable = CurrentTutorialStep < step count and returns it.
    bool CheckForTutorialAvailability();
    void PrepareForTutorial();
    void OnTutorialStepStart(const LegacyGameEvent::Parameters& parameter);
    void OnTutorialStepCompleted(const LegacyGameEvent::Parameters& parameter);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Follow(LegacyGameEvent* startEvent, LegacyGameEvent* completedEvent);
    void Unfollow(LegacyGameEvent* startEvent, LegacyGameEvent* completedEvent);
    void PlaceGuides();
    void ShowGuides(bool line, bool area, bool pointer);

    static engine::WeakRef<TutorialManager> instance_;
    engine::WeakRef<engine::GameObject> targetObject_;  // guards currentTargetPos
};
