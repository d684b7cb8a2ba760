// The lifecycle order every component relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// One log for all probes, so a test can check the order of calls between components and not just
// within one. It outlives a single test, hence the clearing in SetUp.
std::vector<std::string> g_log;

// Writes "id.Method" to the log for each lifecycle call. The order passed in decides when it wakes
// relative to others; lower numbers come first.
class Probe : public Component {
public:
    explicit Probe(std::string id, int order = 0) : id_(std::move(id)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { g_log.push_back(id_ + ".Awake"); }
    void OnEnable() override { g_log.push_back(id_ + ".OnEnable"); }
    void Start() override { g_log.push_back(id_ + ".Start"); }
    void FixedUpdate() override { g_log.push_back(id_ + ".FixedUpdate"); }
    void Update() override
    {
        g_log.push_back(id_ + ".Update");
        // The exchange empties the member before the callback runs, so it can't fire again next
        // frame, and a callback that sets a new one doesn't have it wiped afterwards.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { g_log.push_back(id_ + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id_ + ".OnDestroy"); }
    std::function<void()> onUpdate;  // one shot: runs in the next Update

private:
    std::string id_;
    int order_;
};

// Only Update: the engine must not schedule the other phases.
class UpdateOnly : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

struct LifecycleTest : ::testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    void SetUp() override { g_log.clear(); }
    // Adds the scene at the end of the list and loads it by that last index, so the first call in
    // a test gives scene 0.
    void Load(std::function<void(Scene&)> build)
    {
        app.AddScene({"test", std::move(build)});
        app.LoadScene(app.sceneCount() - 1);
    }
    // Hands over the log and empties it, so each check sees only what happened since the last
    // Take(). A bare Take() throws away entries the test doesn't care about.
    std::vector<std::string> Take()
    {
        auto out = g_log;
        g_log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, SceneLoadAwakensByExecutionOrderThenFrameRunsThePhasesInOrder)
{
    Load([](Scene& s) {
        s.CreateObject("a").AddComponent<Probe>("a");
        s.CreateObject("early").AddComponent<Probe>("early", -100);
    });
    // "early" was created second but has order -100, so it wakes first. Each component gets its
    // Awake and OnEnable as a pair before the next one begins.
    EXPECT_EQ(Take(), (Log{"early.Awake", "early.OnEnable", "a.Awake", "a.OnEnable"}));

    app.Frame(0.02);  // exactly one physics step; phases run in the order the components were enabled
    EXPECT_EQ(Take(), (Log{"early.Start", "a.Start", "early.FixedUpdate", "a.FixedUpdate", "early.Update", "a.Update",
                           "early.LateUpdate", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheAccumulatedGameTime)
{
    int steps = 0;
    struct Counter : Component {
        int* steps = nullptr;
        void FixedUpdate() override { ++*steps; }
    };
    // The pointer is set after AddComponent returns. That is early enough, since FixedUpdate isn't
    // called before the first Frame.
    Load([&](Scene& s) { s.CreateObject("c").AddComponent<Counter>().steps = &steps; });
    struct Case {
        double dt;
        int stepsAfter;
    };
    // 0.01 + 0.01 = one step; 0.05 brings 0.07 = three steps; 0.001 none more.
    for (const Case c : {Case{0.01, 0}, Case{0.01, 1}, Case{0.05, 3}, Case{0.001, 3}}) {
        app.Frame(c.dt);
        EXPECT_EQ(steps, c.stepsAfter) << "after a frame of " << c.dt;
    }
    // inside a step the clock reads the step's time
    struct StepClock : Component {
        std::vector<float> seen;
        void FixedUpdate() override { seen.push_back(time().time()); }
    };
    auto& clock = app.activeScene().CreateObject("clock").AddComponent<StepClock>();
    app.Frame(0.05);  // game time 0.071 -> steps at 0.08? no: up to 0.12: 0.08, 0.10, 0.12
    // Three steps of 0.02 used 0.06 of the 0.071 so far, leaving 0.011. Adding 0.05 makes 0.061,
    // enough for three more steps.
    ASSERT_EQ(clock.seen.size(), 3u);
    EXPECT_NEAR(clock.seen[0], 0.08f, 1e-5f);
    EXPECT_NEAR(clock.seen[2], 0.12f, 1e-5f);
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivationAndDeactivationDisablesChildren)
{
    GameObject* parent = nullptr;
    Load([&](Scene& s) {
        parent = &s.CreateObject("p");
        parent->AddComponent<Probe>("p");
        GameObject& child = parent->CreateChild("c");
        child.AddComponent<Probe>("c");
        GameObject& hidden = parent->CreateChild("h");
        // Switched off before the probe is added, so "h" gets no Awake during the load.
        hidden.SetActive(false);
        hidden.AddComponent<Probe>("h");
    });
    EXPECT_EQ(Take(), (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(), (Log{"p.OnDisable", "c.OnDisable"}));
    // Switching the parent off leaves the child's own flag alone; only its state in the hierarchy
    // changes. That is how "c" comes back with the parent below while "h", whose own flag is off,
    // doesn't.
    EXPECT_FALSE(parent->transform().GetChild(0).gameObject().activeInHierarchy());
    EXPECT_TRUE(parent->transform().GetChild(0).gameObject().activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"p.OnEnable", "c.OnEnable"}));
    GameObject& hidden = parent->transform().GetChild(1).gameObject();
    hidden.SetActive(true);
    // Awake was held back until now, the first time the object is active in the hierarchy.
    EXPECT_EQ(Take(), (Log{"h.Awake", "h.OnEnable"}));

    app.Frame(0.001);  // no physics step yet
    EXPECT_EQ(Take(), (Log{"p.Start", "c.Start", "h.Start", "p.Update", "c.Update", "h.Update", "p.LateUpdate",
                           "c.LateUpdate", "h.LateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsOnceEvenAfterReenableAndWaitsWhileDisabled)
{
    Probe* probe = nullptr;
    Load([&](Scene& s) { probe = &s.CreateObject("a").AddComponent<Probe>("a"); });
    // Disabled after the load, so Awake and OnEnable have already run but Start is still due.
    probe->SetEnabled(false);
    Take();
    app.Frame(0.001);
    EXPECT_EQ(Take(), Log{});  // disabled before its first frame: no Start yet
    probe->SetEnabled(true);
    app.Frame(0.001);
    // OnEnable is logged by SetEnabled itself; the overdue Start follows in the frame, ahead of
    // Update.
    EXPECT_EQ(Take(), (Log{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    // Start has already run, so switching off and on must not queue it again.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    Take();
    app.Frame(0.001);
    EXPECT_EQ(Take(), (Log{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateJoinsFromTheNextPhase)
{
    Probe* maker = nullptr;
    Load([&](Scene& s) { maker = &s.CreateObject("m").AddComponent<Probe>("m"); });
    // Uses up the maker's own Start, so it doesn't appear in the log checked below.
    app.Frame(0.001);
    maker->onUpdate = [&] {
        maker->scene().CreateObject("n").AddComponent<Probe>("n");
    };
    Take();
    app.Frame(0.001);
    // "n" wakes inside AddComponent, in the middle of the Update phase. Its Start runs once that
    // phase is over, so it has no Update this frame but does take part in LateUpdate.
    EXPECT_EQ(Take(), (Log{"m.Update", "n.Awake", "n.OnEnable", "n.Start", "m.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheFrameEndAndWeakRefsSeeIt)
{
    GameObject* a = nullptr;
    Load([&](Scene& s) {
        a = &s.CreateObject("a");
        a->AddComponent<Probe>("a");
        a->CreateChild("child").AddComponent<Probe>("child");
    });
    // The reference doesn't keep the probe alive; it tests false once the probe is destroyed.
    WeakRef<Probe> ref(a->GetComponent<Probe>());
    app.Frame(0.001);
    Take();
    auto& killer = app.activeScene().CreateObject("k").AddComponent<Probe>("k");
    killer.onUpdate = [&] {
        // Destroy only marks the object, so the reference checked on the next line still holds.
        killer.scene().Destroy(*a);
        g_log.push_back(ref ? "still here" : "gone");
    };
    Take();
    app.Frame(0.001);
    const Log log = Take();
    // the victims still update this frame (they come before the killer) and go at the frame end
    const Log expectedTail{"a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"};
    ASSERT_GE(log.size(), expectedTail.size());
    // Everything is disabled before anything is destroyed, parent before child in both rounds.
    // Only the last four entries are compared, because the frame's normal calls come before them.
    EXPECT_EQ(Log(log.end() - 4, log.end()), expectedTail);
    EXPECT_NE(std::find(log.begin(), log.end(), "still here"), log.end());
    EXPECT_FALSE(ref);
    EXPECT_EQ(app.activeScene().Find("a"), nullptr);
    // The child goes with its parent, though only the parent was passed to Destroy.
    EXPECT_EQ(app.activeScene().Find("child"), nullptr);
}

TEST_F(LifecycleTest, LoadingASceneTearsTheOldOneDownAtTheFrameEnd)
{
    Load([](Scene& s) { s.CreateObject("old").AddComponent<Probe>("old"); });
    app.AddScene({"next", [](Scene& s) { s.CreateObject("new").AddComponent<Probe>("new"); }});
    app.Frame(0.001);
    Take();
    app.LoadScene(1);  // requested outside a frame: at once
    // The old scene is fully torn down before the first object of the new one wakes.
    EXPECT_EQ(Take(), (Log{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_EQ(app.activeSceneIndex(), 1);

    // The builder runs again and makes a fresh "old" probe, which is why "old" shows up beside
    // "asker" in the tail below.
    app.LoadScene(0);  // outside a frame: immediate again
    Take();
    auto& p = app.activeScene().CreateObject("asker").AddComponent<Probe>("asker");
    p.onUpdate = [&] {
        // Asked for inside Update, the switch waits for the frame end, so the running phase never
        // loses its scene. After that p refers to a destroyed component and must not be used.
        p.app().LoadScene(1);
    };
    Take();
    app.Frame(0.001);
    const Log log = Take();
    const Log tail{"old.OnDisable", "asker.OnDisable", "old.OnDestroy", "asker.OnDestroy", "new.Awake", "new.OnEnable"};
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(Log(log.end() - 6, log.end()), tail);
    EXPECT_FALSE(app.LoadScene(7));  // not in the list: ignored
}

TEST_F(LifecycleTest, OnlyTheDefinedPhasesAreScheduled)
{
    UpdateOnly* u = nullptr;
    Load([&](Scene& s) { u = &s.CreateObject("u").AddComponent<UpdateOnly>(); });
    // The mask has one bit per phase and comes from the type alone, without an instance.
    EXPECT_EQ(UpdatePhasesOf<UpdateOnly>(), 1u << kPhaseUpdate);
    EXPECT_EQ(UpdatePhasesOf<Probe>(), (1u << kPhaseUpdate) | (1u << kPhaseFixedUpdate) | (1u << kPhaseLateUpdate));
    // 0.05 is long enough for two physics steps, yet Update still runs once per frame.
    app.Frame(0.05);
    EXPECT_EQ(u->updates, 1);
}

TEST_F(LifecycleTest, TemplateCopiesComeAliveTogetherAndTheStoredObjectStaysDormant)
{
    Prefab& prefab = app.assets().CreatePrefab("Thing", [](GameObject& root) {
        root.AddComponent<Probe>("late", 5);
        root.CreateChild("inner").AddComponent<Probe>("first", -5);
    });
    EXPECT_EQ(Take(), Log{});  // the stored object never wakes
    // The probe exists on the stored object, so the empty log above means it stayed asleep, not
    // that the builder was skipped.
    ASSERT_NE(prefab.GetComponent<Probe>(), nullptr);
    Load([](Scene&) {});
    GameObject& copy = app.activeScene().Instantiate(prefab);
    // Execution order is applied across the whole copy: the child with -5 wakes before the root
    // with 5.
    EXPECT_EQ(Take(), (Log{"first.Awake", "first.OnEnable", "late.Awake", "late.OnEnable"}));
    EXPECT_EQ(copy.name(), "Thing");
    EXPECT_EQ(copy.sourcePrefab(), &prefab);
    EXPECT_EQ(copy.transform().parent(), nullptr);
}

namespace {
// Registers its hooks while being constructed, so they run from the first GetService call on. The
// hook numbered 10 is added before the one numbered -10, so the log shows whether the number or
// the order of adding decides.
struct CountingService : SceneService {
    explicit CountingService(Scene& scene)
    {
        scene.AddHook(ScenePhase::AfterUpdate, 10, [] { g_log.push_back("late hook"); });
        scene.AddHook(ScenePhase::AfterUpdate, -10, [] { g_log.push_back("early hook"); });
        scene.AddHook(ScenePhase::AfterFixedUpdate, 0, [] { g_log.push_back("step hook"); });
    }
    ~CountingService() override { g_log.push_back("service gone"); }
};
}  // namespace

TEST_F(LifecycleTest, ServicesAreMadeOnFirstUseRunAtTheirHooksAndOutliveTheObjects)
{
    Load([](Scene& s) { s.CreateObject("a").AddComponent<Probe>("a"); });
    // FindService only looks and returns null; GetService creates the service on first use and
    // returns the same one after that.
    EXPECT_EQ(app.activeScene().FindService<CountingService>(), nullptr);
    CountingService& service = app.activeScene().GetService<CountingService>();
    EXPECT_EQ(&app.activeScene().GetService<CountingService>(), &service);
    Take();
    app.Frame(0.02);
    // Hooks run after all components have finished the phase, lower numbers first; 0.02 gives one
    // physics step and so one "step hook".
    EXPECT_EQ(Take(), (Log{"a.Start", "a.FixedUpdate", "step hook", "a.Update", "early hook", "late hook", "a.LateUpdate"}));
    app.AddScene({"empty", [](Scene&) {}});
    app.LoadScene(app.sceneCount() - 1);
    // The service goes last, so components can still use it in OnDestroy. The new scene is empty
    // and adds nothing to the log.
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnDestroy", "service gone"}));
}
