/*
 * Sets up the assets and the scene, then lets a test put in cows and customers one at a time and
 * step the clock itself. SetUp creates only assets, so data and linePlaces can still be changed
 * until Load builds the scene. The pasture, cashier and point members are null or empty before
 * that, which is why AddCow and SendCustomer need Load first. Time moves only through whole frames
 * of kDt, and the waiting helpers check their condition between frames.
 */
#pragma once
// A small market for the customer tests: flat walkable ground with a pasture of cows fenced off
// on the Pasture area (no fence: customers simply cannot walk on it), three standing points in a
// row outside it, a spawn point, an exit and a cashier whose pay line runs along +x. Customers come
// from the shipped customer template, cows from a bare pooled template running the shipped animal
// graph. Tests adjust the data, then Load() the scene; cows are put into the pasture by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/NavMeshAreas.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "content/AnimalBehaviourContent.h"
#include "content/CustomerContent.h"
#include "core/agent/State.h"
#include "core/events/GameEventsManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/customer/Customer.h"
#include "ranch/customer/CustomerData.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/pasture/PastureData.h"
#include "ranch/pasture/PastureHandler.h"

namespace customer_test {

using engine::Vector3;

constexpr double kDt = 1.0 / 60.0;
// The mesh regions take this index while agents take masks, so both have to mean the same area: 1
// shifted left by 4 is 16.
constexpr int kPastureAreaIndex = 4;  // mask bit 16, NavMeshAreas::Pasture
// The centre of the pasture region built below, which spans -4 to 4 in x and 4 to 10 in z.
inline const Vector3 kPasturePos{0.0f, 0.0f, 7.0f};
// The row at z = 2 lies two units in front of the pasture's edge at z = 4, on ground that
// customers can walk on.
inline const Vector3 kStandingPoints[] = {{-2.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 2.0f}};
inline const Vector3 kSpawnPos{-6.0f, 0.0f, -6.0f};
inline const Vector3 kExitPos{-10.0f, 0.0f, -10.0f};
inline const Vector3 kCashierPos{6.0f, 0.0f, -6.0f};
constexpr float kGapBetweenCustomers = 0.5f;

struct CustomerFixture : ::testing::Test {
    // The store lives in memory and belongs to the fixture, so nothing saved by one test reaches
    // the next.
    engine::Application app{std::make_unique<engine::MemoryStore>(), 5};
    CustomerContent customers;
    AnimalStateGraph animalGraph;
    AnimalData* cowData = nullptr;
    AnimalInfo* cow = nullptr;
    CustomerOrders* order = nullptr;
    PastureData* pastureData = nullptr;
    int linePlaces = 4;  // the cashier's maxCustomerCountInLine, read when the scene loads

    PastureHandler* pasture = nullptr;
    CashStackHandler* cashier = nullptr;
    WalkablePointsHandler* walkPoints = nullptr;
    // Kept in the order of kStandingPoints, since Load copies this list to decide who stands
    // where. The scene owns the transforms.
    std::vector<engine::Transform*> standingPoints;
    engine::Transform* spawnPoint = nullptr;
    engine::Transform* exitPoint = nullptr;

