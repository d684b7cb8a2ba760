// The level-up page and the HUD level counter: the order in which the page cuts and restores the
// input and announces the new level, the OK button's delay, and the counter's start and update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "tests/progression/level/LevelUpFixture.h"

using namespace level_test;

namespace {

// Joins the test and the world, so each test gets fresh assets, store and log. Load is left to the
// test, which picks the saved level.
struct LevelUpPageTest : ::testing::Test, LevelUpWorld {};

}  // namespace

TEST_F(LevelUpPageTest, OpeningCutsTheInputAndTheNewLevelIsAnnouncedOnlyWhenTheClosingClipHasEnded)
{
    Load(0);
    ASSERT_FALSE(Page().activeSelf()) << "the page is closed at the start";

    UnlockPastureOf(AnimalKind::Giraffe);
    // The unlock has already raised the level, yet the log holds no "level changed": that is kept
    // back until the page has closed.
    EXPECT_EQ(log, (std::vector<std::string>{"input off"}));
    EXPECT_TRUE(Page().activeInHierarchy());
    EXPECT_EQ(built.page->levelText->text, "1") << "the level the unlock reached";
    EXPECT_EQ(built.page->animalNameText->text, "Giraffe");
    ASSERT_NE(Model(), nullptr);
    EXPECT_EQ(Model()->animalInfo, &Info(AnimalKind::Giraffe));
    EXPECT_TRUE(built.page->myAnimation->IsPlaying(LevelUpPageHandler::kPopUpClip));

    // The OK button comes up with its clip 3.5 s after the page opened, not before.
    const float opened = Now();
    // 3.4 s and then 3.6 s bracket the 3.5 s delay with 0.1 s, about six frames, on each side, so
    // rounding of the frame times cannot decide the result.
    RunFor(3.4f);
    EXPECT_FALSE(OkTappable()) << "after " << Now() - opened << " s";
    RunFor(0.2f);
    EXPECT_TRUE(OkTappable()) << "after " << Now() - opened << " s";
    EXPECT_TRUE(built.page->myAnimation->IsPlaying(LevelUpPageHandler::kActivateOkButtonClip));

    // Pressing it closes the model's side at once; the rest waits for the closing clip.
    PressOk();
    // No frame has run since the press, so "closed" must be raised inside the click itself.
    EXPECT_EQ(log, (std::vector<std::string>{"input off", "closed"}));
    Frame();
    EXPECT_FALSE(OkTappable()) << "a second press while the page closes";
    EXPECT_EQ(Spot().childCount(), 0u) << "the model is gone";
    EXPECT_TRUE(Page().activeInHierarchy());
    EXPECT_FALSE(CounterShown()) << "the HUD learns the level only when the page has closed";

    // Long enough for the closing clip to end. The input has to come back before the level is
    // announced, and the exact log checks that order.
    RunFor(0.4f);
    EXPECT_EQ(log, (std::vector<std::string>{"input off", "closed", "input on", "level changed"}));
    EXPECT_FALSE(Page().activeSelf());
    EXPECT_TRUE(CounterShown());
    EXPECT_EQ(CounterText(), "1");
}

TEST(LevelCounterTest, ShowsTheSavedLevelFromTheStartOnlyAboveZeroAndPulsesOnEachNewLevel)
{
    struct Case {
        int saved;
        bool shownAtStart;
        const char* afterNextLevel;
    };
    // Zero is the one level that keeps the counter hidden, although its text is still set to "0";
    // the others show at once, and 7 becomes "8" after the next level.
    const Case cases[] = {{0, false, "1"}, {1, true, "2"}, {7, true, "8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        LevelUpWorld t;
        t.Load(c.saved);
        EXPECT_EQ(t.CounterShown(), c.shownAtStart);
        EXPECT_EQ(t.CounterText(), std::to_string(c.saved)) << "a plain number";

        t.AddLevel();
        t.Frame();
        // A frame has passed with the level already raised, so a counter that polled the level
        // would fail here.
        EXPECT_EQ(t.CounterText(), std::to_string(c.saved)) << "a new level alone is not announced";

        // Raised by hand without a page: the counter has to show itself, update its text and start
        // the pulse within the call, as no frame follows.
        OnLevelChangedEvent::Invoke();
        EXPECT_TRUE(t.CounterShown());
        EXPECT_EQ(t.CounterText(), c.afterNextLevel);
        EXPECT_TRUE(t.built.counter->myAnimation->isPlaying()) << "the pulse";
    }
}

TEST_F(LevelUpPageTest, EachPageShowsItsOwnLevelKindAndModelAndStartsWithoutTheOkButton)
{
    Load(0);
    const AnimalKind kinds[] = {AnimalKind::Cow, AnimalKind::Zebra};
    // Both rounds use the same page, so the second one checks that nothing of the first is left:
    // level "2", the zebra's name and the zebra's model.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        UnlockPastureOf(kinds[i]);
        // In the second round the OK button has already been up once, so opening has to put it
        // away again and restart its delay.
        EXPECT_FALSE(OkTappable());
        EXPECT_EQ(built.page->levelText->text, std::to_string(i + 1));
        EXPECT_EQ(built.page->animalNameText->text, Info(kinds[i]).animalName);
        ASSERT_NE(Model(), nullptr);
        EXPECT_EQ(Model()->animalInfo, &Info(kinds[i]));
        // 3.6 s takes the page past the 3.5 s delay, and the 0.4 s after the press covers the
        // closing clip.
        RunFor(3.6f);
        PressOk();
        RunFor(0.4f);
        EXPECT_FALSE(Page().activeSelf());
        EXPECT_EQ(CounterText(), std::to_string(i + 1));
    }
    // Each page must raise its four entries once and finish before the next one starts; a handler
    // registered twice would show up as a doubled entry.
    EXPECT_EQ(log, (std::vector<std::string>{"input off", "closed", "input on", "level changed", "input off", "closed",
                                             "input on", "level changed"}));
}
