// The tutorial manager: one current step at a time, saved progress, and the guides it draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/TutorialContent.h"
#include "core/events/LegacyGameEvent.h"
#include "engine/app/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/store/MemoryStore.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

using engine::Vector3;

// Counts the raises of a channel, like a gameplay hook registered on it.
struct RaiseCounter {
    // Total number of calls since the counter was made; tests set it back to 0 by hand to start a
    // new count.
    int raises = 0;
    // Number of parameters in the latest raise, which tells a bare kick (0) from an event with a
    // payload.
    std::size_t lastSize = 0;
    void OnRaise(const LegacyGameEvent::Parameters& parameters)
    {
        ++raises;
        lastSize = parameters.size();
    }
    // The listener is bound to this very object, so the counter has to stay alive for as long as
    // the channel can be raised.
    LegacyGameEvent::Listener Listener() { return LegacyGameEvent::Listener::Bind<&RaiseCounter::OnRaise>(this); }
};

// Runs a real application over an in-memory store. The steps are made once and survive scene
// changes, while player, target and manager are filled in by the scene builder and name new
// objects after each load.
struct TutorialManagerTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    const TutorialTuning& tuning = DefaultTutorialTuning();
    TutorialSteps steps;
    engine::GameObject* player = nullptr;
    engine::GameObject* target = nullptr;
    TutorialManager* manager = nullptr;

    void SetUp() override
    {
        // Created outside the scene builder, so a second Load meets the same step objects with
        // their channels, listeners and run-time counts.
        steps = CreateTutorialSteps(app.assets(), tuning);
        app.AddScene({"t", [this](engine::Scene& s) {
                          player = &s.CreateObject("Player");
                          target = &s.CreateObject("Target");
                          // Ten units along x from the player at the origin gives a unit direction
                          // of exactly (1, 0, 0).
                          target->transform().SetPosition({10.0f, 0.0f, 0.0f});
                          manager = &AddTutorialManager(s, steps, tuning, &player->transform());
                      }});
    }
    // One frame covers the manager's first frame but not its delayed kick of the current step,
    // which comes on the second. Calling this again acts as a restart over the same store.
    void Load()
    {
        app.LoadScene(0);
        Frames(1);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) app.Frame(1.0 / 60.0);
    }

    // The index is not checked; the tests use 0 to 9.
    TutorialHelper* Step(int index) const { return steps.all[static_cast<std::size_t>(index)]; }
    // The order matters: the manager reads the target from parameter 0 and the step from parameter
    // 1.
    void Start(TutorialHelper* step, engine::GameObject* at) { step->onThisStepStartEvent->Raise({at, step}); }
    void Complete(TutorialHelper* step) { step->onThisStepCompletedEvent->Raise({step}); }
    // Completes steps 0 to count - 1 in order. Steps that are already done are ignored by the
    // manager, so a later call may start from 0 again.
    void CompleteFirst(int count)
    {
        for (int i = 0; i < count; ++i) Complete(Step(i));
    }

    // The key prefix is written out here, so a change to the stored names breaks these tests. The
    // default of -1 marks a key that was never written, which a stored 0 or 1 cannot be mistaken
    // for.
    int StoredInt(const std::string& key) const { return app.store().GetInt("#SAVE_KEY#_" + key, -1); }
    int StoredStep() const { return StoredInt("MainTutorialStep"); }
    // Holds 1 while the tutorial runs and 0 once it is finished, the opposite of what the key's
    // name suggests.
    int StoredRunning() const { return StoredInt("MainTutorialIsFinished"); }

    bool LineShown() const { return manager->arrowLine->gameObject().activeSelf(); }
    bool AreaShown() const { return manager->areaObject->gameObject().activeSelf(); }
    bool PointerShown() const { return manager->arrowPointerObject->activeSelf(); }
    bool AnyGuideShown() const { return LineShown() || AreaShown() || PointerShown(); }
};