    void SetUp() override
    {
        engine::Assets& assets = app.assets();
        customers = CreateCustomerContent(assets);
        animalGraph = CreateAnimalStateGraph(assets);

        // Cows that wander their pasture without ever resting and walk briskly.
        cowData = &assets.Create<AnimalData>("TestCowData");
        cowData->animalWalkSpeed = 3.0f;
        // Equal bounds leave no random spread, so the time is 0.2 seconds on each draw.
        cowData->idleStateSafeTimeRange = {0.2f, 0.2f};
        cowData->idleToWalkChanceRange = {0.0f, 1.0f};
        cowData->idleToWalkChance = 0.0f;
        cowData->walkToIdleStateChanceRange = {0.0f, 1.0f};
        // A chance of 2 lies beyond the 0 to 1 range and the other chance of 0 at its very bottom,
        // which takes the luck out of both changes of state.
        cowData->walkToIdleStateChance = 2.0f;
        cowData->walkRangeOnPasture = {1.0f, 3.0f};
        cowData->animalDistanceToCustomer = 1.5f;
        // Both areas are needed: a cow with only the pasture bit could not follow a customer out
        // over the open ground.
        cowData->followCustomerAreas = NavMeshAreas::Walkable | NavMeshAreas::Pasture;
        cow = &assets.Create<AnimalInfo>("TestCow");
        cow->animalKind = AnimalKind::Cow;
        cow->cost = 40;
        cow->animalData = cowData;
        // The template's builder gets its own copies of the graph and the info pointer, so it does
        // not reach back into the fixture.
        const AnimalStateGraph graph = animalGraph;
        AnimalInfo* info = cow;
        engine::Prefab& cowPrefab = assets.CreatePrefab("TestCowTemplate", [graph, info](engine::GameObject& root) {
            auto& nav = root.AddComponent<engine::NavMeshAgent>();
            auto& animator = root.AddComponent<engine::Animator>();
            auto& animal = root.AddComponent<Animal>();
            animal.initialPoolSize = 2;
            animal.initialState = graph.initialState;
            animal.remainState = graph.remainState;
            animal.navMeshAgent = &nav;
            animal.myAnimator = &animator;
            animal.myInfo = info;
            animal.animalValues->data = info->animalData;
        });
        // Info and template refer to each other, so the info is created first and gets its prefab
        // only once the template exists.
        cow->animalPrefab = cowPrefab.GetComponent<Animal>();

        order = &assets.Create<CustomerOrders>("TestOrder");
        order->orders = {{.count = 1, .animalInfo = cow}};
        pastureData = &assets.Create<PastureData>("TestPastureData");
        pastureData->saveKey = "TestPastureUnlocked";
        pastureData->animalInfo = cow;
        pastureData->customerPrefab = customers.customerPrefab;
        pastureData->maxCustomerCount = 1.0f;
        // Equal bounds again, so the value drawn is exactly 30.
        pastureData->customerSpawnRateRage = {30.0f, 30.0f};
    }

    CustomerData& data() { return *customers.data; }
    engine::KeyValueStore& store() { return app.store(); }
    engine::Scene& scene() { return app.activeScene(); }

    void Load()
    {
        app.AddScene({"market", [this](engine::Scene& s) { Build(s); }});
        app.LoadScene(0);
        // The first frame runs before the standing points are assigned, so that start-up work in
        // the scene cannot replace the order set below.
        app.Frame(kDt);
        // The tests choose which standing point a customer gets: in the listed order.
        pasture->currentStartPoint.assign(standingPoints.begin(), standingPoints.end());
    }

    void Build(engine::Scene& s)
    {
        s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
        engine::NavMeshDescription ground;
        ground.regions.push_back({.min = {-14.0f, -14.0f}, .max = {14.0f, 12.0f}});
        // The pasture lies wholly inside the ground region, with walkable strips on all four
        // sides, so its border is only a change of area and not a gap in the mesh.
        ground.regions.push_back({.min = {-4.0f, 4.0f}, .max = {4.0f, 10.0f}, .area = kPastureAreaIndex});
        s.GetService<engine::NavMesh>().Build(ground);

        engine::GameObject& root = s.CreateObject("Pasture");
        root.transform().SetPosition(kPasturePos);
        pasture = &root.AddComponent<PastureHandler>();
        pasture->myIndex = 5;  // past the tutorial's pastures
        pasture->pastureKey = "TestPastureCount";
        pasture->data = pastureData;
        pasture->order = order;
        for (const Vector3& p : kStandingPoints) {
            engine::GameObject& point = s.CreateObject("Stand");
            point.transform().SetPosition(p);
            standingPoints.push_back(&point.transform());
            pasture->pastureCustomerStandingPoint.push_back(&point.transform());
        }
        walkPoints = &root.CreateChild("WalkPoints").AddComponent<WalkablePointsHandler>();
        for (int p = 0; p < 8; ++p) {
            engine::GameObject& point = s.CreateObject("WalkPoint");
            // The remainder picks one of four columns and the whole division one of two rows.
            // Point 6 gets x = -3 + 2 * 2 = 1 and z = 5 + 1 * 3 = 8; all eight fall inside the
            // pasture region.
            point.transform().SetPosition({-3.0f + float(p % 4) * 2.0f, 0.0f, 5.0f + float(p / 4) * 3.0f});
            walkPoints->allWalkablePoints.push_back(&point.transform());
        }
        pasture->pointsHandler = walkPoints;

        spawnPoint = &s.CreateObject("Spawn").transform();
        spawnPoint->SetPosition(kSpawnPos);
        exitPoint = &s.CreateObject("Exit").transform();
        exitPoint->SetPosition(kExitPos);

        engine::GameObject& booth = s.CreateObject("Cashier");
        booth.transform().SetPosition(kCashierPos);
        cashier = &booth.AddComponent<CashStackHandler>();
        // The value is copied here, so changing linePlaces after Load has no effect on this
        // cashier.
        cashier->maxCustomerCountInLine = linePlaces;
        cashier->gapBetweenCustomers = kGapBetweenCustomers;
    }

