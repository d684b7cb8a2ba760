#pragma once
// A small ranch for the pay-pad tests: a camera over the ground, the HUD, and the unlocks as the
// ranch builds them over a market of `padCount` bare pads (inactive, a trigger each, 10 m apart
// along +z from the origin, no pasture behind them: the tests add their own unlock calls), the
// world exit at its place, and the player's capsule, parked far away, whose movement says
// whether it is moving (`moving`). Pads pay from simple numbers the tests set before Load().
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/HudContent.h"
#include "content/MarketContent.h"
#include "content/MoneyContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "content/UnlockContent.h"
#include "core/data/CashEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "player/movement/CharacterColliderHndler.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/MoveState_Base.h"
#include "progression/unlock/PasturePriceSign.h"
#include "progression/unlock/Unlocker.h"
#include "ranch/money/MoneyStackData.h"

namespace unlocktest {

constexpr double kDt = 0.02;  // one physics step a frame

struct UnlockTest : testing::Test {
    static constexpr engine::Vector3 kFarAway{30.0f, 0.0f, 30.0f};

    engine::Application app{std::make_unique<engine::MemoryStore>(), 5};
    PlayerData* playerData = nullptr;
    MoneyContent money;
    MoneyStackData* data = nullptr;
    UnlockTuning tuning;
    int padCount = 2;
    UnlockArea area;
    MarketScene market;
    engine::Scene* scene = nullptr;
    engine::Rigidbody* body = nullptr;
    MoveState_Base* moveState = nullptr;
    std::vector<int> unlockCalls;  // per pad: how often its list ran

    void SetUp() override
    {
        app.SetScreenSize({1080, 1920});
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        money = CreateMoneyContent(app.assets());
        data = money.stackData;
        data->payingMoneyValueRange = {30.0f, 30.0f};
        data->stackTime = 0.2f;
        tuning = DefaultUnlockTuning();
        tuning.pasturePads = {{"Unlocker_Pasture0", 100}, {"Unlocker_Pasture1", 2000}};
        tuning.padTime = 0.1f;
        SetCash(0);
        SetLevel(0);
        app.AddScene({"pads", [this](engine::Scene& s) { Build(s); }});
    }

    void Build(engine::Scene& s)
    {
        scene = &s;
        s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
        engine::GameObject& cameraObject = s.CreateObject("camera");
        cameraObject.transform().SetPosition({12.0f, 16.0f, 5.0f});
        cameraObject.transform().LookAt({0.0f, 0.0f, 5.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        engine::Canvas& hud = AddHudCanvas(s);

        market = {};
        market.root = &s.CreateObject("Market").transform();
        unlockCalls.assign(static_cast<std::size_t>(padCount), 0);
        for (int i = 0; i < padCount; ++i) {
            MarketPasture place;
            engine::GameObject& pad = s.CreateObject("PayPad" + std::to_string(i), market.root);
            pad.transform().SetPosition(PadAt(i));
            pad.AddComponent<engine::MeshRenderer>().model = "PayPad";
            pad.SetLayer(RanchLayers::Station);
            auto& shape = pad.AddComponent<engine::BoxCollider>();
            shape.size = {2.6f, 1.0f, 2.6f};
            shape.center = {0.0f, 0.5f, 0.0f};
            shape.isTrigger = true;
            shape.isStatic = true;
            pad.SetActive(false);
            place.pad = &pad;
            market.pastures.push_back(place);
        }
        area = AddUnlocks(s, market, hud, camera, *playerData, money, nullptr, tuning);
        for (int i = 0; i < padCount; ++i)
            area.pasturePads[static_cast<std::size_t>(i)]->onUnlockEvent.push_back(
                [this, i] { unlockCalls[static_cast<std::size_t>(i)] += 1; });

        engine::GameObject& player = s.CreateObject("player");
        player.transform().SetPosition(kFarAway);
        body = &player.AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        // Only IsMoving is read here; the movement states are someone else's test.
        auto& movement = player.AddComponent<CharacterMovment>();
        movement.SetEnabled(false);
        moveState = &player.AddComponent<MoveState_Base>();
        moveState->SetEnabled(false);
        movement.moveState = moveState;
        engine::GameObject& shape = player.CreateChild("Collider");
        shape.SetTag("Player");
        shape.SetLayer(RanchLayers::Player);
        shape.AddComponent<engine::CapsuleCollider>().radius = 0.4f;
        shape.AddComponent<CharacterColliderHndler>().CharacterController = &movement;
    }

    static engine::Vector3 PadAt(int i) { return {0.0f, 0.0f, 10.0f * static_cast<float>(i)}; }
    Unlocker& Pad(int i) { return *area.pasturePads[static_cast<std::size_t>(i)]; }

    // Loads the scene, runs its first frame and shows the pads (as the pastures would).
    void Load(bool showPads = true)
    {
        app.LoadScene(app.sceneCount() - 1);
        app.Frame(kDt);
        if (showPads)
            for (Unlocker* pad : area.pasturePads) pad->gameObject().SetActive(true);
        app.Frame(kDt);
    }
    void Frame() { app.Frame(kDt); }
    void Run(double seconds)
    {
        const int frames = static_cast<int>(std::ceil(seconds / kDt - 1e-6));
        for (int i = 0; i < frames; ++i) app.Frame(kDt);
    }
    float Now() const { return app.time().time(); }

    engine::KeyValueStore& store() { return app.store(); }
    std::string Key(const std::string& stem) const { return GameManager::GetSaveKey(stem); }
    void SetCash(int amount) { app.store().SetInt(Key(playerData->cashEntity->saveKey), amount); }
    int Cash() const { return static_cast<int>(playerData->cashEntity->GetAmount("")); }
    void SetLevel(int level) { app.store().SetInt(Key(playerData->levelEntity->saveKey), level); }

    // The player goes there in the next physics step (the frame it runs in).
    void MovePlayer(const engine::Vector3& to)
    {
        body->MovePosition(to);
        Frame();
    }
    // Frames until the pad has taken its next throw (false when none came within the time).
    bool UntilNextThrow(Unlocker& pad, double within = 2.0)
    {
        const int before = pad.PaidPrice();
        const int frames = static_cast<int>(within / kDt);
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (pad.PaidPrice() != before) return true;
        }
        return false;
    }
    int SignPrice(Unlocker& pad) const { return pad.priceSign ? pad.priceSign->currentPrice : -1; }
};

}  // namespace unlocktest
