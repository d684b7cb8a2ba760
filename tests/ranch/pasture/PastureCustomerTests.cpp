// A pasture's customer spawner: nothing before spawning is started on an unlocked pasture, then
// a customer at once and one each drawn interval while fewer than the pasture's most are alive
// and a standing point is free. The customers here stand still (a template whose one state does
// nothing), so only the pasture's side of the spawn is seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/agent/State.h"
#include "ranch/customer/Customer.h"
#include "ranch/customer/CustomerValus.h"
#include "tests/ranch/pasture/PastureFixture.h"

namespace {

using pasture_test::kDt;
using pasture_test::PastureFixture;

const engine::Vector3 kExit{0.0f, 0.0f, 50.0f};

struct PastureCustomerTest : PastureFixture {
    Customer* prefab = nullptr;
    std::vector<engine::Transform*> spawns;
    engine::Transform* exit = nullptr;

    void SetUp() override
    {
        PastureFixture::SetUp();
        State* standing = &app.assets().Create<State>("Standing");
        engine::Prefab& p = app.assets().CreatePrefab("StandInCustomer", [standing](engine::GameObject& root) {
            auto& customer = root.AddComponent<Customer>();
            customer.initialState = standing;
        });
        prefab = p.GetComponent<Customer>();
        Data(0).customerPrefab = prefab;
        Data(0).maxCustomerCount = 2.0f;
        Data(0).customerSpawnRateRage = {1.0f, 1.0f};
        extraScene = [this](engine::Scene& s) {
            for (float x : {-20.0f, 20.0f}) {
                engine::Transform& spawn = s.CreateObject("Spawn").transform();
                spawn.SetPosition({x, 0.0f, 40.0f});
                spawns.push_back(&spawn);
            }
            exit = &s.CreateObject("Exit").transform();
            exit->SetPosition(kExit);
        };
        SaveUnlocked(0);
    }
    std::vector<Customer*> Customers()
    {
        std::vector<Customer*> all;
        app.activeScene().FindObjectsOfType(all);
        return all;
    }
};

TEST_F(PastureCustomerTest, CustomersComeOneIntervalApartUpToThePasturesMost)
{
    Load();
    Run(2.0);
    EXPECT_TRUE(Customers().empty());  // not started yet

    Pasture(0).StartSpawnCustomer(spawns, exit);
    app.Frame(kDt);
    EXPECT_EQ(Customers().size(), 1u);  // no interval before the first
    Run(1.0 - 2 * kDt);
    EXPECT_EQ(Customers().size(), 1u);
    Run(3 * kDt);
    EXPECT_EQ(Customers().size(), 2u);
    Run(3.0);
    EXPECT_EQ(Customers().size(), 2u);  // two alive: held back
    EXPECT_FLOAT_EQ(Pasture(0).currentCustomerCount, 2.0f);

    Pasture(0).OnCustomerLeft();
    app.Frame(kDt);  // the interval has long passed
    EXPECT_EQ(Customers().size(), 3u);

    // All three standing points are taken: a free place is needed as well.
    Pasture(0).OnCustomerLeft();
    Run(2.0);
    EXPECT_EQ(Customers().size(), 3u);
    Pasture(0).AddPointToQueue(Pasture(0).pastureCustomerStandingPoint[0]);
    app.Frame(kDt);
    EXPECT_EQ(Customers().size(), 4u);
}

TEST_F(PastureCustomerTest, MoreDeparturesThanCustomersDoNotRaiseTheLimit)
{
    Load();
    Pasture(0).StartSpawnCustomer(spawns, exit);
    Run(1.5);
    ASSERT_EQ(Customers().size(), 2u);
    for (int i = 0; i < 5; ++i) Pasture(0).OnCustomerLeft();
    EXPECT_FLOAT_EQ(Pasture(0).currentCustomerCount, 0.0f);
    for (engine::Transform* point : Pasture(0).pastureCustomerStandingPoint) Pasture(0).AddPointToQueue(point);
    Run(5.0);
    EXPECT_EQ(Customers().size(), 4u);  // two more, not seven
}

TEST_F(PastureCustomerTest, EachCustomerIsSetUpForItsPastureAndLeavesNearTheExit)
{
    Load();
    Pasture(0).StartSpawnCustomer(spawns, exit);
    Run(4.5);
    Pasture(0).OnCustomerLeft();
    Pasture(0).OnCustomerLeft();
    for (engine::Transform* point : Pasture(0).pastureCustomerStandingPoint) Pasture(0).AddPointToQueue(point);
    Run(4.5);
    const std::vector<Customer*> customers = Customers();
    ASSERT_EQ(customers.size(), 4u);
    const auto& standing = Pasture(0).pastureCustomerStandingPoint;
    std::vector<float> exitOffsets;
    for (Customer* customer : customers) {
        const CustomerValus& v = *customer->customerValus;
        EXPECT_EQ(v.myPasture, &Pasture(0));
        EXPECT_EQ(v.order, Pasture(0).order);
        EXPECT_EQ(customer->transform().parent(), &Pasture(0).transform());
        EXPECT_NE(std::find(standing.begin(), standing.end(), v.currentPastureTransform), standing.end());
        const bool atASpawn = customer->transform().position() == spawns[0]->position() ||
                              customer->transform().position() == spawns[1]->position();
        EXPECT_TRUE(atASpawn);
        // along the exit's forward axis (+z), at most 2 m either way
        EXPECT_FLOAT_EQ(v.exitPoint.x, kExit.x);
        EXPECT_LE(std::abs(v.exitPoint.z - kExit.z), 2.0f);
        exitOffsets.push_back(v.exitPoint.z);
        EXPECT_TRUE(customer->isUpdateingStateValid);
    }
    std::sort(exitOffsets.begin(), exitOffsets.end());
    EXPECT_LT(exitOffsets.front(), exitOffsets.back());  // not all through one spot
}

TEST_F(PastureCustomerTest, ALockedPastureIgnoresTheStart)
{
    store().SetInt(UnlockedKey(0), 0);
    Load();
    Pasture(0).StartSpawnCustomer(spawns, exit);
    Run(3.0);
    EXPECT_FALSE(Pasture(0).isSpawningCustomerValid);
    EXPECT_TRUE(Customers().empty());
}

}  // namespace
