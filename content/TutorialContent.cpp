/*
 * Holds the default tuning of the ten tutorial steps and turns it into step assets, the guide
 * objects in the scene and the pointing-hand prefab. CreateTutorialSteps comes first: it makes one
 * TutorialHelper per step, with its events, and lists them in playing order. AddTutorialManager
 * then hands that list to the manager, along with a line, a ground marker and a pointer arrow that
 * start switched off. Steps and events are found by name in the shared assets, so code that asks
 * for the same name and type gets the same object.
 */
#include "content/TutorialContent.h"

#include <string>

#include "core/events/LegacyGameEvent.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/ambient/MaterialTiling.h"
#include "tutorial/HandTutorial.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {
// The guide line runs at knee height so it shows over the ground; the area marker lies just
// above the ground; the pointer arrow floats a few metres over the target (the manager drops
// it by 3 first).
constexpr engine::Vector3 kLineLift{0.0f, 0.4f, 0.0f};
constexpr engine::Vector3 kOnGround{0.0f, 0.05f, 0.0f};
constexpr engine::Vector3 kPointerOverStation{0.0f, 6.5f, 0.0f};  // 3.5 m over a pad or station
constexpr engine::Vector3 kPointerOverAnimal{0.0f, 6.0f, 0.0f};   // 3 m over the animal's feet
// The guide line's texture flows from the player toward the target (along the line from its
// last point to its first) at this many texture lengths a second.
constexpr const char* kGuideLineMaterial = "TutorialGuideLine";
// At 1.5 texture lengths a second, one repeat passes a fixed point in about 0.67 s.
constexpr engine::Vector2 kGuideLineScroll{1.5f, 0.0f};
}  // namespace

const TutorialTuning& DefaultTutorialTuning()
{
    // Each saveKey also names the step's asset, so it must be unique: two steps with one key would
    // write over the same TutorialHelper. The stepIndex values run 0 to 9 without gaps and match
    // the order in CreateTutorialSteps. Mind the two offset fields: in every step
    // arrowObjectOffset holds the ground marker's height and areaObjectOffset the floating
    // pointer's. Both catch steps name "TutorialActions-Catch", so one event serves them both.
    static const TutorialTuning tuning{
        .tutorialKey = "MainTutorial",
        .unlockPasture0 = {.saveKey = "UnlockPasture0", .stepIndex = 0,
                           .originOffset = kLineLift, .targetOffset = kLineLift,
                           .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverStation,
                           .pinterAreaSize = {4.0f, 4.0f}, .actionsEventName = "TutorialActions-UnlockPasture0"},
        // a moving animal: the line and the arrow follow it, no ground marker
        .firstCatch = {.saveKey = "FirstCatch", .stepIndex = 1, .performCount = 3, .areaActive = false,
                       .originOffset = kLineLift, .targetOffset = kLineLift,
                       .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverAnimal,
                       .pinterAreaSize = {2.0f, 2.0f}, .actionsEventName = "TutorialActions-Catch"},
        .comeToPasture0 = {.saveKey = "ComeToPasture0", .stepIndex = 2,
                           .originOffset = kLineLift, .targetOffset = kLineLift,
                           .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverStation,
                           .pinterAreaSize = {3.0f, 3.0f}, .actionsEventName = "TutorialActions-ComeToPasture0"},
        .cashier = {.saveKey = "Cashier", .stepIndex = 3,
                    .originOffset = kLineLift, .targetOffset = kLineLift,
                    .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverStation,
                    .pinterAreaSize = {3.0f, 3.0f}, .actionsEventName = "TutorialActions-Cashier"},
        .collectMoney = {.saveKey = "CollectMoney", .stepIndex = 4,
                         .originOffset = kLineLift, .targetOffset = kLineLift,
                         .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverStation,
                         .pinterAreaSize = {4.0f, 3.0f}, .actionsEventName = "TutorialActions-CollectMoney"},
        .unlockPasture1 = {.saveKey = "UnlockPasture1", .stepIndex = 5,
                           .originOffset = kLineLift, .targetOffset = kLineLift,
                           .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverStation,
                           .pinterAreaSize = {4.0f, 4.0f}, .actionsEventName = "TutorialActions-UnlockPasture1"},
        .secondCatch = {.saveKey = "SecondCatch", .stepIndex = 6, .performCount = 3, .areaActive = false,
                        .originOffset = kLineLift, .targetOffset = kLineLift,
                        .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverAnimal,
                        .pinterAreaSize = {2.0f, 2.0f}, .actionsEventName = "TutorialActions-Catch"},
        .comeToPasture1 = {.saveKey = "ComeToPasture1", .stepIndex = 7,
                           .originOffset = kLineLift, .targetOffset = kLineLift,
                           .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverStation,
                           .pinterAreaSize = {3.0f, 3.0f}, .actionsEventName = "TutorialActions-ComeToPasture1"},
        .upgrade = {.saveKey = "Upgrade", .stepIndex = 8,
                    .originOffset = kLineLift, .targetOffset = kLineLift,
                    .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverStation,
                    .pinterAreaSize = {3.0f, 3.0f}, .actionsEventName = "TutorialActions-Upgrade"},
        .horseRider = {.saveKey = "HorseRider", .stepIndex = 9,
                       .originOffset = kLineLift, .targetOffset = kLineLift,
                       .arrowObjectOffset = kOnGround, .areaObjectOffset = kPointerOverStation,
                       .pinterAreaSize = {3.5f, 3.5f}, .actionsEventName = "TutorialActions-HorseRider"},
        .lineWidth = 0.35f,
        .lineColor = {1.0f, 0.85f, 0.2f, 1.0f},
        .areaSprite = "TutorialArea",
        .pointerModel = "TutorialPointerArrow",
        .handSprite = "TutorialHand",
        .handSize = {110.0f, 130.0f},
    };
    return tuning;
}

