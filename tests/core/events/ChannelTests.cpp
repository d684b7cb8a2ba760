// The 25 channels reached by type name through the live GameEventsManager.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "animals/AnimalInfo.h"
#include "core/events/CollectAnimEvent.h"
#include "core/events/FirstAnimalsSpawnEvent.h"
#include "core/events/OnAnimalCounterChanged.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "core/events/OnDragDirChangedMassivielyEvent.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "core/events/OnDraggingEvent.h"
#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterCapacityChangedEvent.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "core/events/OnLevelChangedEvent.h"
#include "core/events/OnLvlUpPageClosedEvent.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "core/events/OnSpeedChangedEvent.h"
#include "core/events/OnStartOfTheGameEvent.h"
#include "core/events/OpenLevelUpPageEvent.h"
#include "core/events/SendSplashEvent.h"
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"
#include "core/events/SetCameraOffsetFromTargetEvent.h"
#include "core/events/SetCameraTargetEvent.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "core/events/SetInputBroadcastStatusEvent.h"
#include "core/events/SpawnAnimalEvent.h"
#include "core/events/StartSpawnCustomerEvent.h"
#include "engine/scene/Transform.h"
#include "tests/core/events/EventsTestScene.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Every channel field of the manager, in declaration order.
std::vector<GameEventBase*> AllChannels(const GameEventsManager& m)
{
    // Hand-kept list: a channel missing here is also missing from Touched() and from the
    // distinctness check, so a new field of the manager needs an entry here and a new total in the
    // 25u checks. The order counts as well, because two of these vectors are compared element by
    // element and Touched() reports names in this order.
    return {m.onAnimalCought, m.onAnimalHuntedEvent, m.setHuntedAnimalSave, m.spawnAnimalEvent,
            m.SetCameraLocalOffsetFromTargetEvent, m.setCameraOffsetFromTargetEvent, m.setCameraTargetEvent,
            m.onDragDirChangedMassivielyEvent, m.onDragEnded, m.onDragStarted, m.onDragging, m.collectAnimEvent,
            m.firstAnimalsSpawnEvent, m.onHuntAnimalEvent, m.onHunterCapacityChangedEvent, m.onLevelChangedEvent,
            m.onLvlUpPageClosedEvent, m.onSpeedChangedEvent, m.onStartOfTheGameEvent, m.openLevelUpPageEvent,
            m.setInputBroadcastStatusEvent, m.startSpawnCustomerEvent, m.onHunterInitializationEvent,
            m.onMoneyCollectedEvent, m.sendSplashEvent};
}

// Compares two routes to one channel: the static calls on the channel type, which go through the
// live manager, and the asset read directly from the manager's field. Google Test builds a fresh
// fixture per test, so the application and its channel assets start untouched in each one. Within
// a single test they are shared, which is why the helpers must leave a channel as they found it.
struct ChannelTest : EventsSceneTest {
    // The channels that are active or hold listeners, by asset name.
    std::vector<std::string> Touched() const
    {
        // Both signs of use are needed. A registration that lands on the wrong channel shows up as
        // a listener, while a raise that lands on the wrong channel finds nobody there and shows
        // up only as isActive.
        std::vector<std::string> names;
        for (GameEventBase* channel : AllChannels(*manager))
            if (channel->isActive || channel->hasListener()) names.push_back(channel->name());
        return names;
    }

