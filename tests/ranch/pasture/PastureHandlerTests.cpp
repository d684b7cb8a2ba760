// A pasture's saved state and start: which pads a start shows, the saved animals hopping back
// in a quarter second apart (no more than the fence holds), the per-kind queues that fill
// orders, the standing points, and the unlock sequence with its delays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/FirstAnimalsSpawnEvent.h"
#include "core/events/OpenLevelUpPageEvent.h"
#include "core/events/StartSpawnCustomerEvent.h"
#include "core/tools/Tweener_Vector3.h"
#include "engine/app/Time.h"
#include "engine/audio/Haptics.h"
#include "progression/settings/Setting.h"
#include "ranch/customer/CustomerOrders.h"
#include "tests/ranch/pasture/PastureFixture.h"

namespace {

using pasture_test::kDt;
using pasture_test::PastureFixture;

// ---- Pads at start ----

struct PadCase {
    // Also becomes the generated test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<int> unlocked;  // pastures saved as unlocked
    int savedPadFlag;           // stored under pasture 1's "Unlocker" key; -1 for none
    bool padShown;              // pasture 1's pad after the start
    int padFlagAfter;           // what the key then holds; -1 for absent
};

// Joins the ranch fixture with the parameter interface, so each pad case runs as a test of its own
// with a fresh store and scene.
class StartPadTest : public PastureFixture, public ::testing::WithParamInterface<PadCase> {};

TEST_P(StartPadTest, PastureOnesPad)
{
    const PadCase& c = GetParam();
    for (int i : c.unlocked) SaveUnlocked(i);
    const std::string padKey = CountKey(1) + "Unlocker";
    // A negative flag leaves the key absent, which is a different start from storing a 0.
    if (c.savedPadFlag >= 0) store().SetInt(padKey, c.savedPadFlag);
    Load();

    EXPECT_EQ(Pasture(1).unlockerObject->activeSelf(), c.padShown);
    // HasKey is asked first so that an absent key is reported as -1 and cannot be mistaken for a
    // stored value.
    EXPECT_EQ(store().HasKey(padKey) ? store().GetInt(padKey) : -1, c.padFlagAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Pastures, StartPadTest,
    ::testing::Values(
        PadCase{"NewGame", {}, -1, false, -1},
        PadCase{"SavedAsShowing", {0}, 1, true, 1},
        // only exactly 1 reads as true
        PadCase{"DamagedFlag", {0}, 5, false, 5},
        // a later pasture already open: shown by the fallback test, nothing saved
        PadCase{"FallbackAfterALaterUnlock", {0, 2}, -1, true, -1},
        // pasture 0 alone open: 0 is not above 1 - 1, so no fallback
        PadCase{"NoFallbackFromAnEarlierUnlock", {0}, -1, false, -1},
        PadCase{"UnlockedPastureLeavesItsPadAlone", {0, 1}, 1, false, 1}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST_F(PastureFixture, NewGameShowsAndSavesOnlyTheFirstPadWithEveryLookHidden)
{
    Load();
    EXPECT_TRUE(Pasture(0).unlockerObject->activeSelf());
    // The default of -1 tells a key that was never written from one holding 0.
    EXPECT_EQ(store().GetInt(CountKey(0) + "Unlocker", -1), 1);
    for (int i = 0; i < pastureCount; ++i) {
        EXPECT_FALSE(Pasture(i).IsThisAvailable()) << i;
        EXPECT_FALSE(Pasture(i).pastureParent->activeSelf()) << i;
        EXPECT_EQ(Pasture(i).AnimalCount(), 0) << i;
    }
    EXPECT_FALSE(Pasture(1).unlockerObject->activeSelf());
    EXPECT_FALSE(Pasture(2).unlockerObject->activeSelf());
    // each sign shows its order's kind
    EXPECT_EQ(Pasture(0).animalIcon->sprite, "FullIcon_Cow");
    EXPECT_EQ(Pasture(2).animalIcon->sprite, "FullIcon_Zebra");
}

// ---- Saved animals come back ----

TEST_F(PastureFixture, RestartBringsTheSavedAnimalsBackHoppingInAQuarterSecondApart)
{
    SaveUnlocked(1, 5);  // five giraffes
    Load();
    const engine::Vector3 origin = Pasture(1).transform().position();
    EXPECT_TRUE(Pasture(1).pastureParent->activeSelf());
    EXPECT_TRUE(LiveAnimals(AnimalKind::Giraffe).empty());  // the first frame only waits

    // This second frame brings out the first animal, and the timings below are counted from it.
    app.Frame(kDt);
    std::vector<Animal*> arrived = LiveAnimals(AnimalKind::Giraffe);
    ASSERT_EQ(arrived.size(), 1u);
    Animal& first = *arrived[0];
    EXPECT_EQ(first.transform().position(), origin);
    EXPECT_EQ(first.transform().localScale(), animals.InfoOf(AnimalKind::Giraffe)->pastureScale);
    EXPECT_EQ(first.pasture, &Pasture(1));
    // An ASSERT, because the next check reads through the pointer. The tweener exists while the
    // hop is under way, and its target must be the animal's own initial position.
    ASSERT_NE(first.pastureEnteringTweener, nullptr);
    EXPECT_EQ(first.pastureEnteringTweener->Values().to, first.InitialPos());
    const auto& own = walkPoints[1]->allWalkablePoints;
    EXPECT_NE(std::find(own.begin(), own.end(), first.initialTrnasform), own.end());  // a point in this pasture

    // These 13 frames end about 0.217 s after the first arrival, just short of the quarter second.
    // The 3 frames that follow make it 16, about 0.267 s, by which time the second animal is out.
    Run(0.25 - 2 * kDt);
    EXPECT_EQ(LiveAnimals(AnimalKind::Giraffe).size(), 1u);
    Run(3 * kDt);
    EXPECT_EQ(LiveAnimals(AnimalKind::Giraffe).size(), 2u);
    EXPECT_EQ(Queued(1, AnimalKind::Giraffe), 0u);  // nobody has landed yet

    // 18 more frames make 34 since the first arrival, about 0.567 s, so the first hop of 0.5 s is
    // over. The second animal set out about a quarter second later and is still in the air, which
    // is why just one is queued.
    Run(0.3);  // the first hop (0.5 s) has ended
    EXPECT_EQ(Queued(1, AnimalKind::Giraffe), 1u);
    EXPECT_EQ(Pasture(1).pastureAnimals[AnimalKind::Giraffe].front(), &first);

    // The fifth animal sets out about 4 * 0.25 = 1 s after the first and lands half a second
    // later, so 2 s more is ample for all five.
    Run(2.0);
    const auto& queue = Pasture(1).pastureAnimals[AnimalKind::Giraffe];
    ASSERT_EQ(queue.size(), 5u);
    EXPECT_EQ(LiveAnimals(AnimalKind::Giraffe).size(), 5u);
    for (Animal* animal : queue) {
        EXPECT_TRUE(animal->isUpdateingStateValid);
        EXPECT_TRUE(animal->animalValues->hasAnimalPlacedOnPasture);
        EXPECT_EQ(animal->transform().position(), animal->InitialPos());
    }
    EXPECT_EQ(Pasture(1).AnimalCount(), 5);  // arrivals do not count again
}

// The start brings a saved count into the range from 0 to the pasture's capacity: 1000000 becomes
// 10, -4 becomes 0, and 12 in a pasture for 12 stays as it is. The live animals, the queue and the
// count must all agree on the result.
TEST_F(PastureFixture, ARestoredCountIsWhatTheFenceHoldsAndTheStoreFollows)
{
    struct Case {
        int pasture;
        AnimalKind kind;
        int saved;
        int restored;  // capacity 10, 10 and 12
    };
    const std::vector<Case> cases = {
        {0, AnimalKind::Cow, 1000000, 10},
        {1, AnimalKind::Giraffe, -4, 0},
        {2, AnimalKind::Zebra, 12, 12},
    };
    // The three cases can share one load because each has its own pasture and its own kind, so
    // counting live animals by kind counts one pasture's animals.
    for (const Case& c : cases) SaveUnlocked(c.pasture, c.saved);
    Load();
    // Long enough for the largest case: the twelfth zebra sets out about 11 * 0.25 = 2.75 s after
    // the first and lands half a second later.
    Run(5.0);
    for (const Case& c : cases) {
        EXPECT_EQ(LiveAnimals(c.kind).size(), std::size_t(c.restored)) << c.saved;
        EXPECT_EQ(Queued(c.pasture, c.kind), std::size_t(c.restored)) << c.saved;
        EXPECT_EQ(Pasture(c.pasture).AnimalCount(), c.restored) << c.saved;
    }
}

// The two queries differ at the edge. With 10 of 10, LeftCapacity is 0 while
// DoesPastureHaveCapacity is still true; it turns false at 11, where LeftCapacity is -1. A caller
// that needs the number of free places must use LeftCapacity.
TEST_F(PastureFixture, CapacityCountsAFullPastureAsHavingRoom)
{
    Load();
    struct Case {
        int count;
        bool hasCapacity;
        int left;
    };
    for (const Case c : {Case{0, true, 10}, Case{7, true, 3}, Case{10, true, 0}, Case{11, false, -1}}) {
        // Unlike the count restored at the start, a count set here is not clamped, which is how 11
        // animals in a pasture for 10 can be tested.
        Pasture(0).SetAnimalCount(c.count);
        EXPECT_EQ(Pasture(0).DoesPastureHaveCapacity(), c.hasCapacity) << c.count;
        EXPECT_EQ(Pasture(0).LeftCapacity(), c.left) << c.count;
    }
}

// ---- Orders ----

struct PastureOrderTest : PastureFixture {
    // The cows in the order they joined the pasture's queue, so the first n entries are the ones
    // an order for n cows must be given.
    std::vector<Animal*> queued;

    void SetUp() override
    {
        PastureFixture::SetUp();
        // Must come between the base SetUp, which creates the data that the key is read from, and
        // Load, whose pastures read the store as they start.
        SaveUnlocked(0);
        Load();
    }
    // Makes a live animal without queueing or counting it. The caller passes it to
    // AddAnimalToPasture, which skips the timed hop of a restart.
    Animal& Make(AnimalKind kind)
    {
        Animal* animal = Animal::Create(*animals.InfoOf(kind)->animalPrefab);
        animal->SetInitials(spawner->transform(), true, 17);
        return *animal;
    }
    // n cows in the queue, the count set to match.
    void QueueCows(int n)
    {
        for (int i = 0; i < n; ++i) {
            Animal& cow = Make(AnimalKind::Cow);
            Pasture(0).AddAnimalToPasture(cow);
            queued.push_back(&cow);
        }
        // AddAnimalToPasture fills the queue but leaves the count alone, so the count is set by
        // hand. Otherwise the check that an order lowers it from n to n - taken would start from
        // the wrong number.
        Pasture(0).SetAnimalCount(n);
    }
    CustomerOrders& Order(std::vector<CustomerOrder> lines)
    {
        // The running number gives each order its own asset name: "Order0", "Order1" and so on.
        auto& order = app.assets().Create<CustomerOrders>("Order" + std::to_string(orderNumber++));
        order.orders = std::move(lines);
        return order;
    }
    int orderNumber = 0;
};

// Orders are all or nothing, and lines for the same kind add up. With 2 cows queued, lines for 1
// and 2 cows need 3, so nothing is taken even though each line alone would fit. An order without
// lines is available and takes no animals.
TEST_F(PastureOrderTest, AnOrderIsFilledOnlyWhenEveryLineCanBeAndTakesFromTheFront)
{
    AnimalInfo* cow = animals.InfoOf(AnimalKind::Cow);
    AnimalInfo* giraffe = animals.InfoOf(AnimalKind::Giraffe);
    struct Case {
        const char* name;
        std::vector<CustomerOrder> lines;
        int cowsQueued;
        bool available;
        int taken;  // from the front of the queue
    };
    const std::vector<Case> cases = {
        {"two wanted, one there", {{2, cow}}, 1, false, 0},
        {"two wanted, two there", {{2, cow}}, 2, true, 2},
        {"two wanted, three there", {{2, cow}}, 3, true, 2},
        {"no lines", {}, 1, true, 0},
        {"two lines of one", {{1, cow}, {1, cow}}, 2, true, 2},
        // each line alone fits, together they do not: nothing is taken
        {"lines adding up past the queue", {{1, cow}, {2, cow}}, 2, false, 0},
        {"another kind", {{1, giraffe}}, 3, false, 0},
        {"this kind and another", {{1, cow}, {1, giraffe}}, 3, false, 0},
        {"nothing queued", {{1, cow}}, 0, false, 0},
    };
    for (const Case& c : cases) {
        // The cases share one pasture, so its queue and the expected list are emptied together to
        // keep them in step. Cows from earlier cases stay alive in the scene, so the checks below
        // look at the queue and the count rather than at live animals.
        Pasture(0).pastureAnimals.clear();
        queued.clear();
        QueueCows(c.cowsQueued);
        CustomerOrders& order = Order(c.lines);

        // Asked before GetAnimal, which removes animals and would change the answer.
        EXPECT_EQ(Pasture(0).IsOrderAvailable(order), c.available) << c.name;
        // Called even when the order is not available: it must then return an empty list and leave
        // both the queue and the count untouched.
        const std::vector<Animal*> given = Pasture(0).GetAnimal(order);
        // A new case must keep taken at or below cowsQueued, or this range would run past the end
        // of the list.
        const std::vector<Animal*> expected(queued.begin(), queued.begin() + c.taken);
        EXPECT_EQ(given, expected) << c.name;
        EXPECT_EQ(Pasture(0).AnimalCount(), c.cowsQueued - c.taken) << c.name;
        EXPECT_EQ(Queued(0, AnimalKind::Cow), std::size_t(c.cowsQueued - c.taken)) << c.name;
    }
}

TEST_F(PastureOrderTest, AnAnimalOfAnotherKindIsNotQueuedAndTheSignStaysStill)
{
    // The giraffe goes first, while the sign is still at rest. Once a cow has set the sign
    // playing, the check that a wrong kind leaves it still would prove nothing.
    Animal& giraffe = Make(AnimalKind::Giraffe);
    Pasture(0).AddAnimalToPasture(giraffe);
    EXPECT_TRUE(Pasture(0).pastureAnimals.empty());
    EXPECT_FALSE(Pasture(0).animalSignAnim->isPlaying());

    Pasture(0).AddAnimalToPasture(Make(AnimalKind::Cow));
    EXPECT_EQ(Queued(0, AnimalKind::Cow), 1u);
    EXPECT_TRUE(Pasture(0).animalSignAnim->isPlaying());
    EXPECT_EQ(Pasture(0).AnimalCount(), 0);  // counted at the unload, not on arrival
}

// ---- Standing points ----

TEST_F(PastureFixture, StandingPointsAreQueuedOnceAndHandedOutFirstInFirstOut)
{
    pastureCount = 1;
    // The hook runs before the pasture starts, so the doubled point is in the list when the queue
    // is filled from it: four entries in, three points queued.
    extraScene = [this](engine::Scene&) {
        // a point listed twice by mistake
        Pasture(0).pastureCustomerStandingPoint.push_back(Pasture(0).pastureCustomerStandingPoint.front());
    };
    Load();
    PastureHandler& pasture = Pasture(0);
    std::vector<engine::Transform*> queued(pasture.currentStartPoint.begin(), pasture.currentStartPoint.end());
    ASSERT_EQ(queued.size(), 3u);
    // Works on a sorted copy because std::unique finds only equal neighbours, while the original
    // order is needed for the checks below. It returns the end when there was no duplicate to
    // drop.
    std::vector<engine::Transform*> sorted = queued;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());

    pasture.AddPointToQueue(queued[1]);  // already queued
    EXPECT_EQ(pasture.currentStartPoint.size(), 3u);
    // GetPoint removes the front point, so a queue of 0, 1, 2 becomes 1, 2, and handing 0 back
    // makes it 1, 2, 0.
    engine::Transform* taken = pasture.GetPoint();
    EXPECT_EQ(taken, queued[0]);
    pasture.AddPointToQueue(taken);  // handed back: now last
    EXPECT_EQ(std::vector<engine::Transform*>(pasture.currentStartPoint.begin(), pasture.currentStartPoint.end()),
              (std::vector<engine::Transform*>{queued[1], queued[2], queued[0]}));
}

// ---- Unlocking ----

struct UnlockLog {
    engine::Application* app = nullptr;
    PlayerData* playerData = nullptr;
    std::vector<std::string> events;
    std::vector<float> times;  // real seconds of each event

    // Both lists grow together, so times[i] belongs to events[i]. The unscaled clock is used, the
    // same one the test reads before unlocking.
    void Add(std::string event)
    {
        events.push_back(std::move(event));
        times.push_back(app->time().unscaledTime());
    }
};
// The callbacks are bound as free functions and have no fixture to reach, so they find the running
// test's log here. SetUp points it at that log and TearDown clears it before the log is destroyed.
UnlockLog* gUnlock = nullptr;
// Records the level at the moment of the event, which shows whether the spawn pass comes before or
// after the level is raised.
void OnFirstSpawn()
{
    gUnlock->Add("spawn pass at level " + std::to_string(int(gUnlock->playerData->levelEntity->GetAmount())));
}
// A null info is logged as "?", so a missing animal shows up as a failed comparison and not as a
// crash.
void OnLevelUpPage(AnimalInfo* info) { gUnlock->Add("level-up page " + (info ? info->animalName : "?")); }
void OnStartCustomers(PastureHandler* pasture) { gUnlock->Add("customers at " + std::to_string(pasture->MyIndex())); }

struct PastureUnlockTest : PastureFixture {
    UnlockLog log;
    void SetUp() override
    {
        PastureFixture::SetUp();
        log.app = &app;
        log.playerData = playerData;
        gUnlock = &log;
    }
    void TearDown() override { gUnlock = nullptr; }
    // Called after Load, which assigns the event channels while it builds the scene, and before
    // UnLock, whose first event is raised within the call itself.
    void Listen()
    {
        FirstAnimalsSpawnEvent::Register(FirstAnimalsSpawnEvent::Callback::Bind<&OnFirstSpawn>());
        OpenLevelUpPageEvent::Register(OpenLevelUpPageEvent::Callback::Bind<&OnLevelUpPage>());
        StartSpawnCustomerEvent::Register(StartSpawnCustomerEvent::Callback::Bind<&OnStartCustomers>());
    }
};

// UnLock does part of its work at once and part after delays. Within the call the spawn pass runs
// while the level is still 1, then the level becomes 2 and the next pad shows. The level-up page
// follows 0.4 s after the unlock and the customers 1.5 s after it.
TEST_F(PastureUnlockTest, UnlockRaisesTheLevelOnceWithThePageAndCustomersFollowing)
{
    SetLevel(1);
    Load();
    Listen();
    const float unlockedAt = app.time().unscaledTime();
    Pasture(0).UnLock();
    Pasture(0).UnLock();  // a second unlock changes nothing

    EXPECT_TRUE(Pasture(0).IsThisAvailable());
    EXPECT_EQ(store().GetInt(UnlockedKey(0), -1), 1);
    EXPECT_TRUE(Pasture(0).pastureParent->activeSelf());
    EXPECT_EQ(Level(), 2);
    EXPECT_TRUE(Pasture(1).unlockerObject->activeSelf());  // the pad pasture 0 names
    // No frame has run since UnLock, so the delayed events cannot be here yet.
    EXPECT_EQ(log.events, std::vector<std::string>{"spawn pass at level 1"});

    Run(2.0);
    // Unlocks again after the whole sequence has finished. The further 2 s are longer than the 1.5
    // s delay, so a sequence started a second time would show up in the log.
    Pasture(0).UnLock();
    Run(2.0);
    ASSERT_EQ(log.events, (std::vector<std::string>{"spawn pass at level 1", "level-up page Cow", "customers at 0"}));
    // A delay can end only on a frame, so one frame of lateness is allowed, plus a little for
    // float rounding.
    EXPECT_NEAR(log.times[1] - unlockedAt, 0.4f, kDt + 1e-4);
    EXPECT_NEAR(log.times[2] - unlockedAt, 1.5f, kDt + 1e-4);
    EXPECT_EQ(Level(), 2);
}

TEST_F(PastureUnlockTest, UnlockVibratesWhileTheSettingIsOn)
{
    Load();
    struct Case {
        int stored;  // "Vibrate"; -1 for absent
        std::vector<int> vibrations;
    };
    const int ms = DefaultHapticTuning().unlockMilliseconds;
    // The case without a stored setting must stay first, since the later ones write the key and it
    // is not removed again. It also shows that vibration is on by default.
    const std::vector<Case> cases = {{-1, {ms}}, {1, {ms}}, {0, {}}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].stored >= 0) store().SetInt(Setting::VibrationKey, cases[i].stored);
        // Starts a new frame so that the vibration of the previous case is no longer counted.
        // Without it the last case, which expects none, would still see the one before.
        app.Frame(kDt);
        // Each case unlocks a different pasture, because a second unlock of the same one changes
        // nothing.
        Pasture(int(i)).UnLock();
        EXPECT_EQ(app.activeScene().GetService<engine::Haptics>().VibrationsThisFrame(), cases[i].vibrations)
            << cases[i].stored;
    }
}

TEST_F(PastureFixture, OnlyALockedPastureShowsItsPadWhenItsTurnComes)
{
    SaveUnlocked(1);
    Load();
    // Pasture 1 is open, but 1 is not above 2 - 1, so the fallback at the start leaves pad 2
    // hidden and it is this call that shows it and saves its flag.
    Pasture(2).OnLastPastureUnlocked();
    EXPECT_TRUE(Pasture(2).unlockerObject->activeSelf());
    EXPECT_EQ(store().GetInt(CountKey(2) + "Unlocker", -1), 1);

    // For an open pasture the call does nothing: the pad stays hidden and no flag is written, not
    // even a 0.
    Pasture(1).OnLastPastureUnlocked();
    EXPECT_FALSE(Pasture(1).unlockerObject->activeSelf());
    EXPECT_FALSE(store().HasKey(CountKey(1) + "Unlocker"));
}

}  // namespace