namespace {

// T appears only in the return type and the body, so callers have to name it. Asking twice for one
// name yields the same object, which is how separate steps come to share an event.
template <class T>
T& FindOrCreate(engine::Assets& assets, const std::string& name)
{
    if (T* existing = assets.Find<T>(name)) return *existing;
    return assets.Create<T>(name);
}

// Fills one step asset from its tuning. A step that already exists has these fields overwritten,
// so calling again with other tuning changes the asset for everyone who holds it.
TutorialHelper* MakeStep(engine::Assets& assets, const TutorialStepTuning& tuning)
{
    const std::string name = std::string("Tutorial-") + tuning.saveKey;
    auto& step = FindOrCreate<TutorialHelper>(assets, name);
    step.saveKey = tuning.saveKey;
    step.stepIndex = tuning.stepIndex;
    step.performCount = tuning.performCount;
    // The start and completed events take their names from the step, so they are its own: saveKey
    // "FirstCatch" gives "Tutorial-FirstCatch-Start" and "Tutorial-FirstCatch-Completed".
    step.onThisStepStartEvent = &FindOrCreate<LegacyGameEvent>(assets, name + "-Start");
    step.onThisStepCompletedEvent = &FindOrCreate<LegacyGameEvent>(assets, name + "-Completed");
    // The actions event uses the tuning's name without the step's prefix, which lets several steps
    // point at one event. A null name leaves the step without one.
    step.thisStepActionsEvent =
        tuning.actionsEventName ? &FindOrCreate<LegacyGameEvent>(assets, tuning.actionsEventName) : nullptr;
    step.arrowActive = tuning.arrowActive;
    step.areaActive = tuning.areaActive;
    step.pointerArrowActive = tuning.pointerArrowActive;
    step.originOffset = tuning.originOffset;
    step.targetOffset = tuning.targetOffset;
    step.arrowObjectOffset = tuning.arrowObjectOffset;
    step.areaObjectOffset = tuning.areaObjectOffset;
    step.pinterAreaSize = tuning.pinterAreaSize;
    return &step;
}

}  // namespace

TutorialSteps CreateTutorialSteps(engine::Assets& assets, const TutorialTuning& tuning)
{
    TutorialSteps steps;
    steps.unlockPasture0 = MakeStep(assets, tuning.unlockPasture0);
    steps.firstCatch = MakeStep(assets, tuning.firstCatch);
    steps.comeToPasture0 = MakeStep(assets, tuning.comeToPasture0);
    steps.cashier = MakeStep(assets, tuning.cashier);
    steps.collectMoney = MakeStep(assets, tuning.collectMoney);
    steps.unlockPasture1 = MakeStep(assets, tuning.unlockPasture1);
    steps.secondCatch = MakeStep(assets, tuning.secondCatch);
    steps.comeToPasture1 = MakeStep(assets, tuning.comeToPasture1);
    steps.upgrade = MakeStep(assets, tuning.upgrade);
    steps.horseRider = MakeStep(assets, tuning.horseRider);
    // The order here must agree with the stepIndex values. The list's size also sets the upper
    // bound of the saved step index: with ten steps the store may hold 0 to 10, where 10 means the
    // tutorial is over. A new step therefore has to be added here as well as to the named fields.
    steps.all = {steps.unlockPasture0, steps.firstCatch,     steps.comeToPasture0, steps.cashier,
                 steps.collectMoney,   steps.unlockPasture1, steps.secondCatch,    steps.comeToPasture1,
                 steps.upgrade,        steps.horseRider};
    return steps;
}

