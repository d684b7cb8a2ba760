// What pastures 0 and 1 tell the tutorial: pasture 0 points the first step at itself and its
// unlock completes it (the manager moves on and the next step's hooks are asked), the
// come-to-pasture step is re-opened on request and done once the caught animals arrive, and the
// second catch is done when its giraffes arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/TutorialContent.h"
#include "core/events/LegacyGameEvent.h"
#include "tests/ranch/pasture/PastureFixture.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

using pasture_test::PastureFixture;

std::vector<std::string>* gHeard = nullptr;
std::string StepName(engine::Object* o)
{
    auto* step = dynamic_cast<TutorialHelper*>(o);
    return step ? step->saveKey : std::string("?");
}
void HeardStart(const LegacyGameEvent::Parameters& p)
{
    auto* target = p.empty() ? nullptr : dynamic_cast<engine::GameObject*>(p[0]);
    gHeard->push_back("start " + StepName(p.size() > 1 ? p[1] : nullptr) + " at " + (target ? target->name() : "?"));
}
void HeardCompleted(const LegacyGameEvent::Parameters& p)
{
    gHeard->push_back("completed " + StepName(p.empty() ? nullptr : p[0]));
}
void HeardActions(const LegacyGameEvent::Parameters&) { gHeard->push_back("actions"); }

struct PastureTutorialTest : PastureFixture {
    TutorialSteps steps;
    std::vector<std::string> heard;
    bool withManager = false;

    void SetUp() override
    {
        PastureFixture::SetUp();
        gHeard = &heard;
        steps = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
        extraScene = [this](engine::Scene& s) {
            for (int i : {0, 1}) ApplyPastureContent(Pasture(i), content, i, *playerData, RanchAudio{}, steps);
            if (withManager) AddTutorialManager(s, steps, DefaultTutorialTuning());
        };
    }
    void TearDown() override { gHeard = nullptr; }
    // Hears the start and completed events of these steps (after the manager has followed them).
    void Listen(std::initializer_list<TutorialHelper*> list)
    {
        for (TutorialHelper* step : list) {
            step->onThisStepStartEvent->RegisterListener(LegacyGameEvent::Listener::Bind<&HeardStart>());
            step->onThisStepCompletedEvent->RegisterListener(LegacyGameEvent::Listener::Bind<&HeardCompleted>());
        }
    }
    // The steps before `until` done, the rest still to do, as the store holds them.
    void DoneBefore(int until)
    {
        for (TutorialHelper* step : steps.all) step->SetIsThisAvailable(step->stepIndex >= until);
    }
    Animal& Make(AnimalKind kind)
    {
        Animal* animal = Animal::Create(*animals.InfoOf(kind)->animalPrefab);
        animal->SetInitials(spawner->transform(), true, 17);
        return *animal;
    }
};

TEST_F(PastureTutorialTest, ANewGamePointsTheFirstStepAtPastureZeroAndItsUnlockCompletesIt)
{
    withManager = true;
    Load();
    TutorialManager& manager = *TutorialManager::Instance();
    EXPECT_TRUE(manager.isSettingTutorialValid);
    EXPECT_EQ(manager.currentTargetPos, &Pasture(0).transform());

    Listen({steps.unlockPasture0});
    steps.firstCatch->thisStepActionsEvent->RegisterListener(LegacyGameEvent::Listener::Bind<&HeardActions>());
    Pasture(0).UnLock();
    EXPECT_FALSE(steps.unlockPasture0->IsThisAvailable());
    EXPECT_EQ(manager.CurrentTutorialStep(), 1);
    // completed, then the now current step's hooks are asked
    EXPECT_EQ(heard, (std::vector<std::string>{"completed UnlockPasture0", "actions"}));
}

TEST_F(PastureTutorialTest, AFinishedFirstStepIsNotPointedAtAgain)
{
    steps.unlockPasture0->SetIsThisAvailable(false);
    Listen({steps.unlockPasture0});
    Load();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Pasture(0).unlockerObject->activeSelf());  // the pad shows all the same
}

TEST_F(PastureTutorialTest, UnlockingPastureOneCompletesItsOwnStepOnly)
{
    SaveUnlocked(0);
    Load();
    Listen({steps.unlockPasture0, steps.unlockPasture1});
    Pasture(1).UnLock();
    Pasture(2).UnLock();
    EXPECT_EQ(heard, std::vector<std::string>{"completed UnlockPasture1"});
}

TEST_F(PastureTutorialTest, AskingTheComeToPastureHookReopensTheStepOnceOnAnUnlockedPasture)
{
    SaveUnlocked(0);
    DoneBefore(3);  // come-to-pasture 0 counts as done
    Load();
    Listen({steps.comeToPasture0, steps.comeToPasture1});
    LegacyGameEvent& ask0 = *steps.comeToPasture0->thisStepActionsEvent;
    LegacyGameEvent& ask1 = *steps.comeToPasture1->thisStepActionsEvent;

    ask1.Raise();  // pasture 1 is locked
    EXPECT_TRUE(heard.empty());
    ask0.Raise();
    EXPECT_EQ(heard, std::vector<std::string>{"start ComeToPasture0 at Pasture0"});
    EXPECT_TRUE(steps.comeToPasture0->IsThisAvailable());  // to do again
    ask0.Raise();  // the hook has let go
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PastureTutorialTest, ArrivalsCompleteTheStepsWhoseAnimalsTheyAre)
{
    for (int i : {0, 1, 2}) SaveUnlocked(i);
    Load();
    Listen({steps.comeToPasture0, steps.comeToPasture1, steps.secondCatch});
    struct Case {
        const char* name;
        int pasture;
        int doneBefore;       // steps below this stepIndex are done
        int secondPerformed;  // the second catch's performedCount (it needs 3)
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"first catch done: come to pasture 0 done", 0, 2, 0, {"completed ComeToPasture0"}},
        {"first catch still to do", 0, 1, 0, {}},
        {"come to pasture 0 already done", 0, 3, 0, {}},
        {"second catch performed: it is done", 1, 6, 3, {"completed SecondCatch"}},
        {"second catch short of its count", 1, 6, 2, {}},
        {"second catch done: come to pasture 1 done", 1, 7, 0, {"completed ComeToPasture1"}},
        {"another pasture reports nothing", 2, 2, 3, {}},
    };
    const AnimalKind kinds[] = {AnimalKind::Cow, AnimalKind::Giraffe, AnimalKind::Zebra};
    for (const Case& c : cases) {
        heard.clear();
        DoneBefore(c.doneBefore);
        steps.secondCatch->performedCount = c.secondPerformed;
        Pasture(c.pasture).AddAnimalToPasture(Make(kinds[c.pasture]));
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

}  // namespace
