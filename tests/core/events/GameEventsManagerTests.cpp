// The live manager: who becomes Instance, and that it is ready before anything else wakes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventsManager.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnHunterCapacityChangedEvent.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "core/events/OnSpeedChangedEvent.h"
#include "core/events/OnStartOfTheGameEvent.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

namespace {

// Registers on a channel from its first Awake, as listeners of the game may.
class EarlyListener : public engine::Component {
public:
    // The order is a constructor argument so that a test can place this component ahead of others.
    explicit EarlyListener(int order = 0) : order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override
    {
        // Records what Instance() returned at this very moment. A null here means that the
        // listener woke before the manager, which is the failure these tests look for.
        managerAtAwake = GameEventsManager::Instance();
        if (managerAtAwake) OnDragEndedEvent::Register(OnDragEndedEvent::Callback::Bind<&EarlyListener::OnDragEnded>(this));
    }
    void OnDestroy() override
    {
        // The manager may already be gone when this runs, and the static call works through the
        // live manager, so Instance() is checked first.
        if (GameEventsManager::Instance())
            OnDragEndedEvent::UnRegister(OnDragEndedEvent::Callback::Bind<&EarlyListener::OnDragEnded>(this));
    }
    void OnDragEnded() { ++dragEnds; }

    GameEventsManager* managerAtAwake = nullptr;
    int dragEnds = 0;

private:
    int order_;
};

// Leaves its listeners behind when its scene goes, as a careless component might.
class StaleListener : public engine::Component {
public:
    // Has no OnDisable or OnDestroy to match, so four callbacks holding this component's address
    // stay on the channels. They cover channels without a payload, with one, and with a returned
    // value.
    void OnEnable() override
    {
        OnHunterCapacityChangedEvent::Register(OnHunterCapacityChangedEvent::Callback::Bind<&StaleListener::OnAny>(this));
        OnStartOfTheGameEvent::Register(OnStartOfTheGameEvent::Callback::Bind<&StaleListener::OnAny>(this));
        OnSpeedChangedEvent::Register(OnSpeedChangedEvent::Callback::Bind<&StaleListener::OnSpeed>(this));
        OnHunterInitializationEvent::Register(OnHunterInitializationEvent::Callback::Bind<&StaleListener::Answer>(this));
    }
    void OnAny() {}
    void OnSpeed(SpeedChange) {}
    Hunter* Answer() { return nullptr; }
};

// Each test builds its scenes in the fixture's application. Managers added through AddManager take
// their channels from that application's registry and therefore share the same assets, even across
// scenes.
struct ManagerTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};

    GameEventsManager& AddManager(engine::Scene& scene, const std::string& name = "GameEventsManager")
    {
        auto& manager = scene.CreateObject(name).AddComponent<GameEventsManager>();
        manager.AssignChannels(app.assets());
        return manager;
    }
    // Adds a scene and makes it the active one, replacing the scene loaded before. The scene count
    // serves as both name and index: the first call adds scene0 and loads index 0, the second adds
    // scene1 and loads index 1. One frame then runs before the caller looks at the result.
    void Load(std::function<void(engine::Scene&)> build)
    {
        app.AddScene({"scene" + std::to_string(app.sceneCount()), std::move(build)});
        app.LoadScene(app.sceneCount() - 1);
        app.Frame(1.0 / 60);
    }
};

}  // namespace

TEST_F(ManagerTest, TheFirstManagerStaysInstanceWhileItLives)
{
    GameEventsManager* first = nullptr;
    GameEventsManager* second = nullptr;
    Load([&](engine::Scene& s) {
        first = &AddManager(s, "first");
        second = &AddManager(s, "second");
    });
    EXPECT_EQ(GameEventsManager::Instance(), first);

    // A manager made later in the same scene does not take over either.
    GameEventsManager& late = AddManager(app.activeScene(), "late");
    EXPECT_EQ(GameEventsManager::Instance(), first);

    // Once the first is gone, the next manager to wake takes over; the ones awake already do not.
    app.activeScene().Destroy(first->gameObject());
    // The destroyed object is checked only after a frame has run.
    app.Frame(1.0 / 60);
    EXPECT_EQ(GameEventsManager::Instance(), nullptr);
    GameEventsManager& replacement = AddManager(app.activeScene(), "replacement");
    // No frame is needed in between: a manager added to an active object of the running scene
    // wakes at once and finds the place free.
    EXPECT_EQ(GameEventsManager::Instance(), &replacement);
    (void)second;
    (void)late;
}

TEST_F(ManagerTest, AManagerOfTheNextSceneReplacesTheOneOfTheSceneThatWent)
{
    GameEventsManager* old = nullptr;
    GameEventsManager* next = nullptr;
    Load([&](engine::Scene& s) { old = &AddManager(s); });
    EXPECT_EQ(GameEventsManager::Instance(), old);
    // The old manager has to give up its place before the new one wakes. Otherwise the rule that
    // the first manager stays would keep a pointer to a manager whose scene is gone.
    Load([&](engine::Scene& s) { next = &AddManager(s); });
    EXPECT_EQ(GameEventsManager::Instance(), next);
}