// Builds the guides as children of one root and gives the manager pointers to them. The player's
// transform and the step assets are only pointed at, so they must outlive the manager.
TutorialManager& AddTutorialManager(engine::Scene& scene, const TutorialSteps& steps, const TutorialTuning& tuning,
                                    engine::Transform* player)
{
    engine::GameObject& root = scene.CreateObject("TutorialManager");

    engine::GameObject& lineObject = root.CreateChild("TutorialArrowLine");
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    line.useWorldSpace = true;
    // Two points make one straight segment, with an end each for the player and the target.
    line.SetPositionCount(2);
    line.SetWidth(tuning.lineWidth);
    line.color = tuning.lineColor;
    engine::Assets& assets = scene.app().assets();
    // The material is looked up before it is created, so a scene built again reuses it. It is set
    // on the line before MaterialTiling is added, so that there is a material to copy; scrolling
    // the copy leaves the shared one unchanged.
    auto* lineMaterial = assets.Find<engine::Material>(kGuideLineMaterial);
    if (!lineMaterial) lineMaterial = &assets.Create<engine::Material>(kGuideLineMaterial);
    line.SetSharedMaterial(lineMaterial);
    lineObject.AddComponent<MaterialTiling>().Speed = kGuideLineScroll;  // takes the line's own copy

    engine::GameObject& areaObject = root.CreateChild("TutorialArea");
    areaObject.transform().SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));  // lie flat
    auto& area = areaObject.AddComponent<engine::SpriteRenderer>();
    area.sprite = tuning.areaSprite;
    // Slicing keeps the sprite's border at its own thickness while the middle stretches, so the
    // marker's frame looks the same at 3 × 3 m and at 4 × 4 m.
    area.drawMode = engine::SpriteDrawMode::Sliced;

    engine::GameObject& pointer = root.CreateChild("TutorialPointerArrow");
    pointer.AddComponent<engine::MeshRenderer>().model = tuning.pointerModel;

    // The guides start hidden, so nothing shows at the origin before a step has given them a
    // place.
    for (engine::GameObject* guide : {&lineObject, &areaObject, &pointer}) guide->SetActive(false);

    auto& manager = root.AddComponent<TutorialManager>();
    manager.tutorialKey = tuning.tutorialKey;
    // The manager takes its own copy of the list, but the pointers in it still lead to the shared
    // step assets.
    manager.tutorialSteps = steps.all;
    manager.arrowLine = &line;
    manager.areaObject = &area;
    manager.arrowPointerObject = &pointer;
    manager.playerTransform = player;
    return manager;
}

HandTutorial& CreateHandTutorialPrefab(engine::Assets& assets, const TutorialTuning& tuning)
{
    // A hand prefab that already exists is returned unchanged, so only the tuning of the call that
    // builds it counts.
    if (auto* existing = assets.Find<engine::Prefab>("HandTutorial"))
        if (auto* hand = existing->GetComponent<HandTutorial>()) return *hand;
    // The sprite name and size are copied into locals and captured by value, so the builder
    // function holds no reference to the caller's tuning.
    const std::string sprite = tuning.handSprite;
    const engine::Vector2 size = tuning.handSize;
    engine::Prefab& prefab = assets.CreatePrefab("HandTutorial", [sprite, size](engine::GameObject& root) {
        auto& rect = root.AddComponent<engine::RectTransform>();
        // With the default size of 110 × 130, the picture hangs 130 units below the given point
        // and reaches 55 to either side.
        rect.SetPivot({0.5f, 1.0f});  // the fingertip, at the top, sits on the point given
        rect.SetSizeDelta(size);
        auto& image = root.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.raycastTarget = false;  // the button under the hand must still take the press
        root.AddComponent<HandTutorial>();
    });
    // The result is dereferenced without a check because the builder above adds the HandTutorial;
    // removing that line would break this one.
    return *prefab.GetComponent<HandTutorial>();
}