// Compares each component within 1e-4, because the expected positions go through a normalisation
// and several float additions.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST_F(TutorialManagerTest, FreshInstallFollowsTheFirstStepOnly)
{
    Load();
    EXPECT_EQ(manager->CurrentTutorialStep(), 0);
    EXPECT_EQ(StoredRunning(), 1);  // written at creation
    EXPECT_EQ(TutorialManager::Instance(), manager);
    EXPECT_EQ(manager->thisStepHelper, Step(0));
    EXPECT_EQ(manager->thisStepActionsEvent, Step(0)->thisStepActionsEvent);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Step(i)->IsThisAvailable());
        // Preparing empties the start and completed channels of all steps and then registers on
        // the current one, so step 0 has one listener and the rest have none.
        const std::size_t expected = i == 0 ? 1u : 0u;
        EXPECT_EQ(Step(i)->onThisStepStartEvent->listeners.size(), expected);
        EXPECT_EQ(Step(i)->onThisStepCompletedEvent->listeners.size(), expected);
    }
    // Being current is not enough to show guides; that takes a start event with a target.
    EXPECT_FALSE(AnyGuideShown());
}

TEST_F(TutorialManagerTest, CompletingTheCurrentStepMakesTheNextCurrentUntilTheEnd)
{
    Load();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Stops the test at the first wrong step, since the events raised below would be ignored
        // by a manager that follows another one.
        ASSERT_EQ(manager->thisStepHelper, Step(i));
        Start(Step(i), target);
        Complete(Step(i));
        EXPECT_FALSE(Step(i)->IsThisAvailable());
        // The step's own flag is saved apart from the manager's position: 0 here means done, while
        // the position moves on to i + 1.
        EXPECT_EQ(StoredInt("Tutorial_" + Step(i)->saveKey), 0);
        EXPECT_EQ(StoredStep(), i + 1);
        EXPECT_FALSE(AnyGuideShown());
        EXPECT_FALSE(manager->isSettingTutorialValid);
        // Step 9 is the last, so there is no following step to look at.
        if (i < 9) {
            EXPECT_TRUE(Step(i + 1)->IsThisAvailable());
        }
    }
    EXPECT_EQ(StoredStep(), 10);
    EXPECT_EQ(StoredRunning(), 0);
    EXPECT_FALSE(manager->IsThisAvailable());

    // Finished: the last step's events no longer reach the manager.
    Start(Step(9), target);
    Complete(Step(9));
    // Gives Update a chance to show or move something, which it must not do once the tutorial is
    // over.
    Frames(2);
    EXPECT_EQ(StoredStep(), 10);
    EXPECT_FALSE(AnyGuideShown());
    for (TutorialHelper* step : steps.all) {
        EXPECT_TRUE(step->onThisStepStartEvent->listeners.empty());
        EXPECT_TRUE(step->onThisStepCompletedEvent->listeners.empty());
    }
}

