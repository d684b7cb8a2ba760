#pragma once
// Designer data of the tutorial: the ten steps in the order the game flows, the manager's store
// stem and the look of its guides, plus builders for the step assets, the manager with its
// guides, and the pointing hand's template.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"

namespace engine {
class Assets;
class Scene;
class Transform;
}  // namespace engine
class HandTutorial;
class TutorialHelper;
class TutorialManager;

struct TutorialStepTuning {
    const char* saveKey;
    int stepIndex;
    int performCount = 1;
    bool arrowActive = true;
    bool areaActive = true;
    bool pointerArrowActive = true;
    engine::Vector3 originOffset{};
    engine::Vector3 targetOffset{};
    engine::Vector3 arrowObjectOffset{};
    engine::Vector3 areaObjectOffset{};
    engine::Vector2 pinterAreaSize{1.0f, 1.0f};
    // Steps naming the same actions channel share it (the spawner hears both catch steps on one).
    const char* actionsEventName = nullptr;
};

struct TutorialTuning {
    const char* tutorialKey;
    TutorialStepTuning unlockPasture0, firstCatch, comeToPasture0, cashier, collectMoney, unlockPasture1,
        secondCatch, comeToPasture1, upgrade, horseRider;
    // guides
    float lineWidth;
    engine::Color lineColor;
    const char* areaSprite;    // sliced picture lying flat on the ground
    const char* pointerModel;  // arrow model pointing down at the target
    const char* handSprite;    // the pointing hand on UI pages
    engine::Vector2 handSize;
};

// The step assets, by role; `all` lists them in stepIndex order (the manager's list).
struct TutorialSteps {
    TutorialHelper* unlockPasture0 = nullptr;
    TutorialHelper* firstCatch = nullptr;
    TutorialHelper* comeToPasture0 = nullptr;
    TutorialHelper* cashier = nullptr;
    TutorialHelper* collectMoney = nullptr;
    TutorialHelper* unlockPasture1 = nullptr;
    TutorialHelper* secondCatch = nullptr;
    TutorialHelper* comeToPasture1 = nullptr;
    TutorialHelper* upgrade = nullptr;
    TutorialHelper* horseRider = nullptr;
    std::vector<TutorialHelper*> all;
};

// The values the ranch ships with.
const TutorialTuning& DefaultTutorialTuning();

// The step assets and their channels ("Tutorial-<saveKey>", "...-Start", "...-Completed", the
// actions channel by its name). Assets already in the registry are reused, so calling it again
// gives the same steps.
TutorialSteps CreateTutorialSteps(engine::Assets& assets, const TutorialTuning& tuning);

// The scene's tutorial manager with its guide line, area marker and pointer arrow (all hidden).
// player may be null: the character sets the manager's playerTransform when it is enabled.
TutorialManager& AddTutorialManager(engine::Scene& scene, const TutorialSteps& steps, const TutorialTuning& tuning,
                                    engine::Transform* player = nullptr);

// The pointing hand's template (a UI image, pooled). Reused when it already exists.
HandTutorial& CreateHandTutorialPrefab(engine::Assets& assets, const TutorialTuning& tuning);
