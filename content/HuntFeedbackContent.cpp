#include "content/HuntFeedbackContent.h"

#include "content/HudContent.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hunting/feedback/AnimalLock.h"
#include "hunting/feedback/AnimalLockHandler.h"
#include "hunting/feedback/AnimalsHP.h"
#include "hunting/feedback/AnimalsHPHandler.h"
#include "hunting/feedback/CharacterMaxSign.h"
#include "hunting/feedback/CharacterMaxSignHandler.h"
#include "hunting/feedback/HuntRopeHandler.h"
#include "hunting/feedback/TubeRenderer.h"

namespace {

const HuntFeedbackTuning kTuning{
    // Just above an animal's head at the usual camera distance, clear of its body.
    .catchBarOffset = {0.0f, 90.0f, 0.0f},
    // HUD units (a 1080 × 1920 reference screen): on a 390-point-wide phone a unit is about 0.4
    // points, so the bar is 80 × 11 points, readable at a glance without hiding the animal.
    .catchBarSize = {200.0f, 28.0f},
    .lockSignSize = {120.0f, 120.0f},  // a thumb's width: the level on it reads easily
    .lockTextSize = 52,
    .maxSignSize = {320.0f, 110.0f},
    .maxTextSize = 56,
    .ropeSides = 6,       // a thin rope: six sides look round from the follow camera
    .ropeRadius = 0.04f,  // metres
    .fireSpeed = 20.0f,   // a neck 10 m away is reached in half a second: quick, still visible
    .saddlePoint = {0.35f, 1.3f, 0.1f},
    .handPoint = {0.3f, 1.9f, 0.2f},
    .pullPoint = {0.0f, 1.0f, 1.2f},  // just ahead of the horse, so the animal stops before it
};

constexpr int kCatchBarPool = 3;  // several animals can be in the cone at once
// A locked animal shows its sign for two seconds each time the cone sweeps over it, so any
// animal on the ground may be showing one at once. The wild ground holds at most 32 animals (its
// last level: eight kinds of up to four each), so that many signs are made at scene start and a
// sweep never builds one mid-frame; a larger crowd grows the pool by as many again.
constexpr int kLockSignPool = 32;

engine::RectTransform& AddRect(engine::GameObject& object, engine::Vector2 size)
{
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    return rect;
}

engine::Image& AddPicture(engine::GameObject& object, const char* sprite)
{
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.raycastTarget = false;  // the joystick lies underneath
    return image;
}

engine::Text& AddLabel(engine::GameObject& object, const char* text, int size)
{
    AddFullRect(object);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = engine::Text::Alignment::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

}  // namespace

const HuntFeedbackTuning& HuntFeedbackValues() { return kTuning; }

AnimalsHP& CreateAnimalsHPPrefab(engine::Assets& assets)
{
    if (auto* existing = assets.Find<engine::Prefab>("AnimalsHP"))
        if (auto* bar = existing->GetComponent<AnimalsHP>()) return *bar;
    engine::Prefab& prefab = assets.CreatePrefab("AnimalsHP", [](engine::GameObject& root) {
        AddRect(root, kTuning.catchBarSize);
        AddPicture(root, "CatchBar_Back");
        engine::GameObject& fillObject = root.CreateChild("Fill");
        AddFullRect(fillObject);
        auto& fill = AddPicture(fillObject, "CatchBar_Fill");
        fill.type = engine::Image::Type::Filled;
        fill.fillMethod = engine::Image::FillMethod::Horizontal;
        fill.fillOrigin = 0;  // drains toward the left
        auto& bar = root.AddComponent<AnimalsHP>();
        bar.initialPoolSize = kCatchBarPool;
        bar.barImage = &fill;
    });
    return *prefab.GetComponent<AnimalsHP>();
}

AnimalLock& CreateAnimalLockPrefab(engine::Assets& assets)
{
    if (auto* existing = assets.Find<engine::Prefab>("AnimalLock"))
        if (auto* lock = existing->GetComponent<AnimalLock>()) return *lock;
    engine::Prefab& prefab = assets.CreatePrefab("AnimalLock", [](engine::GameObject& root) {
        AddRect(root, kTuning.lockSignSize);
        AddPicture(root, "LockSign");
        auto& animation = root.AddComponent<engine::Animation>();
        animation.clip = {.name = "LockSignPop", .length = 0.3f};
        animation.playAutomatically = false;  // the sign plays it when it is placed
        engine::GameObject& textObject = root.CreateChild("LevelText");
        auto& text = AddLabel(textObject, "", kTuning.lockTextSize);
        auto& lock = root.AddComponent<AnimalLock>();
        lock.initialPoolSize = kLockSignPool;
        lock.levelText = &text;
        lock.myAnimation = &animation;
    });
    return *prefab.GetComponent<AnimalLock>();
}

CharacterMaxSign& CreateCharacterMaxSignPrefab(engine::Assets& assets)
{
    if (auto* existing = assets.Find<engine::Prefab>("CharacterMaxSign"))
        if (auto* sign = existing->GetComponent<CharacterMaxSign>()) return *sign;
    engine::Prefab& prefab = assets.CreatePrefab("CharacterMaxSign", [](engine::GameObject& root) {
        AddRect(root, kTuning.maxSignSize).SetPivot({0.5f, 0.0f});  // stands on the point over the head
        AddPicture(root, "MaxSign");
        auto& animation = root.AddComponent<engine::Animation>();
        constexpr float kSpawnLength = 0.35f;
        animation.clip = {.name = "SpawnAnim",
                          .length = kSpawnLength,
                          .events = {{.time = kSpawnLength, .functionName = "OnSPawnAnimEnd"}}};
        animation.clips.push_back({.name = "MaxSignBounce", .length = 0.6f, .loop = true});
        animation.playAutomatically = false;
        engine::GameObject& textObject = root.CreateChild("MaxText");
        AddLabel(textObject, "Maxed!", kTuning.maxTextSize);
        auto& sign = root.AddComponent<CharacterMaxSign>();
        sign.initialPoolSize = 1;  // one sign at a time
        sign.myAnimation = &animation;
    });
    return *prefab.GetComponent<CharacterMaxSign>();
}

engine::Material& CreateRopeMaterial(engine::Assets& assets)
{
    if (auto* existing = assets.Find<engine::Material>("RopeMaterial")) return *existing;
    auto& material = assets.Create<engine::Material>("RopeMaterial");
    material.color = {0.72f, 0.56f, 0.34f};  // sun-bleached hemp
    return material;
}

TubeRenderer& AddRopeTube(engine::GameObject& parent, engine::Assets& assets)
{
    engine::GameObject& object = parent.CreateChild("FireRopePart");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(&CreateRopeMaterial(assets));
    auto& tube = object.AddComponent<TubeRenderer>();
    tube.SetSides(kTuning.ropeSides);
    tube._radiusOne = kTuning.ropeRadius;
    tube._radiusTwo = kTuning.ropeRadius;
    tube._useWorldSpace = true;
    return tube;
}

HuntRopeHandler& AddHuntRope(engine::GameObject& rider, engine::Animator& riderAnimator,
                             engine::Animator* horseAnimator, engine::Assets& assets)
{
    engine::GameObject& idle = rider.CreateChild("IdleRope");
    idle.transform().SetLocalPosition(kTuning.saddlePoint);
    idle.AddComponent<engine::MeshRenderer>().model = "RopeCoil";
    engine::GameObject& idleCircle = idle.CreateChild("IdleRopeCircle");
    idleCircle.AddComponent<engine::MeshRenderer>().model = "RopeLoop";

    engine::GameObject& fire = rider.CreateChild("FireRope");
    engine::GameObject& fireCircle = fire.CreateChild("FireRopeCircle");
    fireCircle.transform().SetLocalPosition(kTuning.saddlePoint);
    fireCircle.AddComponent<engine::MeshRenderer>().model = "RopeLoop";
    engine::GameObject& circlePos = fireCircle.CreateChild("FireRopeCirclePos");
    TubeRenderer& tube = AddRopeTube(fire, assets);
    tube.transform().SetLocalPosition(kTuning.handPoint);
    fire.SetActive(false);  // shown while a throw is on

    engine::GameObject& pull = rider.CreateChild("HunterPos");
    pull.transform().SetLocalPosition(kTuning.pullPoint);

    auto& rope = rider.AddComponent<HuntRopeHandler>();
    rope.myAnimator = &riderAnimator;
    rope.horseAnimator = horseAnimator;
    rope.fireRopePart = &tube;
    rope.idleRopeStuff = &idle;
    rope.idleRopeCircle = &idleCircle;
    rope.fireRopeStuff = &fire;
    rope.fireRopeCircle = &fireCircle;
    rope.fireRopeCirclePos = &circlePos;
    rope.hunterPos = &pull.transform();
    rope.fireSpeed = kTuning.fireSpeed;
    return rope;
}

HuntFeedback AddHuntFeedback(engine::Scene& scene, engine::Canvas& hud, engine::Camera& mainCamera)
{
    engine::Assets& assets = scene.app().assets();
    HuntFeedback feedback;

    engine::GameObject& bars = hud.gameObject().CreateChild("AnimalsHPHandler");
    AddFullRect(bars);
    feedback.catchBars = &bars.AddComponent<AnimalsHPHandler>();
    feedback.catchBars->animalsHPPrefab = &CreateAnimalsHPPrefab(assets);
    feedback.catchBars->mainCamera = &mainCamera;
    feedback.catchBars->offset = kTuning.catchBarOffset;

    engine::GameObject& locks = hud.gameObject().CreateChild("AnimalLockHandler");
    AddFullRect(locks);
    feedback.lockSigns = &locks.AddComponent<AnimalLockHandler>();
    feedback.lockSigns->animalLockPrefab = &CreateAnimalLockPrefab(assets);
    feedback.lockSigns->camera = &mainCamera;

    engine::GameObject& maxSign = hud.gameObject().CreateChild("CharacterMaxSignHandler");
    AddFullRect(maxSign);
    feedback.maxSign = &maxSign.AddComponent<CharacterMaxSignHandler>();
    feedback.maxSign->maxSignPrefab = &CreateCharacterMaxSignPrefab(assets);
    feedback.maxSign->mainCamera = &mainCamera;
    return feedback;
}
