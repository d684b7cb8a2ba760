#include "content/CharacterContent.h"

#include <string>

#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "core/pool/ParticleSystemSource.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "player/movement/CharacterAnimationHelper.h"
#include "player/movement/CharacterColliderHndler.h"
#include "player/movement/CharacterData.h"
#include "player/movement/CharacterIdleState.h"
#include "player/movement/CharacterMoveState.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/RiderMoveState.h"

namespace {

using engine::AnimationCurve;
using engine::Vector3;
using C = engine::AnimatorController;

// ---------------------------------------------------------------- tuning

// A turn rate of r turns the heading about r radians a second, a little gentler at the start
// of a wide turn (the factor is step × r / the remaining distance between unit headings).
void TuneHunter(CharacterData& d)
{
    d.rotationSpeed = 12.0f;  // about 690 degrees a second: a half turn in a quarter second
    // A sharp turn lasts a quarter second; the loss starts at 5 % of full speed a step and fades
    // out, about a third of full speed in all, while the turn rate climbs by up to 2 a step.
    d.massiveTurnActionTime = 0.25f;
    d.massiveTurnMoveSpeedCurve = AnimationCurve::Linear(0.0f, 0.05f, 1.0f, 0.0f);
    d.massiveTurnRotationSpeedMultiplier = 2.0f;
    d.massiveTurnRotationSpeedCurve = AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    // Letting go of the stick stops a walker almost at once, without a jolt.
    d.characterEndtMoveAnimBlendTime = 0.2f;
    d.characterEndtMoveTweenType = engine::Ease::OutQuad;
}

// The horse carries more weight: it turns wider, slows longer through a sharp turn and glides
// to a stop.
void TuneRider(CharacterData& d)
{
    d.rotationSpeed = 7.0f;
    d.massiveTurnActionTime = 0.4f;
    d.massiveTurnMoveSpeedCurve = AnimationCurve::Linear(0.0f, 0.04f, 1.0f, 0.0f);
    d.massiveTurnRotationSpeedMultiplier = 1.2f;
    d.massiveTurnRotationSpeedCurve = AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    d.characterEndtMoveAnimBlendTime = 0.45f;
    d.characterEndtMoveTweenType = engine::Ease::OutSine;
}

CharacterData& MakeData(engine::Assets& assets, const char* name, ParticleSystemSource* dust,
                        void (*tune)(CharacterData&))
{
    if (auto* found = assets.Find<CharacterData>(name)) return *found;
    CharacterData& d = assets.Create<CharacterData>(name);
    tune(d);
    d.footStepParticle = dust;
    d.marketLayer = engine::LayerMask::Layer(RanchLayers::MarketFloor);
    d.wildHuntLayer = engine::LayerMask::Layer(RanchLayers::WildHuntFloor);
    return d;
}

// ---------------------------------------------------------------- footstep dust

engine::Prefab& FootStepDust(engine::Assets& assets)
{
    if (auto* found = assets.Find<engine::Prefab>("FootStepDust")) return *found;
    return assets.CreatePrefab("FootStepDust", [](engine::GameObject& root) {
        auto& effect = root.AddComponent<engine::ParticleSystem>();
        effect.duration = 0.35f;  // a short puff per step
        effect.startLifetime = 0.35f;
        effect.rateOverTime = 24.0f;
        auto& source = root.AddComponent<ParticleSystemSource>();
        source.particle = &effect;
        source.initialPoolSize = 4;  // a running horse has about three puffs in the air
    });
}

// ---------------------------------------------------------------- animation controllers

engine::AnimationEvent Step(float time) { return {.time = time, .functionName = CharacterAnimationHelper::kFootStepEvent}; }

// Idle, walk and run. A light push on the stick walks; "RunSpeed" saturates quickly, so most
// drags run.
C& HunterController(engine::Assets& assets)
{
    if (auto* found = assets.Find<C>("HunterAnimator")) return *found;
    C& c = assets.Create<C>("HunterAnimator");
    c.parameters = {{.name = "isMoving", .type = C::ParameterType::Bool},
                    {.name = "RunSpeed", .type = C::ParameterType::Float}};
    const C::Condition moving{.mode = C::ConditionMode::If, .parameter = "isMoving"};
    const C::Condition stopped{.mode = C::ConditionMode::IfNot, .parameter = "isMoving"};
    const C::Condition slow{.mode = C::ConditionMode::Less, .parameter = "RunSpeed", .threshold = 0.6f};
    const C::Condition fast{.mode = C::ConditionMode::Greater, .parameter = "RunSpeed", .threshold = 0.6f};
    c.layers = {{.name = "Base",
                 .states = {{.name = "Idle",
                             .clip = {.name = "Hunter_Idle", .length = 2.0f, .loop = true},
                             .transitions = {{.destination = "Run", .conditions = {moving, fast}},
                                             {.destination = "Walk", .conditions = {moving}}}},
                            {.name = "Walk",
                             .clip = {.name = "Hunter_Walk", .length = 1.0f, .loop = true, .events = {Step(0.25f), Step(0.75f)}},
                             .transitions = {{.destination = "Idle", .conditions = {stopped}},
                                             {.destination = "Run", .conditions = {fast}}}},
                            {.name = "Run",
                             .clip = {.name = "Hunter_Run", .length = 0.66f, .loop = true, .events = {Step(0.16f), Step(0.49f)}},
                             .transitions = {{.destination = "Idle", .conditions = {stopped}},
                                             {.destination = "Walk", .conditions = {slow}}}}},
                 .defaultState = "Idle"}};
    return c;
}

// Riding and the lasso. Horse and rider are one model, so this one controller also carries the
// horse's "IdleSpeed" (1 while it idles freely, 0 while it stands still under a throw; the
// renderer scales the horse's idle by it). A catch ("Catch") swings and throws from any state;
// the throw's last frame lets the loop go ("OnFireAnimDone"), after which the rider rides on until
// the loop closes round the neck ("PullRope"), then hauls the rope in until it is coiled again.
C& RiderController(engine::Assets& assets)
{
    if (auto* found = assets.Find<C>("HorseRiderAnimator")) return *found;
    C& c = assets.Create<C>("HorseRiderAnimator");
    c.parameters = {{.name = "IsRunning", .type = C::ParameterType::Bool},
                    {.name = "Catch", .type = C::ParameterType::Trigger},
                    {.name = "PullRope", .type = C::ParameterType::Bool},
                    {.name = "IdleSpeed", .type = C::ParameterType::Float, .floatValue = 1.0f}};
    const C::Condition running{.mode = C::ConditionMode::If, .parameter = "IsRunning"};
    const C::Condition standing{.mode = C::ConditionMode::IfNot, .parameter = "IsRunning"};
    const C::Condition pulling{.mode = C::ConditionMode::If, .parameter = "PullRope"};
    const C::Condition released{.mode = C::ConditionMode::IfNot, .parameter = "PullRope"};
    // A quick overhead swing: with the loop's flight it keeps a catch under a second and a half.
    constexpr float kThrowLength = 0.6f;
    c.layers = {{.name = "Base",
                 .states = {{.name = "Idle",
                             .clip = {.name = "HorseRider_Idle", .length = 2.0f, .loop = true},
                             .transitions = {{.destination = "Run", .conditions = {running}}}},
                            {.name = "Run",
                             .clip = {.name = "HorseRider_Gallop", .length = 0.6f, .loop = true,
                                      .events = {Step(0.15f), Step(0.45f)}},
                             .transitions = {{.destination = "Idle", .conditions = {standing}}}},
                            {.name = "Throw",
                             .clip = {.name = "HorseRider_Throw", .length = kThrowLength,
                                      .events = {{.time = kThrowLength, .functionName = "OnFireAnimDone"}}},
                             .transitions = {{.destination = "Run", .conditions = {running}, .hasExitTime = true},
                                             {.destination = "Idle", .hasExitTime = true}}},
                            {.name = "PullRope",
                             .clip = {.name = "HorseRider_PullRope", .length = 0.8f, .loop = true},
                             .transitions = {{.destination = "Run", .conditions = {released, running}},
                                             {.destination = "Idle", .conditions = {released}}}}},
                 .defaultState = "Idle",
                 // The pull first: a catch the frame the pull ends still throws, since the
                 // pull's own state is never re-entered.
                 .anyStateTransitions = {{.destination = "PullRope", .conditions = {pulling}},
                                         {.destination = "Throw",
                                          .conditions = {{.mode = C::ConditionMode::If, .parameter = "Catch"}}}}}};
    return c;
}

// ---------------------------------------------------------------- the character object

struct Shape {
    Vector3 center;
    float radius;
    float height;
    engine::CapsuleCollider::Axis axis;
    Vector3 modelSize;  // the drawn model's box, standing on the ground
};

// Body, "Player"-tagged shape, movement with its idle state, and the animated model; the move
// state is the caller's.
template <class MoveState>
MoveState& AddCharacter(engine::GameObject& root, const Shape& shape, CharacterData& data, PlayerData& playerData,
                        engine::AnimatorController& controller, const char* model)
{
    RanchLayers::RegisterLayerNames();
    root.SetTag("Player");
    root.SetLayer(RanchLayers::Player);
    root.transform().SetPosition(RanchLayout::PlayerStart());

    auto& body = root.AddComponent<engine::Rigidbody>();
    body.useGravity = false;  // grounded by floor rays, not by collisions
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.center = shape.center;
    capsule.radius = shape.radius;
    capsule.height = shape.height;
    capsule.direction = shape.axis;

    auto& movement = root.AddComponent<CharacterMovment>();
    auto& idle = root.AddComponent<CharacterIdleState>();
    auto& move = root.AddComponent<MoveState>();
    root.AddComponent<CharacterColliderHndler>().CharacterController = &movement;

    engine::GameObject& modelObject = root.CreateChild("Model");
    auto& animator = modelObject.AddComponent<engine::Animator>();
    animator.SetController(&controller);
    auto& renderer = modelObject.AddComponent<engine::MeshRenderer>();
    renderer.model = model;
    renderer.modelBounds = engine::Bounds::FromCenterExtents({0.0f, shape.modelSize.y * 0.5f, 0.0f}, shape.modelSize * 0.5f);
    modelObject.AddComponent<CharacterAnimationHelper>().characterMovment = &movement;

    movement.myRigidBody = &body;
    movement.data = &data;
    movement.idleState = &idle;
    movement.moveState = &move;
    idle.myRigigdBody = &body;
    idle.characterRootTransform = &modelObject.transform();
    move.data = &data;
    move.playerData = &playerData;
    move.myRigidBody = &body;
    move.characterAnimator = &animator;
    move.parent = &root.transform();
    return move;
}

}  // namespace