    // Register, Invoke and UnRegister through the statics reach the asset behind `field`, and only it,
    // and the listener receives `expected`.
    template <class Channel, class Payload, class... Args>
    void ExpectRoutes(Channel* GameEventsManager::*field, const Payload& expected, Args... invokeArgs)
    {
        // The field pointer picks the asset without going through the statics, so a static that
        // reached another channel would disagree with what is read here.
        Channel& asset = *(manager->*field);
        SCOPED_TRACE(asset.name());
        std::vector<Payload> seen;
        // The probe needs a name and must outlive its registration, because Bind takes its address
        // and the delegate keeps only that pointer. UnRegister therefore has to run before this
        // function returns.
        auto probe = [&seen](Payload p) { seen.push_back(p); };
        const auto callback = Channel::Callback::Bind(&probe);

        Channel::Register(callback);
        EXPECT_EQ(asset.listener.size(), 1u);
        Channel::Invoke(invokeArgs...);
        // Comparing whole vectors checks the number of calls along with the value. For the bool
        // channel a received false gives {false}, which differs from the empty vector of a call
        // that never came.
        EXPECT_EQ(seen, std::vector<Payload>{expected});
        // Must be read while the listener is registered and the raise has just happened, so that
        // both traces are present. A result with two names means that a static also touched a
        // foreign channel.
        EXPECT_EQ(Touched(), std::vector<std::string>{asset.name()});
        Channel::UnRegister(callback);
        EXPECT_FALSE(asset.hasListener());
        // UnRegister takes away the listener, but Invoke has also set isActive. This helper runs
        // many times in one test, and a flag left here would add this asset's name to the
        // Touched() result of the next call.
        asset.Clear();
    }

    // Chosen when just the field is passed, since the overload above cannot deduce Payload without
    // an expected value. With nothing to compare, it counts calls instead. The order of steps is
    // the same and matters for the same reasons.
    template <class Channel>
    void ExpectRoutes(Channel* GameEventsManager::*field)
    {
        Channel& asset = *(manager->*field);
        SCOPED_TRACE(asset.name());
        int calls = 0;
        auto probe = [&calls] { ++calls; };
        const auto callback = Channel::Callback::Bind(&probe);

        Channel::Register(callback);
        EXPECT_EQ(asset.listener.size(), 1u);
        Channel::Invoke();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Touched(), std::vector<std::string>{asset.name()});
        Channel::UnRegister(callback);
        EXPECT_FALSE(asset.hasListener());
        asset.Clear();
    }

    // The probe comes in by reference because its address is what gets bound; a copy made here
    // would die on return. Its signature has to match the channel's callback, so the caller
    // supplies it.
    template <class Channel, class Probe>
    void ExpectClearListinerEmpties(Channel* GameEventsManager::*field, Probe& probe)
    {
        Channel& asset = *(manager->*field);
        SCOPED_TRACE(asset.name());
        // The same callback goes in twice because UnRegister would take out one entry of the two.
        // Only a real clearing of the list leaves hasListener() false.
        Channel::Register(Channel::Callback::Bind(&probe));
        Channel::Register(Channel::Callback::Bind(&probe));
        // Setting the flag directly avoids a call to Invoke, whose arguments differ from channel
        // to channel, and so keeps this helper usable for any signature.
        asset.isActive = true;  // as after a raise
        Channel::ClearListiner();
        EXPECT_FALSE(asset.hasListener());
        EXPECT_FALSE(asset.isActive);
    }
};

}  // namespace

