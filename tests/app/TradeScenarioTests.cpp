// The trade as a player drives it by touch: cows unloaded at a pasture's gate are bought by a
// customer, paid at the cashier, collected as banknotes, and kept over a restart; and over a long
// run the cash taken equals what the served customers' orders cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "core/data/CashEntity.h"
#include "core/data/PlayerData.h"
#include "engine/store/MemoryStore.h"
#include "player/movement/CharacterMovment.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/customer/Customer.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/money/Money.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/pasture/PastureHandler.h"
#include "tests/app/TouchPlay.h"

namespace {

using namespace touch_play;

const std::string kCowKey = "#SAVE_KEY#_Animals_Cow";

// A game whose player has finished the tutorial and carries `cows` cows, past its first second.
std::unique_ptr<GameHost> StartGame(int cows)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_MainTutorialIsFinished", 1);
    store->SetInt(kCowKey, cows);
    auto host = std::make_unique<GameHost>(std::move(store), 5, 1080, 1920);
    host->UseSeededBytes();  // the standing points' shuffle too: every run the same
    host->Run(1.0);
    return host;
}

int Cash(const GameHost& host) { return static_cast<int>(host.content().playerData->cashEntity->GetAmount()); }

std::vector<Customer*> LiveCustomers(GameHost& host)
{
    std::vector<Customer*> customers;
    host.app().activeScene().FindObjectsOfType<Customer>(customers);
    return customers;
}

// The way to the cashier's mat from the aisle: along the side of the market away from the pay
// line, so the walk neither crosses the queue nor the cash grid.
std::vector<engine::Vector3> WayToCashier(const Places& places)
{
    const engine::Vector3 side{0.0f, 0.0f, places.cashier.z + 3.0f};
    return {{places.cowGate.x, 0.0f, side.z}, {places.cashier.x, 0.0f, side.z}, places.cashier};
}

}  // namespace

TEST(TradeScenarioTest, CowsUnloadedAtTheGateAreBoughtPaidAtTheCashierCollectedAndKept)
{
    const std::unique_ptr<GameHost> game = StartGame(0);
    GameHost& host = *game;
    PastureHandler& pasture = PastureAt(host, 0);
    const int orderCost = pasture.order->OrdersCost();
    const int orderAnimals = pasture.order->OrdersAnimalCount();
    ASSERT_GT(orderCost, 0);
    // The player comes back carrying exactly one customer's order, so one sale can happen.
    host.app().store().SetInt(kCowKey, orderAnimals);
    host.Restart();
    host.Run(1.0);
    PastureHandler& cows = PastureAt(host, 0);
    ASSERT_TRUE(BuyPasture(host, 0)) << Where(host);
    const Places places = ReadPlaces(host);
    const int cashBefore = Cash(host);

    // To the gate: the station unloads the backpack into the pasture.
    ASSERT_TRUE(WalkTo(host, {places.cowGate})) << Where(host);
    ASSERT_TRUE(RunUntil(host, [&] { return host.app().store().GetInt(kCowKey, -1) == 0; }, 5.0)) << Where(host);
    EXPECT_EQ(cows.AnimalCount(), orderAnimals);

    // A customer comes, buys the cows and takes its place in the pay line with its payment.
    CashStackHandler* cashier = CashStackHandler::Instance();
    ASSERT_NE(cashier, nullptr);
    ASSERT_TRUE(RunUntil(host, [&] { return !cashier->cashStackHelper.empty(); }, 120.0)) << Where(host);
    EXPECT_EQ(cows.AnimalCount(), 0) << "the bought cows leave the pasture's count";
    EXPECT_EQ(cashier->cashStackHelper.front().amount, orderCost);
    EXPECT_EQ(Cash(host), cashBefore) << "nothing is paid before the player stands at the cashier";

    // At the cashier: the payment is booked into the cash at once and flies into the grid as notes.
    ASSERT_TRUE(WalkTo(host, WayToCashier(places))) << Where(host);
    ASSERT_TRUE(RunUntil(host, [&] { return Cash(host) != cashBefore; }, 5.0)) << Where(host);
    EXPECT_EQ(Cash(host), cashBefore + orderCost);
    MoneyCollector* collector = MoneyCollector::Instance();
    ASSERT_NE(collector, nullptr);
    ASSERT_TRUE(RunUntil(host, [&] { return !cashier->isStackingTheCash; }, 20.0));
    const std::size_t notes = collector->onCollectActions.size();
    EXPECT_GT(notes, 0u);
    int notesValue = 0;
    for (const Money* note : collector->onCollectActions) notesValue += note->CashValue();
    EXPECT_GE(notesValue, orderCost) << "the notes show at least what was paid";

    // Over the notes: they are picked up, which shows the money arriving without adding to it.
    ASSERT_TRUE(WalkTo(host, {places.collector})) << Where(host);
    ASSERT_TRUE(RunUntil(host, [&] { return collector->onCollectActions.empty(); }, 20.0)) << Where(host);
    host.Run(2.0);
    EXPECT_EQ(Cash(host), cashBefore + orderCost);
    EXPECT_EQ(nlohmann::json::parse(host.StateJson()).at("notes"), 0);

    // Closing and reopening the game keeps the pasture, its count and the cash.
    const int count = cows.AnimalCount();
    host.Restart();
    host.Run(1.0);
    PastureHandler& reopened = PastureAt(host, 0);
    EXPECT_TRUE(reopened.IsThisAvailable());
    EXPECT_EQ(reopened.AnimalCount(), count);
    EXPECT_EQ(Cash(host), cashBefore + orderCost);
}

