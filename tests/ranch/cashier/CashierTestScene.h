#pragma once
// A small market for the cashier and money tests: the cashier's corner as the ranch builds it
// (booth at the origin facing along +x, the mat at (0, 0, -4), the cash grid's corner at
// (-6, 0.045, 0) under a 3 × 3 m collector), the HUD money counter, the "+ N$" labels, the
// splash layer, a camera over the market and the player's capsule, parked far away.
// The money settings are simple numbers the tests can reason about (set in SetUp; a test may
// change them before Start).
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "animals/splash/SplashData.h"
#include "animals/splash/SplashHnadler.h"
#include "content/AudioContent.h"
#include "content/HudContent.h"
#include "content/MoneyContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchLayers.h"
#include "content/SplashContent.h"
#include "content/TutorialContent.h"
#include "core/data/CashEntity.h"
#include "core/game/GameManager.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "core/events/SendSplashEvent.h"
#include "engine/app/Application.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/money/MoneyCounter.h"
#include "ranch/money/MoneyStackData.h"
#include "tutorial/TutorialManager.h"

namespace cashiertest {

constexpr double kDt = 0.02;  // one physics step a frame

inline testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected, float tol = 1e-4f)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Every world start of a money splash, in send order.
class SplashLog : public engine::Component {
public:
    std::vector<engine::Vector3> starts;

    void OnSplash(SplashData* data) { starts.push_back(data->rawStartPos); }
    int From(const engine::Vector3& where) const
    {
        int n = 0;
        for (const engine::Vector3& s : starts)
            if (Near(s, where)) ++n;
        return n;
    }

    void Start() override { SendSplashEvent::Register(SendSplashEvent::Callback::Bind<&SplashLog::OnSplash>(this)); }
    void OnDestroy() override
    {
        SendSplashEvent::UnRegister(SendSplashEvent::Callback::Bind<&SplashLog::OnSplash>(this));
    }
};

// A customer that has paid, and how often its payment has released it.
struct PayingCustomer {
    engine::Transform* transform = nullptr;
    int released = 0;
};

struct CashierTest : testing::Test {
    static constexpr engine::Vector3 kFarAway{30.0f, 0.0f, 30.0f};
    static constexpr engine::Vector3 kStation{0.0f, 0.0f, -4.0f};
    static constexpr engine::Vector3 kGridCorner{-6.0f, 0.045f, 0.0f};
    static constexpr engine::Vector3 kCollector{-5.5f, 0.0f, -0.5f};

    engine::Application app{std::make_unique<engine::MemoryStore>(), 11};
    PlayerData* playerData = nullptr;
    MoneyContent money;
    MoneyStackData* data = nullptr;
    TutorialSteps tutorial;
    CashierArea area;
    CashStackHandler* cashier = nullptr;
    MoneyCollector* collector = nullptr;
    MoneyCounter* counter = nullptr;
    SplashLog* splashes = nullptr;
    engine::Scene* scene = nullptr;
    engine::GameObject* player = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::GameObject* market = nullptr;
    std::deque<PayingCustomer> customers;  // the release callbacks hold on to their entries
    bool withTutorialManager = false;      // set before Start
    TutorialManager* tutorialManager = nullptr;

    void SetUp() override
    {
        app.SetScreenSize({1080, 1920});
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        app.store().SetInt(GameManager::GetSaveKey(playerData->cashEntity->saveKey), 0);  // no money yet
        tutorial = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
        money = CreateMoneyContent(app.assets());
        data = money.stackData;
        data->animalMinMaxPrice = {10.0f, 1000.0f};
        data->customerCashValueMinMax = {5.0f, 50.0f};
        data->instantCashValue = 25;
        data->stackingGridSize = {2.0f, 3.0f};
        data->customerStackTimeGap = 0.5f;
        data->stackTime = 0.25f;
        data->stackRate = 0.1f;
        data->collectRate = 0.1f;
        data->gap = {0.1f, 0.02f, 0.05f};
        app.AddScene({"market", [this](engine::Scene& s) { Build(s); }});
    }

    void Build(engine::Scene& s)
    {
        scene = &s;
        s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
        AddAudioManager(s, CreateRanchAudio(s.app().assets()));
        splashes = &s.CreateObject("splashes").AddComponent<SplashLog>();
        engine::GameObject& cameraObject = s.CreateObject("camera");
        cameraObject.transform().SetPosition({0.0f, 14.0f, -12.0f});
        cameraObject.transform().LookAt({-2.0f, 0.0f, -1.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        engine::Canvas& hud = AddHudCanvas(s);
        counter = &AddMoneyCounter(s, hud, *playerData);
        AddCollectedAnimHandler(s, hud, camera);
        AddSplashHandler(hud.rectTransform(), camera);

        market = &s.CreateObject("market");
        const CashierPlacement placement{.cashierPosition = {0.0f, 0.0f, 0.0f},
                                         .cashierYaw = 0.0f,
                                         .stationPosition = kStation,
                                         .stationSize = {2.0f, 2.0f},
                                         .gridCorner = kGridCorner,
                                         .collectorCenter = kCollector,
                                         .collectorSize = {3.0f, 3.0f}};
        area = AddCashierArea(s, market->transform(), placement, *playerData, money, tutorial,
                              &MoneySplashTarget(*counter));
        cashier = area.cashStackHandler;
        collector = area.collector;

        player = &s.CreateObject("player");
        player->SetTag("Player");
        player->SetLayer(RanchLayers::Player);
        player->transform().SetPosition(kFarAway);
        body = &player->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        player->AddComponent<engine::CapsuleCollider>().radius = 0.4f;
        if (withTutorialManager)
            tutorialManager = &AddTutorialManager(s, tutorial, DefaultTutorialTuning(), &player->transform());
    }

    // Loads the scene and runs its first frame.
    void Start()
    {
        app.LoadScene(0);
        app.Frame(kDt);
    }
    void Frame() { app.Frame(kDt); }
    // Whole frames covering seconds (a little short of it is rounded up).
    void Run(double seconds)
    {
        const int frames = static_cast<int>(std::ceil(seconds / kDt - 1e-6));
        for (int i = 0; i < frames; ++i) app.Frame(kDt);
    }
    float Now() const { return app.time().time(); }
    int Cash() const { return static_cast<int>(playerData->cashEntity->GetAmount("")); }

    // The player goes there in the next physics step (the frame it runs in).
    void MovePlayer(const engine::Vector3& to)
    {
        body->MovePosition(to);
        Frame();
    }
    engine::Transform& Customer(const std::string& name, const engine::Vector3& at)
    {
        engine::GameObject& object = scene->CreateObject(name);
        object.transform().SetPosition(at);
        return object.transform();
    }

    // A customer standing at `at` hands the cashier its payment.
    PayingCustomer& Pay(int amount, const engine::Vector3& at)
    {
        customers.push_back({&Customer("customer" + std::to_string(customers.size()), at), 0});
        PayingCustomer& c = customers.back();
        cashier->SetStackInfo(amount, c.transform, [&c] { c.released += 1; });
        return c;
    }
    // Stands on the mat until the cashier books; answers the booking step's time.
    float StandOnStationUntilBooked()
    {
        const int before = Cash();
        MovePlayer(kStation);
        for (int i = 0; i < 100 && Cash() == before; ++i) Frame();
        return Now();
    }
    void RunUntilStackingEnds()
    {
        for (int i = 0; i < 2000 && cashier->isStackingTheCash; ++i) Frame();
        ASSERT_FALSE(cashier->isStackingTheCash);
    }
};

}  // namespace cashiertest