    // A cow arrived in the pasture and queued for sale, as after its hop in.
    Animal& AddCow()
    {
        Animal& animal = *Animal::Create(*cow->animalPrefab);
        // The mask lets the cow use the pasture as well as the ground around it, matching
        // followCustomerAreas above.
        animal.SetInitials(pasture->transform(), true, AreaMask(NavMeshAreas::Walkable | NavMeshAreas::Pasture));
        animal.SetNavigationValues(*walkPoints, cowData->walkRangeOnPasture, 0.0f);
        animal.SetAnimalPasture(pasture);
        animal.SetInitialPos();
        // No hop takes place here, so the flag that says the cow has arrived is set by hand.
        animal.animalValues->hasAnimalPlacedOnPasture = true;
        // The pasture's count and its list of animals are told separately. Leaving out either call
        // would make them disagree about how many cows there are.
        pasture->UpdateAnimalCount(1);
        pasture->AddAnimalToPasture(animal);
        return animal;
    }
    void AddCows(int count)
    {
        for (int i = 0; i < count; ++i) AddCow();
    }

    // A customer sent as the pasture sends one: to the front standing point, leaving at the exit.
    Customer& SendCustomer(const Vector3& from = kSpawnPos)
    {
        Customer& customer = *Customer::Create(*customers.customerPrefab);
        customer.SetInitials(from, pasture->transform(), *pasture, *order);
        // The point comes from the list that Load filled, so the first customer after loading goes
        // to (-2, 0, 2).
        customer.SetPasturePos(*pasture->GetPoint(), exitPoint->position());
        // The starting state is set before the behaviour starts, so that the behaviour has a state
        // to run.
        customer.SetStateOnStart();
        customer.StartBehaviour();
        return customer;
    }

    void Run(double seconds)
    {
        // Adding a half rounds to the nearest frame. 0.3 seconds is 18 frames, but a quotient a
        // hair below 18 would otherwise be cut to 17.
        const int frames = int(seconds / kDt + 0.5);
        for (int f = 0; f < frames; ++f) app.Frame(kDt);
    }
    // Frames until done() holds; false when it has not within the time allowed.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds)
    {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // return after the loop covers the last frame run.
        for (double t = 0.0; t < maxSeconds; t += kDt) {
            if (done()) return true;
            app.Frame(kDt);
        }
        return done();
    }
    bool RunUntilIn(Customer& customer, const State* state, double maxSeconds)
    {
        // States are compared by address, so the one passed in has to come from the graph that the
        // customer runs, as states() gives it.
        return RunUntil([&] { return customer.currentState == state; }, maxSeconds);
    }

    const CustomerStateGraph& states() const { return customers.graph; }
    static CustomerValus& Valus(Customer& customer) { return *customer.customerValus; }
    static float FlatDistance(const Vector3& a, const Vector3& b)
    {
        // Height is dropped so that a difference in y does not count: (0, 1, 0) and (3, 0, 4) are
        // 5 apart.
        return Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z});
    }
};

}  // namespace customer_test