// Several minutes of trade: the player fills the pasture once, then goes back and forth between
// the cashier and the notes. What the cash gains is exactly what the orders of the customers sent
// off cost, and every note stacked is collected once.
TEST(TradeScenarioTest, OverALongRunTheCashTakenIsWhatTheServedOrdersCostAndEveryNoteIsCollected)
{
    const std::unique_ptr<GameHost> game = StartGame(10);
    GameHost& host = *game;
    ASSERT_TRUE(BuyPasture(host, 0)) << Where(host);
    const Places places = ReadPlaces(host);
    const int cashBefore = Cash(host);
    CashStackHandler* cashier = CashStackHandler::Instance();
    MoneyCollector* collector = MoneyCollector::Instance();
    ASSERT_NE(cashier, nullptr);
    ASSERT_NE(collector, nullptr);

    // What the game shows happening, watched every frame.
    int servedCost = 0, served = 0;  // customers released once their payment was stacked
    std::vector<const Customer*> released;
    const auto watch = [&] {
        std::vector<const Customer*> now;
        for (const Customer* customer : LiveCustomers(host)) {
            if (!customer->customerValus || !customer->customerValus->isCashStacked) continue;
            now.push_back(customer);
            if (std::find(released.begin(), released.end(), customer) == released.end()) {
                ++served;
                servedCost += customer->customerValus->order->OrdersCost();
            }
        }
        released = now;
    };
    const auto frame = [&] {
        host.Frame(GameHost::kFrameSeconds);
        watch();
    };
    const auto waitUntil = [&](auto done, double most) {
        const double start = host.app().time().time();
        while (!done() && host.app().time().time() - start < most) frame();
        return done();
    };

    ASSERT_TRUE(WalkTo(host, {places.cowGate})) << Where(host);
    ASSERT_TRUE(waitUntil([&] { return host.app().store().GetInt(kCowKey, -1) == 0; }, 10.0)) << Where(host);
    ASSERT_TRUE(WalkTo(host, WayToCashier(places))) << Where(host);
    const double start = host.app().time().time();
    while (host.app().time().time() - start < 240.0) {
        // Stand at the cashier until one more payment has come and its notes have all landed.
        const int servedBefore = served;
        waitUntil([&] { return served > servedBefore && cashier->cashStackHelper.empty() && !cashier->isStackingTheCash; },
                  40.0);
        if (collector->onCollectActions.empty()) continue;
        // Over the notes until the last is picked up, and back.
        ASSERT_TRUE(WalkTo(host, {places.collector})) << Where(host);
        ASSERT_TRUE(waitUntil([&] { return collector->onCollectActions.empty() && !collector->IsCollecting(); }, 30.0))
            << Where(host);
        ASSERT_TRUE(WalkTo(host, {places.cashier})) << Where(host);
    }
    // The last notes: every booked payment has landed; pick them up.
    ASSERT_TRUE(waitUntil([&] { return !cashier->isStackingTheCash; }, 30.0));
    ASSERT_TRUE(WalkTo(host, {places.collector})) << Where(host);
    ASSERT_TRUE(waitUntil([&] { return collector->onCollectActions.empty() && !collector->IsCollecting(); }, 30.0));
    for (int i = 0; i < 120; ++i) frame();

    EXPECT_GE(served, 3) << "several sales in four minutes";
    EXPECT_EQ(Cash(host) - cashBefore, servedCost) << served << " customers served";
    // Notes only: payments booked while the collector was collecting came to it as splashes.
    EXPECT_EQ(collector->notesCollected, collector->notesAdded);
    EXPECT_GE(collector->notesAdded, served) << "at least one note a payment";
}
