// The market as wired into the ranch scene: which pads and pasture looks show, and a customer's
// whole visit over the market's ground, from the customers' gate to the pasture, the pay line and
// back out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "content/RanchContent.h"
#include "content/RanchLayout.h"
#include "core/data/CashEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "engine/app/Application.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/customer/Customer.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/pasture/PastureData.h"
#include "ranch/pasture/PastureHandler.h"
#include "ranch/pasture/PasturesHandler.h"

namespace {

using engine::Vector3;

std::vector<PastureHandler*> Pastures()
{
    return PasturesHandler::Instance() ? PasturesHandler::Instance()->allPastures : std::vector<PastureHandler*>{};
}

std::string Shown(const std::vector<PastureHandler*>& pastures, bool pads)
{
    std::string s;
    for (const PastureHandler* p : pastures)
        s += (pads ? p->unlockerObject : p->pastureParent)->activeInHierarchy() ? '1' : '0';
    return s;
}

float Flat(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0.0f, a.z - b.z).Magnitude(); }

TEST(MarketSceneTest, PadsAndLooksFollowTheUnlocks)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 1, 1080, 1920);
    host.Run(0.5);
    std::vector<PastureHandler*> pastures = Pastures();
    ASSERT_EQ(pastures.size(), 8u);
    const float level = host.content().playerData->levelEntity->GetAmount();
    struct Step {
        const char* after;
        int unlock;  // pasture unlocked before the check, -1 none
        const char* pads;
        const char* looks;
    };
    const Step steps[] = {
        {"a fresh game", -1, "10000000", "00000000"},
        {"pasture 0 bought (its own pad is the pad's to hide)", 0, "11000000", "10000000"},
        {"pasture 1 bought", 1, "11100000", "11000000"},
    };
    for (const Step& s : steps) {
        if (s.unlock >= 0) pastures[static_cast<std::size_t>(s.unlock)]->UnLock();
        host.Run(0.1);
        EXPECT_EQ(Shown(pastures, true), s.pads) << s.after;
        EXPECT_EQ(Shown(pastures, false), s.looks) << s.after;
    }
    EXPECT_FLOAT_EQ(host.content().playerData->levelEntity->GetAmount(), level + 2.0f);  // one a pasture

    // A restart brings the open pastures back open, the next pad still showing.
    host.Restart();
    host.Run(0.5);
    pastures = Pastures();
    EXPECT_EQ(Shown(pastures, false), "11000000");
    EXPECT_EQ(Shown(pastures, true).substr(2), "100000");
}

// Customers of the pasture that are alive.
std::vector<Customer*> CustomersOf(engine::Scene& scene, const PastureHandler& pasture)
{
    std::vector<Customer*> all, mine;
    scene.FindObjectsOfType(all);
    for (Customer* c : all)
        if (c->customerValus && c->customerValus->myPasture == &pasture) mine.push_back(c);
    return mine;
}

TEST(MarketSceneTest, ACustomerWalksInShopsQueuesAtItsPlaceAndLeavesThroughTheGate)
{
    // An open first pasture holding two cows, the player at level 1.
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 1);
    GameHost host(std::move(store), 7, 1080, 1920);
    PastureData& cows = *host.content().pastures.datas[0];
    host.app().store().SetInt("#SAVE_KEY#_" + cows.saveKey, 1);
    host.app().store().SetInt("#SAVE_KEY#_PastureAnimals_0", 2);
    host.Restart();
    host.Run(0.5);
    engine::Scene& scene = host.app().activeScene();
    PastureHandler& pasture = *Pastures().at(0);
    ASSERT_TRUE(pasture.IsThisAvailable());

    // Within a minute a customer has bought and stands at its pay-line place.
    Customer* waiting = nullptr;
    bool stoodAtThePasture = false;
    for (double t = 0; t < 60.0 && !waiting; t += 0.1) {
        host.Run(0.1);
        for (Customer* c : CustomersOf(scene, pasture)) {
            const CustomerValus& v = *c->customerValus;
            for (const engine::Transform* point : pasture.pastureCustomerStandingPoint)
                stoodAtThePasture = stoodAtThePasture || Flat(c->transform().position(), point->position()) < 1.0f;
            if (v.isWaitingInPayLine) waiting = c;
        }
    }
    ASSERT_NE(waiting, nullptr) << "no customer reached the pay line";
    EXPECT_TRUE(stoodAtThePasture);
    const CustomerValus& v = *waiting->customerValus;
    EXPECT_LT(Flat(waiting->transform().position(), v.payLinePos), 1.0f);
    EXPECT_EQ(v.myAnimals.size(), static_cast<std::size_t>(pasture.order->OrdersAnimalCount()));

    // The player steps on the cashier's mat: the waiting payments are booked (whole orders, this
    // customer's among them) and the customer walks out.
    const float cash = host.content().playerData->cashEntity->GetAmount();
    ASSERT_TRUE(host.Teleport(RanchLayout::CashierStation().x, RanchLayout::CashierStation().z));
    bool left = false;
    for (double t = 0; t < 40.0 && !left; t += 0.1) {
        host.Run(0.1);
        left = !waiting->gameObject().activeInHierarchy();
    }
    EXPECT_TRUE(left) << "still at " << waiting->transform().position().x << ", " << waiting->transform().position().z;
    const float cost = static_cast<float>(pasture.order->OrdersCost());
    const float paid = host.content().playerData->cashEntity->GetAmount() - cash;
    EXPECT_GE(paid, cost);
    EXPECT_FLOAT_EQ(std::fmod(paid, cost), 0.0f) << paid;
}

}  // namespace