TEST_F(ManagerTest, NoManagerOnceTheApplicationIsGone)
{
    {
        // The inner block ends the application's life before the last check. The fixture's own
        // application has loaded no scene here, so it contributes no manager.
        engine::Application other{std::make_unique<engine::MemoryStore>()};
        // This manager gets no channels, so becoming Instance does not depend on AssignChannels.
        other.AddScene({"only", [&](engine::Scene& s) { s.CreateObject("m").AddComponent<GameEventsManager>(); }});
        other.LoadScene(0);
        EXPECT_NE(GameEventsManager::Instance(), nullptr);
    }
    EXPECT_EQ(GameEventsManager::Instance(), nullptr);
}

// Each row gives the listener a different head start: made earlier, ordered earlier, placed
// earlier on the same object, or placed on the parent. The manager must be awake first in all
// four, since a listener may register from its own Awake.
TEST_F(ManagerTest, TheManagerWakesBeforeEveryOtherComponentOfItsScene)
{
    using Build = std::function<void(engine::Scene&, EarlyListener*&, GameEventsManager*&)>;
    struct Case {
        const char* what;
        Build build;
    } cases[] = {
        {"listener made first, on its own object",
         [this](engine::Scene& s, EarlyListener*& listener, GameEventsManager*& manager) {
             listener = &s.CreateObject("listener").AddComponent<EarlyListener>();
             manager = &AddManager(s);
         }},
        {"listener with a very early order",
         [this](engine::Scene& s, EarlyListener*& listener, GameEventsManager*& manager) {
             listener = &s.CreateObject("listener").AddComponent<EarlyListener>(-1'000'000);
             manager = &AddManager(s);
         }},
        {"listener added first to the manager's own object",
         [this](engine::Scene& s, EarlyListener*& listener, GameEventsManager*& manager) {
             engine::GameObject& object = s.CreateObject("both");
             listener = &object.AddComponent<EarlyListener>();
             manager = &object.AddComponent<GameEventsManager>();
             manager->AssignChannels(app.assets());
         }},
        {"manager on a child of the listener's object",
         [this](engine::Scene& s, EarlyListener*& listener, GameEventsManager*& manager) {
             engine::GameObject& parent = s.CreateObject("parent");
             listener = &parent.AddComponent<EarlyListener>();
             manager = &parent.CreateChild("child").AddComponent<GameEventsManager>();
             manager->AssignChannels(app.assets());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EarlyListener* listener = nullptr;
        GameEventsManager* manager = nullptr;
        // The stored build function refers to locals of this loop pass, so its scene can be loaded
        // only here and not again later.
        Load([&](engine::Scene& s) { c.build(s, listener, manager); });
        EXPECT_EQ(listener->managerAtAwake, manager);
        // Goes further than the pointer check: one counted call shows that the registration made
        // during Awake reached an assigned channel.
        OnDragEndedEvent::Invoke();
        EXPECT_EQ(listener->dragEnds, 1);
    }
}

TEST_F(ManagerTest, TheManagerAlsoWakesFirstWhenAnObjectIsActivated)
{
    Load([](engine::Scene&) {});
    engine::GameObject& holder = app.activeScene().CreateObject("holder");
    // Must come before the components are added, as a component added to an active object of a
    // running scene wakes immediately, one at a time, and the order would no longer be put to the
    // test.
    holder.SetActive(false);
    EarlyListener& listener = holder.AddComponent<EarlyListener>(-1'000'000);
    GameEventsManager& manager = holder.AddComponent<GameEventsManager>();
    manager.AssignChannels(app.assets());
    // Adding a manager to an inactive object does not wake it, so nobody is Instance yet, although
    // its channels are already assigned.
    EXPECT_EQ(GameEventsManager::Instance(), nullptr);

    // Wakes both components in one go. The listener was added first and has a far earlier order,
    // yet it has to find the manager in place.
    holder.SetActive(true);
    EXPECT_EQ(listener.managerAtAwake, &manager);
}

TEST_F(ManagerTest, ChannelsOutliveScenesAndClearListinerDropsWhatEarlierScenesLeft)
{
    Load([&](engine::Scene& s) {
        AddManager(s);
        s.CreateObject("careless").AddComponent<StaleListener>();
    });
    // The second scene contains no listener, so whatever the channels hold afterwards was left by
    // the first.
    Load([&](engine::Scene& s) { AddManager(s); });

    GameEventsManager& manager = *GameEventsManager::Instance();
    const std::vector<GameEventBase*> cleared = {manager.onHunterCapacityChangedEvent, manager.onStartOfTheGameEvent,
                                                 manager.onSpeedChangedEvent, manager.onHunterInitializationEvent};
    // The new manager sees the old registrations because the channel assets belong to the
    // application's registry and not to a scene or a manager.
    for (GameEventBase* channel : cleared) EXPECT_TRUE(channel->hasListener()) << channel->name();

    // The leftover callbacks still point at a component of the scene that went, so nothing may be
    // raised on these channels before they are cleared. The test only inspects the lists.
    OnHunterCapacityChangedEvent::ClearListiner();
    OnStartOfTheGameEvent::ClearListiner();
    OnSpeedChangedEvent::ClearListiner();
    OnHunterInitializationEvent::ClearListiner();
    for (GameEventBase* channel : cleared) EXPECT_FALSE(channel->hasListener()) << channel->name();
}