// Covers the assignment itself: distinct assets, names taken from types, and sharing through the
// registry.
TEST_F(ChannelTest, AssignChannelsGivesEveryFieldItsOwnAssetNamedAfterItsType)
{
    const std::vector<GameEventBase*> channels = AllChannels(*manager);
    // The set folds duplicates together, so one asset assigned to two fields would give 24. A
    // single null field would still leave 25 distinct values, hence the separate check for null.
    std::set<GameEventBase*> distinct(channels.begin(), channels.end());
    EXPECT_EQ(distinct.size(), 25u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
    // In the first two the field is called differently from its type, so they show that the asset
    // takes its name from the type. In the third both names are the same.
    EXPECT_EQ(manager->onAnimalCought->name(), "OnAnimalCounterChanged");
    EXPECT_EQ(manager->onDragEnded->name(), "OnDragEndedEvent");
    EXPECT_EQ(manager->SetCameraLocalOffsetFromTargetEvent->name(), "SetCameraLocalOffsetFromTargetEvent");
    EXPECT_EQ(app.assets().count(), 25u);

    GameEventsManager other;  // a second assignment reuses the registry's channels
    // This manager belongs to no game object, so assignment does not depend on being in a scene.
    // Equal vectors mean equal pointers, field by field, and the unchanged count shows that no
    // asset was made again.
    other.AssignChannels(app.assets());
    EXPECT_EQ(AllChannels(other), channels);
    EXPECT_EQ(app.assets().count(), 25u);
}

// Covers 23 of the 25 channels. The two whose listeners return a value, spawnAnimalEvent and
// onHunterInitializationEvent, do not fit the void probe of ExpectRoutes and have their own tests
// below.
TEST_F(ChannelTest, EveryChannelRoutesToItsOwnAssetWithItsPayload)
{
    AnimalInfo cow;
    engine::Transform& target = app.activeScene().CreateObject("target").transform();
    // Only the addresses travel through the channels and are compared, so no real object is needed
    // behind them.
    PastureHandler* pasture = FakePointer<PastureHandler>(0);
    SplashData* splash = FakePointer<SplashData>(1);
    using M = GameEventsManager;

    // The second argument is what the listener should receive and the rest is what Invoke is
    // given. Here Invoke takes the animal and the amount separately and has to pack them into one
    // AnimalCountChange. The negative amount must arrive unchanged.
    ExpectRoutes(&M::onAnimalCought, AnimalCountChange{&cow, -3}, &cow, -3);
    ExpectRoutes(&M::onAnimalHuntedEvent, &cow, &cow);
    // This channel's Invoke takes the finished struct, so the expected value and the argument look
    // the same.
    ExpectRoutes(&M::setHuntedAnimalSave, HuntedAnimalChange{&cow, 1}, HuntedAnimalChange{&cow, 1});
    ExpectRoutes(&M::SetCameraLocalOffsetFromTargetEvent, Vector3(0, 1, 2), Vector3(0, 1, 2));
    ExpectRoutes(&M::setCameraOffsetFromTargetEvent, CameraOffsetChange{true, Vector3(1, 2, 3)}, true,
                 Vector3(1, 2, 3));
    ExpectRoutes(&M::setCameraTargetEvent, &target, &target);
    // No expected value, so this picks the overload that counts calls.
    ExpectRoutes(&M::onDragDirChangedMassivielyEvent);
    ExpectRoutes(&M::onDragEnded);
    ExpectRoutes(&M::onDragStarted);
    ExpectRoutes(&M::onDragging, DragInput{Vector2(0, 1), 0.5f}, DragInput{Vector2(0, 1), 0.5f});
    ExpectRoutes(&M::collectAnimEvent, CashCollection{Vector3(4, 0, 5), 20}, Vector3(4, 0, 5), 20);
    ExpectRoutes(&M::firstAnimalsSpawnEvent);
    ExpectRoutes(&M::onHuntAnimalEvent, -1, -1);
    ExpectRoutes(&M::onHunterCapacityChangedEvent);
    ExpectRoutes(&M::onLevelChangedEvent);
    ExpectRoutes(&M::onLvlUpPageClosedEvent);
    ExpectRoutes(&M::onSpeedChangedEvent, SpeedChange{true, 0.3f}, true, 0.3f);
    ExpectRoutes(&M::onStartOfTheGameEvent);
    ExpectRoutes(&M::openLevelUpPageEvent, &cow, &cow);
    ExpectRoutes(&M::setInputBroadcastStatusEvent, false, false);
    ExpectRoutes(&M::startSpawnCustomerEvent, pasture, pasture);
    ExpectRoutes(&M::onMoneyCollectedEvent);
    ExpectRoutes(&M::sendSplashEvent, splash, splash);
}

// Checks both directions of a channel that answers: seven arguments packed into one request, and
// the listener's animals handed back to the caller.
TEST_F(ChannelTest, SpawnAnimalEventBuildsTheRequestAndReturnsTheAnswer)
{
    // With no listener the answer is an optional without a value, not an empty list, yet the raise
    // still marks the channel active.
    EXPECT_FALSE(SpawnAnimalEvent::Invoke(AnimalKind::Cow, 1, true, 17, nullptr, Vector2(1, 2), 0.0f).has_value());
    EXPECT_TRUE(manager->spawnAnimalEvent->isActive);

    WalkablePointsHandler* points = FakePointer<WalkablePointsHandler>(0);
    Animal* animal = FakePointer<Animal>(1);
    std::vector<SpawnAnimalRequest> requests;
    // The answer repeats the animal r.count times, so its length depends on the count that
    // arrived: 2 in the request gives {animal, animal}.
    auto spawn = [&](SpawnAnimalRequest r) {
        requests.push_back(r);
        return SpawnedAnimals(std::vector<Animal*>(static_cast<std::size_t>(r.count), animal));
    };
    SpawnAnimalEvent::Register(SpawnAnimalEvent::Callback::Bind(&spawn));
    const SpawnedAnimals answer = SpawnAnimalEvent::Invoke(AnimalKind::Rhino, 2, true, 17, points, Vector2(3, 4), 0.5f);
    EXPECT_EQ(answer, SpawnedAnimals(std::vector<Animal*>{animal, animal}));
    // One entry only, since the first Invoke ran before anyone listened. The fields stand in the
    // order of Invoke's parameters, so two swapped arguments would show.
    EXPECT_EQ(requests, (std::vector<SpawnAnimalRequest>{{AnimalKind::Rhino, 2, true, 17, points, Vector2(3, 4), 0.5f}}));

    // Binding the same lambda again gives an equal callback, so the one used for registering need
    // not be kept.
    SpawnAnimalEvent::UnRegister(SpawnAnimalEvent::Callback::Bind(&spawn));
    EXPECT_FALSE(manager->spawnAnimalEvent->hasListener());
}

TEST_F(ChannelTest, OnHunterInitializationEventReturnsTheLastRegisteredAnswer)
{
    // Without a listener the answer is a null pointer.
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), nullptr);
    Hunter* onFoot = FakePointer<Hunter>(0);
    Hunter* rider = FakePointer<Hunter>(1);
    auto answerOnFoot = [&] { return onFoot; };
    auto answerRider = [&] { return rider; };
    OnHunterInitializationEvent::Register(OnHunterInitializationEvent::Callback::Bind(&answerOnFoot));
    OnHunterInitializationEvent::Register(OnHunterInitializationEvent::Callback::Bind(&answerRider));
    // Both listeners are registered and the later one decides the result. Once it is removed, the
    // earlier answer comes through, so the first registration was kept and not replaced.
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), rider);
    OnHunterInitializationEvent::UnRegister(OnHunterInitializationEvent::Callback::Bind(&answerRider));
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), onFoot);
}

