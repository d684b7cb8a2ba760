#pragma once
// A ranch in miniature for the movement tests: a market floor (|x|, |z| < 10) and a wild-hunt
// floor north of it (10 < z < 50, |x| < 10), one character built by the content builders with
// test tuning, and the camera channels recorded. Frames are 0.02 s: one physics step each.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "content/CharacterContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchLayers.h"
#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "core/events/GameEventsManager.h"
#include "core/pool/ParticleSystemSource.h"
#include "core/events/OnDragDirChangedMassivielyEvent.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "core/events/OnDraggingEvent.h"
#include "core/events/OnSpeedChangedEvent.h"
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"
#include "core/events/SetCameraTargetEvent.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/MemoryStore.h"
#include "player/movement/CharacterData.h"
#include "player/movement/CharacterIdleState.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/MoveState_Base.h"

namespace movement_test {

using engine::Vector2;
using engine::Vector3;

struct CameraRecorder {
    std::vector<Vector3> offsets;
    std::vector<engine::Transform*> targets;
    void OnOffset(Vector3 offset) { offsets.push_back(offset); }
    void OnTarget(engine::Transform* target) { targets.push_back(target); }
};

struct RigOptions {
    bool rider = false;
    Vector3 start{0.0f, 0.0f, 0.0f};
    float yaw = 0.0f;                  // degrees; 0 faces +z
    float speed = 5.0f;                // the speed entity's amount: full speed
    float blendTime = 0.4f;            // stop time from full speed
    engine::Ease stopEase = engine::Ease::Linear;
    bool withDust = true;
};

// Test tuning: plain numbers so that expected values can be worked out by hand.
inline void TuneForTests(CharacterData& d, const RigOptions& options, ParticleSystemSource* dust)
{
    d.rotationSpeed = 10.0f;
    d.massiveTurnActionTime = 0.1f;  // five physics steps
    d.massiveTurnMoveSpeedCurve = engine::AnimationCurve::Linear(0.0f, 0.1f, 1.0f, 0.1f);  // 10 % a step
    d.massiveTurnRotationSpeedMultiplier = 3.0f;
    // +3 a step, none at the very end (the turn-rate handler runs after the turn has ended in
    // the last step, and whatever it adds then stays until the next drag start).
    d.massiveTurnRotationSpeedCurve = engine::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.9f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    d.characterEndtMoveAnimBlendTime = options.blendTime;
    d.characterEndtMoveTweenType = options.stopEase;
    d.footStepParticle = options.withDust ? dust : nullptr;
    d.marketLayer = engine::LayerMask::Layer(RanchLayers::MarketFloor);
    d.wildHuntLayer = engine::LayerMask::Layer(RanchLayers::WildHuntFloor);
}

inline void AddFloor(engine::Scene& scene, const char* name, Vector3 centre, Vector3 size, int layer)
{
    engine::GameObject& floor = scene.CreateObject(name);
    floor.SetLayer(layer);
    floor.transform().SetPosition(centre);
    auto& box = floor.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isStatic = true;
}

struct MovementRig {
    static constexpr double kStep = 0.02;

    engine::Application app{std::make_unique<engine::MemoryStore>()};
    RigOptions options;
    PlayerData* playerData = nullptr;
    CharacterData* data = nullptr;
    CharacterContent content;
    CameraRecorder camera;
    GameEventsManager* manager = nullptr;
    engine::GameObject* character = nullptr;
    CharacterMovment* movement = nullptr;
    MoveState_Base* move = nullptr;
    IdleState_Base* idle = nullptr;
    engine::Animator* animator = nullptr;
    // Extra scene pieces, added after the character.
    std::function<void(engine::Scene&, MovementRig&)> extra;

    explicit MovementRig(RigOptions rigOptions = {}, std::function<void(engine::Scene&, MovementRig&)> more = {})
        : options(rigOptions), extra(std::move(more))
    {
        PlayerDataTuning tuning = DefaultPlayerDataTuning();
        tuning.speed.defaulValue = options.speed;
        playerData = &CreatePlayerData(app.assets(), tuning);
        content = CreateCharacterContent(app.assets());
        data = &app.assets().Create<CharacterData>("TestCharacterData");
        TuneForTests(*data, options, content.footStepDust->GetComponent<ParticleSystemSource>());
        content.hunterData = data;
        content.riderData = data;

        app.AddScene({"movement", [this](engine::Scene& s) {
                          manager = &s.CreateObject("events").AddComponent<GameEventsManager>();
                          manager->AssignChannels(s.app().assets());
                          manager->SetCameraLocalOffsetFromTargetEvent->RegisterListener(
                              SetCameraLocalOffsetFromTargetEvent::Callback::Bind<&CameraRecorder::OnOffset>(&camera));
                          manager->setCameraTargetEvent->RegisterListener(
                              SetCameraTargetEvent::Callback::Bind<&CameraRecorder::OnTarget>(&camera));
                          AddFloor(s, "Market", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, RanchLayers::MarketFloor);
                          AddFloor(s, "Wild", {0.0f, -0.5f, 30.0f}, {20.0f, 1.0f, 40.0f}, RanchLayers::WildHuntFloor);
                          character = options.rider ? &AddHorseRiderCharacter(s, content, *playerData)
                                                    : &AddHunterCharacter(s, content, *playerData);
                          character->transform().SetPosition(options.start);
                          character->transform().SetEulerAngles({0.0f, options.yaw, 0.0f});
                          character->SetActive(true);
                          movement = character->GetComponent<CharacterMovment>();
                          move = movement->moveState;
                          idle = movement->idleState;
                          animator = move->characterAnimator;
                          if (extra) extra(s, *this);
                      }});
        app.LoadScene(0);
        Step();  // the first frame: Starts, one physics step
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) app.Frame(kStep);
    }
    // Runs frames until the move state has stopped (at most `limit`); returns how many ran.
    int StepUntilStopped(int limit = 500)
    {
        int frames = 0;
        while (move->IsMoving() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    static void DragStart() { OnDragStartedEvent::Invoke(); }
    static void Drag(Vector2 direction, float strength) { OnDraggingEvent::Invoke({direction, strength}); }
    static void DragEnd() { OnDragEndedEvent::Invoke(); }
    static void SharpTurn() { OnDragDirChangedMassivielyEvent::Invoke(); }

    // Starts a drag and holds it for `frames` frames (a drag update before each).
    void Hold(Vector2 direction, float strength, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Drag(direction, strength);
            Step();
        }
    }
    void StartMoving(Vector2 direction, float strength)
    {
        DragStart();
        Step();  // idle -> move
        Drag(direction, strength);
    }

    bool IsIdle() const { return movement->currentState == static_cast<ICharacterSatate*>(idle); }
    bool IsInMoveState() const { return movement->currentState == static_cast<ICharacterSatate*>(move); }
    Vector3 Position() const { return character->transform().position(); }
    Vector3 Forward() const { return character->transform().forward(); }
};

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace movement_test
