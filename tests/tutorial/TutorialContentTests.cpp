// The designer's tutorial: ten steps in the order the game flows and the channels they use.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/TutorialContent.h"
#include "core/events/LegacyGameEvent.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"
#include "tutorial/TutorialHelper.h"

namespace {

struct TutorialContentTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    // Built from app.assets(), so it has to be declared after app: members are initialised in
    // declaration order.
    TutorialSteps steps = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
};

}  // namespace

TEST_F(TutorialContentTest, StepsRunInTheGamesOrderWithIndexesMatchingTheirPositions)
{
    const std::vector<std::string> order{"UnlockPasture0", "FirstCatch",     "ComeToPasture0", "Cashier",
                                         "CollectMoney",   "UnlockPasture1", "SecondCatch",    "ComeToPasture1",
                                         "Upgrade",        "HorseRider"};
    ASSERT_EQ(steps.all.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(steps.all[i]->saveKey, order[i]);
        // The index must equal the position in the list, as code that compares stepIndex to tell
        // earlier steps from later ones depends on it.
        EXPECT_EQ(steps.all[i]->stepIndex, static_cast<int>(i));
        EXPECT_GE(steps.all[i]->performCount, 1);
    }
    const std::vector<TutorialHelper*> byRole{steps.unlockPasture0, steps.firstCatch,     steps.comeToPasture0,
                                              steps.cashier,        steps.collectMoney,   steps.unlockPasture1,
                                              steps.secondCatch,    steps.comeToPasture1, steps.upgrade,
                                              steps.horseRider};
    // Compares pointers, so each named member must be the very object at its place in the list.
    // Two roles swapped by mistake would pass the key checks above and fail here.
    EXPECT_EQ(byRole, steps.all);
    EXPECT_GT(steps.firstCatch->performCount, 1);
    EXPECT_GT(steps.secondCatch->performCount, 1);
}

TEST_F(TutorialContentTest, EveryStepHasItsOwnStartAndCompletedChannelsAndOnlyTheCatchStepsShareActions)
{
    // Start and completed channels go into one set, so a channel used as one step's start and
    // another's completed is caught too, not only a repeat of the same sort.
    std::set<const LegacyGameEvent*> seen;
    for (TutorialHelper* step : steps.all) {
        SCOPED_TRACE(step->saveKey);
        ASSERT_NE(step->onThisStepStartEvent, nullptr);
        ASSERT_NE(step->onThisStepCompletedEvent, nullptr);
        ASSERT_NE(step->thisStepActionsEvent, nullptr);
        EXPECT_TRUE(seen.insert(step->onThisStepStartEvent).second);
        EXPECT_TRUE(seen.insert(step->onThisStepCompletedEvent).second);
    }
    // The spawner listens on the first catch's actions channel and also drives the second catch.
    EXPECT_EQ(steps.firstCatch->thisStepActionsEvent, steps.secondCatch->thisStepActionsEvent);
    std::set<const LegacyGameEvent*> actions;
    for (TutorialHelper* step : steps.all) actions.insert(step->thisStepActionsEvent);
    // Ten steps with one shared pair leave nine distinct channels; any further sharing would lower
    // the number.
    EXPECT_EQ(actions.size(), 9u);
}

TEST_F(TutorialContentTest, CreatingTheStepsAgainGivesTheSameAssets)
{
    // The count sits on the shared step asset itself, so creating the steps again must find that
    // asset and leave its progress alone.
    steps.firstCatch->performedCount = 2;
    const TutorialSteps again = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
    EXPECT_EQ(again.all, steps.all);
    EXPECT_EQ(again.firstCatch->onThisStepStartEvent, steps.firstCatch->onThisStepStartEvent);
    EXPECT_EQ(again.firstCatch->performedCount, 2);  // run-time count untouched
}

TEST_F(TutorialContentTest, AStepIsToDoUntilSavedDoneUnderItsPrefixedKey)
{
    TutorialHelper& step = *steps.cashier;
    EXPECT_TRUE(step.IsThisAvailable());
    step.SetIsThisAvailable(false);
    // The stored value means "still to do", so a finished step holds 0. The default of -1 tells a
    // written 0 from a key that was never saved.
    EXPECT_EQ(app.store().GetInt("#SAVE_KEY#_Tutorial_Cashier", -1), 0);
    EXPECT_FALSE(step.IsThisAvailable());
    struct Case {
        int stored;
        bool toDo;
    };
    // Only exactly 1 reads as to do, and every other value tried counts as done. A missing key
    // differs from these: the fresh step above was to do with nothing stored.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        app.store().SetInt("#SAVE_KEY#_Tutorial_Cashier", c.stored);
        EXPECT_EQ(step.IsThisAvailable(), c.toDo) << c.stored;
    }
    // Save and LoadSave put only the common prefix before the name; the "Tutorial_" part belongs
    // to the step's own key. The stored true wins over the default passed in, which is returned
    // only when the key is missing.
    step.Save("Other", true);
    EXPECT_EQ(app.store().GetInt("#SAVE_KEY#_Other", -1), 1);
    EXPECT_TRUE(step.LoadSave("Other", false));
    EXPECT_FALSE(step.LoadSave("Missing", false));
}