// Four channels with three callback shapes: no payload, a payload, and a returned value.
TEST_F(ChannelTest, ClearListinerEmptiesTheChannelAndResetsItsActivation)
{
    auto none = [] {};
    auto speed = [](SpeedChange) {};
    // The return type is spelled out because a lambda returning nullptr would otherwise yield
    // std::nullptr_t instead of Hunter*.
    auto hunter = []() -> Hunter* { return nullptr; };
    ExpectClearListinerEmpties(&GameEventsManager::onHunterCapacityChangedEvent, none);
    ExpectClearListinerEmpties(&GameEventsManager::onStartOfTheGameEvent, none);
    ExpectClearListinerEmpties(&GameEventsManager::onSpeedChangedEvent, speed);
    ExpectClearListinerEmpties(&GameEventsManager::onHunterInitializationEvent, hunter);
}

TEST_F(ChannelTest, HasListinerFollowsTheListenerList)
{
    auto probe = [] {};
    const auto callback = OnDragDirChangedMassivielyEvent::Callback::Bind(&probe);
    EXPECT_FALSE(OnDragDirChangedMassivielyEvent::HasListiner());
    OnDragDirChangedMassivielyEvent::Register(callback);
    EXPECT_TRUE(OnDragDirChangedMassivielyEvent::HasListiner());
    // The raise leaves the channel active, so the last check also shows that HasListiner looks at
    // the list and not at the activation flag.
    OnDragDirChangedMassivielyEvent::Invoke();
    OnDragDirChangedMassivielyEvent::UnRegister(callback);
    EXPECT_FALSE(OnDragDirChangedMassivielyEvent::HasListiner());
}