CharacterContent CreateCharacterContent(engine::Assets& assets)
{
    CharacterContent content;
    content.footStepDust = &FootStepDust(assets);
    auto* dust = content.footStepDust->GetComponent<ParticleSystemSource>();
    content.hunterData = &MakeData(assets, "HunterCharacterData", dust, &TuneHunter);
    content.riderData = &MakeData(assets, "HorseRiderCharacterData", dust, &TuneRider);
    content.hunterController = &HunterController(assets);
    content.riderController = &RiderController(assets);
    return content;
}

engine::GameObject& AddHunterCharacter(engine::Scene& scene, const CharacterContent& content, PlayerData& playerData)
{
    engine::GameObject& root = scene.CreateObject("Hunter");
    const Shape shape{.center = {0.0f, 0.9f, 0.0f}, .radius = 0.4f, .height = 1.8f,
                      .axis = engine::CapsuleCollider::Axis::Y, .modelSize = {0.8f, 1.8f, 0.6f}};
    AddCharacter<CharacterMoveState>(root, shape, *content.hunterData, playerData, *content.hunterController,
                                     "Hunter");
    return root;
}

engine::GameObject& AddHorseRiderCharacter(engine::Scene& scene, const CharacterContent& content,
                                           PlayerData& playerData, TutorialHelper* horseRiderTutorial)
{
    engine::GameObject& root = scene.CreateObject("HorseRider");
    // The horse's body lies along its heading.
    const Shape shape{.center = {0.0f, 1.1f, 0.0f}, .radius = 0.6f, .height = 2.4f,
                      .axis = engine::CapsuleCollider::Axis::Z, .modelSize = {1.0f, 2.4f, 2.4f}};
    auto& move = AddCharacter<RiderMoveState>(root, shape, *content.riderData, playerData,
                                              *content.riderController, "HorseRider");
    move.horseRiderTutorial = horseRiderTutorial;
    root.SetActive(false);  // the stable swaps it in
    return root;
}

engine::Animator& CharacterAnimator(engine::GameObject& character)
{
    return *character.GetComponent<CharacterMovment>()->moveState->CharacterAnimator();
}