TEST_F(TutorialManagerTest, EventsThatAreNotForTheCurrentStepAreIgnored)
{
    Load();
    CompleteFirst(2);  // step 2 is current
    ASSERT_EQ(manager->thisStepHelper, Step(2));

    struct Case {
        const char* what;
        LegacyGameEvent* channel;
        LegacyGameEvent::Parameters parameters;
    };
    // The rows pass through different guards. Events on another step's channel find no listener;
    // those on step 2's channels reach the manager and fail its checks on parameter count, step or
    // target type. In the last row the target is a step, which the cast to a game object turns
    // into null.
    const std::vector<Case> cases{
        {"completed event of step 3", Step(3)->onThisStepCompletedEvent, {Step(3)}},
        {"step 3 sent on step 2's completed channel", Step(2)->onThisStepCompletedEvent, {Step(3)}},
        {"completed of a done step", Step(1)->onThisStepCompletedEvent, {Step(1)}},
        {"completed without the step", Step(2)->onThisStepCompletedEvent, {}},
        {"start event of step 3", Step(3)->onThisStepStartEvent, {target, Step(3)}},
        {"step 3 sent on step 2's start channel", Step(2)->onThisStepStartEvent, {target, Step(3)}},
        {"start without the step", Step(2)->onThisStepStartEvent, {target}},
        {"start whose target is not an object", Step(2)->onThisStepStartEvent, {Step(2), Step(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ignored event leaves everything as it was, so all rows can share one manager without
        // a reset between them.
        c.channel->Raise(c.parameters);
        EXPECT_EQ(StoredStep(), 2);
        EXPECT_EQ(manager->thisStepHelper, Step(2));
        EXPECT_TRUE(Step(2)->IsThisAvailable());
        EXPECT_TRUE(Step(3)->IsThisAvailable());
        EXPECT_FALSE(manager->isSettingTutorialValid);
        EXPECT_FALSE(AnyGuideShown());
    }
}

TEST_F(TutorialManagerTest, ProgressComesBackAfterARestart)
{
    Load();
    CompleteFirst(3);
    Start(Step(3), target);  // guides shown when the scene goes away

    Load();  // the same application and store, a fresh scene
    EXPECT_EQ(TutorialManager::Instance(), manager);
    EXPECT_EQ(manager->CurrentTutorialStep(), 3);
    EXPECT_EQ(manager->thisStepHelper, Step(3));
    EXPECT_TRUE(manager->IsThisAvailable());
    // With three steps completed, flags 0 to 2 read as done and 3 to 9 as still to do.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Step(i)->IsThisAvailable(), i >= 3) << i;
    EXPECT_FALSE(AnyGuideShown());  // nothing shows until the step is started again
    // Exactly one: the old manager removed itself when its scene went away and the new one
    // registered.
    EXPECT_EQ(Step(3)->onThisStepStartEvent->listeners.size(), 1u);

    Start(Step(3), target);
    EXPECT_TRUE(LineShown());
    Complete(Step(3));
    EXPECT_EQ(StoredStep(), 4);
    EXPECT_EQ(manager->thisStepHelper, Step(4));
}

TEST_F(TutorialManagerTest, AFinishedTutorialStaysFinishedAfterARestart)
{
    Load();
    CompleteFirst(10);
    // The new manager finds position 10 in a list of ten, which is not below the size, so it
    // follows no step.
    Load();
    EXPECT_FALSE(manager->IsThisAvailable());
    EXPECT_EQ(StoredStep(), 10);
    EXPECT_EQ(StoredRunning(), 0);
    for (TutorialHelper* step : steps.all) {
        EXPECT_TRUE(step->onThisStepStartEvent->listeners.empty());
        EXPECT_TRUE(step->onThisStepCompletedEvent->listeners.empty());
    }
    Start(Step(9), target);
    Frames(3);
    EXPECT_FALSE(AnyGuideShown());
}

TEST_F(TutorialManagerTest, AGoneManagerIsDroppedFromTheStepsItFollowed)
{
    Load();
    // The second load destroys the first manager while it still follows step 0.
    Load();
    // One registration per channel: the destroyed manager is gone, the live one hears the step.
    EXPECT_EQ(Step(0)->onThisStepStartEvent->listeners.size(), 1u);
    EXPECT_EQ(Step(0)->onThisStepCompletedEvent->listeners.size(), 1u);
    Complete(Step(0));
    // Both managers would share one store, so a leftover registration could move the position on
    // twice for a single event.
    EXPECT_EQ(StoredStep(), 1);

    // A scene without a tutorial: the steps (assets) outlive the manager and must not call it.
    app.AddScene({"no tutorial", [](engine::Scene&) {}});
    // No frame runs after this load, so the old manager has to be out of the lists by the time the
    // scene change returns.
    app.LoadScene(1);
    EXPECT_TRUE(Step(1)->onThisStepStartEvent->listeners.empty());
    EXPECT_TRUE(Step(1)->onThisStepCompletedEvent->listeners.empty());
    Complete(Step(1));
    EXPECT_EQ(StoredStep(), 1);
}

TEST_F(TutorialManagerTest, TheCurrentStepIsKickedOnceOneFrameAfterTheFirstFrame)
{
    RaiseCounter hook;
    // Registered before the manager exists. Preparing clears only the start and completed
    // channels, so a hook on the actions channel survives it.
    Step(0)->thisStepActionsEvent->RegisterListener(hook.Listener());
    // Loads without the helper, because the frames have to be counted one by one here.
    app.LoadScene(0);
    Frames(1);  // the manager's first frame
    EXPECT_EQ(hook.raises, 0);
    Frames(1);
    EXPECT_EQ(hook.raises, 1);
    // The manager's kick carries no parameters, which lets a hook tell it from the event of a
    // caught animal.
    EXPECT_EQ(hook.lastSize, 0u);
    Frames(5);
    EXPECT_EQ(hook.raises, 1);

    // Once finished, a restart kicks nothing.
    CompleteFirst(10);
    // The hook now also listens to the last step, whose channel is the one a finished manager held
    // before the restart.
    Step(9)->thisStepActionsEvent->RegisterListener(hook.Listener());
    hook.raises = 0;
    Load();
    Frames(3);
    EXPECT_EQ(hook.raises, 0);
}

TEST_F(TutorialManagerTest, StepActionsEventAnswersOnlyOnceEveryEarlierStepIsDone)
{
    Load();
    CompleteFirst(2);
    LegacyGameEvent* current = Step(2)->thisStepActionsEvent;
    struct Case {
        int index;
        bool done;
    };
    // The index counts how many steps must be done. With steps 0 and 1 done, 2 passes and 3 fails
    // on step 2. Zero and negative values ask about nothing and pass, while 11 is more than the
    // ten steps there are.
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false},
                         Case{10, false}, Case{11, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(manager->IsAllPreviouseStepsDone(c.index), c.done);
        // The answer is the current step's channel whatever index was asked about.
        EXPECT_EQ(manager->ThisStepActionsEvent(c.index), c.done ? current : nullptr);
    }
    // The step overload asks about the step itself and all before it.
    EXPECT_EQ(manager->ThisStepActionsEvent(Step(1)), current);
    EXPECT_EQ(manager->ThisStepActionsEvent(Step(2)), nullptr);
    EXPECT_EQ(manager->ThisStepActionsEvent(static_cast<const TutorialHelper*>(nullptr)), nullptr);

    CompleteFirst(10);  // steps 0 and 1 again are ignored, the rest complete in order
    EXPECT_FALSE(manager->IsThisAvailable());
    EXPECT_TRUE(manager->IsAllPreviouseStepsDone(10));
    // Still refused with all steps done, because the size check comes before any flag is read.
    EXPECT_FALSE(manager->IsAllPreviouseStepsDone(11));
    // Finished: still answered, with the last prepared step's channel.
    EXPECT_EQ(manager->ThisStepActionsEvent(10), Step(9)->thisStepActionsEvent);
}

TEST_F(TutorialManagerTest, GuidesPointFromThePlayerToTheTargetAndFollowBoth)
{
    Load();
    TutorialHelper* step = Step(0);
    Start(step, target);
    ASSERT_TRUE(manager->isSettingTutorialValid);
    EXPECT_EQ(manager->currentTargetPos, &target->transform());
    EXPECT_TRUE(LineShown());
    EXPECT_TRUE(AreaShown());
    EXPECT_TRUE(PointerShown());
    EXPECT_EQ(manager->areaObject->size.x, step->pinterAreaSize.x);
    EXPECT_EQ(manager->areaObject->size.y, step->pinterAreaSize.y);

    // Repeats the manager's 1.3 lead and drop of 3 in y, so these numbers change together with its
    // constants. Note the pairing: arrowObjectOffset moves the area marker and areaObjectOffset
    // moves the pointer.
    auto expectGuides = [&](const Vector3& playerAt, const Vector3& targetAt, const Vector3& towardTarget) {
        ExpectNear(manager->arrowLine->GetPosition(0), targetAt + step->targetOffset);
        ExpectNear(manager->arrowLine->GetPosition(1), playerAt + towardTarget * 1.3f + step->originOffset);
        ExpectNear(manager->areaObject->transform().position(), targetAt + step->arrowObjectOffset);
        ExpectNear(manager->arrowPointerObject->transform().position(),
                   targetAt + Vector3{0.0f, -3.0f, 0.0f} + step->areaObjectOffset);
    };
    {
        SCOPED_TRACE("at the start");
        expectGuides({0, 0, 0}, {10, 0, 0}, {1, 0, 0});
    }
    // The difference becomes (0, 0, 6), so the direction is (0, 0, 1) and the line starts at z 5.3
    // before the origin offset.
    player->transform().SetPosition({10.0f, 0.0f, 4.0f});
    target->transform().SetPosition({10.0f, 0.0f, 10.0f});
    Frames(1);
    {
        SCOPED_TRACE("both moved");
        expectGuides({10, 0, 4}, {10, 0, 10}, {0, 0, 1});
    }
    // A zero difference has to normalise to zero rather than to NaN; the line then starts at the
    // player plus the origin offset.
    player->transform().SetPosition({10.0f, 0.0f, 10.0f});
    Frames(1);
    {
        SCOPED_TRACE("player on the target: no direction");
        expectGuides({10, 0, 10}, {10, 0, 10}, {0, 0, 0});
    }

    Complete(step);
    EXPECT_FALSE(AnyGuideShown());
    // Completing the step stops the per-frame update, so a later move of the player must leave
    // this point alone.
    const Vector3 frozen = manager->arrowLine->GetPosition(1);
    player->transform().SetPosition({-5.0f, 0.0f, -5.0f});
    Frames(1);
    ExpectNear(manager->arrowLine->GetPosition(1), frozen);
}

TEST_F(TutorialManagerTest, TheStepsFlagsChooseWhichGuidesShow)
{
    Load();
    CompleteFirst(1);
    TutorialHelper* catchStep = Step(1);
    ASSERT_FALSE(catchStep->areaActive);  // a moving animal gets no ground marker
    Start(catchStep, target);
    EXPECT_TRUE(LineShown());
    EXPECT_FALSE(AreaShown());
    EXPECT_TRUE(PointerShown());

    // A re-start on another target (the next animal) re-aims the guides.
    engine::GameObject& other = app.activeScene().CreateObject("NextCow");
    other.transform().SetPosition({0.0f, 0.0f, 20.0f});
    // The step is still the current one, so a second start event is accepted without completing it
    // first.
    Start(catchStep, &other);
    EXPECT_EQ(manager->currentTargetPos, &other.transform());
    // No frame has run since the start event: the handler itself places the guides.
    ExpectNear(manager->arrowLine->GetPosition(0), Vector3{0, 0, 20} + catchStep->targetOffset);
}

TEST_F(TutorialManagerTest, GuidesStayPutWhenTheTargetIsDestroyed)
{
    Load();
    Start(Step(0), target);
    Frames(1);
    const Vector3 lineEnd = manager->arrowLine->GetPosition(0);
    app.activeScene().Destroy(*target);
    Frames(2);  // no read of the freed target
    EXPECT_EQ(manager->currentTargetPos, nullptr);
    ExpectNear(manager->arrowLine->GetPosition(0), lineEnd);
    // Completion looks at the step alone, so it works with the target gone.
    Complete(Step(0));
    EXPECT_EQ(StoredStep(), 1);
}

TEST_F(TutorialManagerTest, SetPlayerTransformRetargetsTheLine)
{
    Load();
    engine::GameObject& rider = app.activeScene().CreateObject("Rider");
    rider.transform().SetPosition({10.0f, 0.0f, -6.0f});
    // Set before the step starts, so the first placement already uses the rider.
    manager->SetPlayerTRansform(&rider.transform());
    EXPECT_EQ(manager->playerTransform, &rider.transform());
    Start(Step(0), target);
    // From z -6 to the target at z 0 the direction is (0, 0, 1), which puts the line's start at z
    // -4.7 before the offset.
    ExpectNear(manager->arrowLine->GetPosition(1), Vector3{10, 0, -6} + Vector3{0, 0, 1.3f} + Step(0)->originOffset);
}

// The catch steps as the spawner and the caught animals drive them: a kick starts the step on
// the first animal, each catch re-aims it, and once performCount is reached the step completes
// and the next step's hooks are kicked.
TEST_F(TutorialManagerTest, CatchStepCompletesAfterItsPerformCount)
{
    Load();
    CompleteFirst(1);
    TutorialHelper* catchStep = steps.firstCatch;
    ASSERT_EQ(catchStep->performCount, 3);
    // The count lives in the step object and is not reset by loading a scene, so the test sets its
    // own starting value.
    catchStep->performedCount = 0;

    RaiseCounter nextHooks;
    steps.comeToPasture0->thisStepActionsEvent->RegisterListener(nextHooks.Listener());
    int catches = 0;
    // Stands in for the spawner. The kick and the first two catches take performedCount from 0 to
    // 3, each starting the step again; the third catch finds 3 of 3 and completes it.
    auto spawnerHook = [&](const LegacyGameEvent::Parameters& parameters) {
        if (!parameters.empty()) ++catches;
        if (!catchStep->IsThisAvailable()) return;
        if (catchStep->performedCount < catchStep->performCount) {
            Start(catchStep, target);
            ++catchStep->performedCount;
        } else {
            Complete(catchStep);
            // Completing has already moved the manager on, so this query returns the next step's
            // channel and the raise reaches its hooks.
            if (LegacyGameEvent* next = TutorialManager::Instance()->ThisStepActionsEvent(catchStep)) next->Raise();
        }
    };
    // Bound to the address of the local lambda, which is why it is unregistered again before the
    // test ends.
    catchStep->thisStepActionsEvent->RegisterListener(LegacyGameEvent::Listener::Bind(&spawnerHook));

    // Asks only about the steps before this one. No frame runs until the catches are over, so the
    // manager's own delayed kick cannot add a performance.
    manager->ThisStepActionsEvent(catchStep->stepIndex)->Raise();  // the kick
    EXPECT_EQ(catchStep->performedCount, 1);
    EXPECT_TRUE(manager->isSettingTutorialValid);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(catchStep->IsThisAvailable());
        // Fetched anew for each catch, as the answer changes once the step completes.
        LegacyGameEvent* current = manager->ThisStepActionsEvent(catchStep->stepIndex);
        ASSERT_EQ(current, catchStep->thisStepActionsEvent);
        current->Raise({target});  // a caught animal
    }
    EXPECT_EQ(catches, 3);
    EXPECT_FALSE(catchStep->IsThisAvailable());
    EXPECT_EQ(manager->thisStepHelper, steps.comeToPasture0);
    EXPECT_EQ(nextHooks.raises, 1);
    catchStep->thisStepActionsEvent->UnRegisterListener(LegacyGameEvent::Listener::Bind(&spawnerHook));

    // The run-time count lives in the asset, never in the store.
    for (const engine::StoreEntry& entry : app.store().Entries())
        EXPECT_EQ(entry.key.find("performedCount"), std::string::npos) << entry.key;
    Load();
    // The same step object is used after the restart, so it still holds the 3 reached above.
    EXPECT_EQ(catchStep->performedCount, 3);
}
