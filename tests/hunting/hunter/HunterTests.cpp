// The backpack: the full check (cone, boost, max sign), catches, unloads clamped to a
// pasture's room, the restore from the saved counts at start, and the capacity text.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalInfo.h"
#include "animals/spawning/WildHuntData.h"
#include "content/AnimalContent.h"
#include "content/HudContent.h"
#include "content/HuntFeedbackContent.h"
#include "content/HunterContent.h"
#include "content/PlayerDataContent.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnAnimalCounterChanged.h"
#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "core/events/OnSpeedChangedEvent.h"
#include "core/events/OnStartOfTheGameEvent.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "hunting/feedback/CharacterMaxSign.h"
#include "hunting/feedback/CharacterMaxSignHandler.h"
#include "hunting/feedback/HuntRopeHandler.h"
#include "hunting/hunter/HuntCapacityDisplay.h"
#include "hunting/hunter/Hunter.h"
#include "hunting/view/FieldOfView.h"
#include "player/movement/CharacterColliderHndler.h"

namespace {

// One frame of a game running at sixty frames a second. Start plays a single one, and Run repeats
// it until the asked time has been added up, so waits are counted in whole frames.
constexpr double kDt = 1.0 / 60.0;

std::string SaveKey(const std::string& stem) { return "#SAVE_KEY#_" + stem; }
// The capacity's stem ends in "Player", the same name the upgrade test passes to SetAmount. A
// value stored under this key before Start is the capacity the scene comes up with.
std::string CapacityKey() { return SaveKey(std::string(DefaultPlayerDataTuning().capacity.saveKey) + "Player"); }
// Carried counts are stored per kind under the animal's name, not its enum value, so callers pass
// the animalName of the kind's AnimalInfo.
std::string CarriedKey(const std::string& animalName)
{
    return SaveKey(DefaultPlayerDataTuning().animals.saveKey + animalName);
}

// Hears what the hunter raises.
class Ears : public engine::Component {
public:
    // The lists keep what was raised in order of arrival, so back() is the latest raise. Nothing
    // empties them but the tests themselves.
    std::vector<SpeedChange> speeds;
    std::vector<int> counts;
    std::vector<AnimalCountChange> counters;
    std::vector<HuntedAnimalChange> saves;

    void OnSpeed(SpeedChange c) { speeds.push_back(c); }
    void OnCount(int n) { counts.push_back(n); }
    void OnCounter(AnimalCountChange c) { counters.push_back(c); }
    void OnSave(HuntedAnimalChange c) { saves.push_back(c); }

    void Awake() override
    {
        // The channels are handed out by AssignChannels on the events object, which the scene
        // builder creates before this component. Registering needs them in place.
        OnSpeedChangedEvent::Register(OnSpeedChangedEvent::Callback::Bind<&Ears::OnSpeed>(this));
        OnHuntAnimalEvent::Register(OnHuntAnimalEvent::Callback::Bind<&Ears::OnCount>(this));
        OnAnimalCounterChanged::Register(OnAnimalCounterChanged::Callback::Bind<&Ears::OnCounter>(this));
        SetHuntedAnimalSave::Register(SetHuntedAnimalSave::Callback::Bind<&Ears::OnSave>(this));
    }
};

// A ranch with the hunter on foot (its view cone, the max-sign HUD) and the capacity text; the
// current level's field holds cows and giraffes. The capacity is 10.
struct HunterTest : testing::Test {
    // Declared first, so it is destroyed last: the raw pointers below lead into its assets and its
    // scene, which it owns.
    engine::Application app{std::make_unique<engine::MemoryStore>(), 3};
    AnimalContent content;
    PlayerData* playerData = nullptr;
    WildHuntData* wildHunt = nullptr;
    // This pointer and those below stay null until Start loads the scene, because the scene
    // builder fills them in. A test must call Start before it touches them.
    Hunter* hunter = nullptr;
    FieldOfView* fov = nullptr;
    HuntCapacityDisplay* display = nullptr;
    Ears* ears = nullptr;
    engine::GameObject* character = nullptr;

    // Works for kinds outside the level's field too: the zebra has its info in the content, though
    // the level lists only cows and giraffes.
    AnimalInfo& Info(AnimalKind kind) { return *content.InfoOf(kind); }

    void SetUp() override
    {
        app.SetScreenSize({1080, 1920});
        // The content comes before the level's list, which takes its AnimalInfo pointers from it.
        content = CreateAnimalContent(app.assets());
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        wildHunt = &app.assets().Create<WildHuntData>("wild");
        WildHuntData::WildHuntAnimals level1;
        for (AnimalKind kind : {AnimalKind::Cow, AnimalKind::Giraffe})
            level1.AnimalsData.push_back({.count = {}, .animalInfo = content.InfoOf(kind)});
        wildHunt->LevelAnimalsData.push_back(level1);
        // SetUp only describes the scene. It is built when Start loads it, which leaves a test
        // room to write saved counts or a capacity into the store first.
        app.AddScene({"t", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          ears = &s.CreateObject("ears").AddComponent<Ears>();
                          auto& camera = s.CreateObject("camera").AddComponent<engine::Camera>();
                          engine::Canvas& hud = AddHudCanvas(s);
                          AddHuntFeedback(s, hud, camera);
                          character = &s.CreateObject("Hunter");
                          // The hunter is linked into this component's Hunter field, which the
                          // first test reads back.
                          character->AddComponent<CharacterColliderHndler>();
                          fov = &character->CreateChild("View").AddComponent<FieldOfView>();
                          // isRiding is left out here, so this hunter is the one on foot. The
                          // riders of the later tests set it.
                          hunter = &AddHunterToCharacter(*character, *playerData,
                                                         {.wildHuntData = wildHunt, .fieldOfView = fov});
                          display = &AddHuntCapacityDisplay(s, hud, *playerData);
                      }});
    }

    void Start()
    {
        app.LoadScene(0);
        // One frame after loading lets the first-frame work of the components finish before a test
        // acts on them.
        app.Frame(kDt);
    }
    void Run(double seconds)
    {
        for (double t = 0.0; t < seconds; t += kDt) app.Frame(kDt);
    }
    void Catch(AnimalKind kind, int n)
    {
        // Each animal is a catch of its own, so the count rises one by one and passes through
        // every value up to the capacity. No rope is asked for, so the null neck and animal are
        // never needed.
        for (int i = 0; i < n; ++i) hunter->OnAnimalCought(kind, false, nullptr, nullptr);
    }
    CharacterMaxSign* ShownSign() const
    {
        // The handler may still hold a sign whose object is switched off. That counts as not
        // shown, so both the pointer and the active flag are checked.
        CharacterMaxSign* sign = CharacterMaxSignHandler::Instance()->currentMaxSign;
        return sign && sign->gameObject().activeSelf() ? sign : nullptr;
    }
    std::string Shown() const { return display->capacityText->text; }
};

TEST_F(HunterTest, AnswersTheHunterQuestionAndSitsOnTheCharactersCollider)
{
    Start();
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), hunter);
    EXPECT_EQ(character->GetComponent<CharacterColliderHndler>()->Hunter, hunter);
    EXPECT_EQ(hunter->HunterBackTransform()->gameObject().name(), "HunterBack");
}

TEST_F(HunterTest, FillingTheBackpackStopsTheConeBoostsAndShowsTheSignLater)
{
    Start();
    // Nine of ten is the last count with room: the cone still scans and the boost is raised as
    // off.
    Catch(AnimalKind::Cow, 9);
    EXPECT_TRUE(fov->isScanningValid);
    EXPECT_EQ(ears->speeds.back(), (SpeedChange{false, 0.0f}));
    EXPECT_EQ(Shown(), "9 / 10");

    // The tenth catch reaches the capacity exactly, which is already full. Cone, boost and text
    // change at once, within the same call, while only the sign is delayed.
    Catch(AnimalKind::Cow, 1);
    EXPECT_EQ(playerData->currentHuntedAnimalCount, 10);
    EXPECT_EQ(playerData->allHutedAnimalInfo[AnimalKind::Cow], 10);
    EXPECT_FALSE(fov->isScanningValid);
    EXPECT_EQ(ears->speeds.back(), (SpeedChange{true, 0.3f}));
    EXPECT_EQ(ears->counts.back(), 10);
    EXPECT_EQ(Shown(), "Maxed!");

    // The two waits close in on the delay from both sides: 1.4 s is just short of 1.5 s, and the
    // further 0.2 s makes 1.6 s.
    Run(1.4);
    EXPECT_EQ(ShownSign(), nullptr) << "the sign waits 1.5 s";
    Run(0.2);
    EXPECT_NE(ShownSign(), nullptr);
}

TEST_F(HunterTest, UnloadingIsClampedToThePasturesRoomAndOnlyTakesItsKind)
{
    struct Case {
        int cows, giraffes, room;
        AnimalKind kind;
        // The return value tells whether the kind is in the backpack, not whether an animal left
        // it: with 4 cows and no room the call returns true with a count of 0.
        bool unloaded;
        int count;
    };
    const Case cases[] = {
        {4, 0, 3, AnimalKind::Cow, true, 3},        // room for 3 of 4: one stays
        {4, 0, 10, AnimalKind::Cow, true, 4},       // room to spare: all of them
        {4, 0, 0, AnimalKind::Cow, true, 0},        // a full pasture takes none
        {4, 0, -2, AnimalKind::Cow, true, 0},       // less than no room is no room
        {4, 3, 5, AnimalKind::Giraffe, true, 3},    // the giraffes go, the cows stay
        {4, 0, 5, AnimalKind::Giraffe, false, 0},   // a kind never carried
        {0, 0, 5, AnimalKind::Zebra, false, 0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cows << " cows, " << c.giraffes << " giraffes, room " << c.room);
        // One scene serves all the cases, so the shared table and total are emptied by hand. Both
        // must be reset, since the total is kept beside the table and not summed from it here.
        playerData->allHutedAnimalInfo.clear();
        playerData->currentHuntedAnimalCount = 0;
        // A bounce left over from the case before would look like one started by this unload.
        hunter->backPackAnimation->Stop();
        Catch(AnimalKind::Cow, c.cows);
        Catch(AnimalKind::Giraffe, c.giraffes);
        // Cleared after the catches, so that whatever the lists hold below comes from the unload
        // alone.
        ears->counters.clear();
        ears->saves.clear();
        auto* bounce = hunter->backPackAnimation;

        // No case expects -1, so this start value shows that the count is written even when the
        // call returns false.
        int count = -1;
        EXPECT_EQ(hunter->TryUnloadAnimals(Info(c.kind), c.room, count), c.unloaded);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(bounce->IsPlaying(Hunter::kBackPackBounce), c.unloaded);
        // The total spans all kinds: 4 cows and 3 giraffes with 3 giraffes unloaded leave 4.
        EXPECT_EQ(playerData->currentHuntedAnimalCount, c.cows + c.giraffes - c.count);
        if (!c.unloaded) {
            EXPECT_TRUE(ears->counters.empty());
            EXPECT_TRUE(ears->saves.empty());
            continue;
        }
        const int before = c.kind == AnimalKind::Cow ? c.cows : c.giraffes;
        EXPECT_EQ(playerData->allHutedAnimalInfo[c.kind], before - c.count);
        ASSERT_EQ(ears->counters.size(), 1u);
        // Changes carry a sign, and unloading is negative: 3 cows taken give -3. A full pasture
        // still raises one change, of 0, on both channels.
        EXPECT_EQ(ears->counters[0], (AnimalCountChange{&Info(c.kind), -c.count}));
        ASSERT_EQ(ears->saves.size(), 1u);
        EXPECT_EQ(ears->saves[0], (HuntedAnimalChange{&Info(c.kind), -c.count}));
        EXPECT_EQ(ears->counts.back(), playerData->currentHuntedAnimalCount);
    }
}

TEST_F(HunterTest, UnloadingAFullBackpackHidesTheSignAndTurnsTheConeBackOn)
{
    Start();
    Catch(AnimalKind::Cow, 10);
    // Past the sign's 1.5 s delay, so there is a sign on screen for the unload to hide.
    Run(1.6);
    ASSERT_NE(ShownSign(), nullptr);

    int count = 0;
    // Room for 3 of the 10 leaves 7, below the capacity, so everything that filling switched on or
    // off is reversed within this call.
    ASSERT_TRUE(hunter->TryUnloadAnimals(Info(AnimalKind::Cow), 3, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ShownSign(), nullptr);
    EXPECT_TRUE(fov->isScanningValid);
    EXPECT_EQ(ears->speeds.back(), (SpeedChange{false, 0.0f}));
    EXPECT_EQ(Shown(), "7 / 10");
    // Longer than the sign's delay, so a wait started again by the unload would have run out by
    // now.
    Run(2.0);
    EXPECT_EQ(ShownSign(), nullptr) << "no sign comes back while there is room";
}

TEST_F(HunterTest, ACapacityUpgradeWhileFullRedrawsTheLastCountAndReopensTheCone)
{
    Start();
    // No time passes between this fill and the upgrade below, so the sign is still waiting out its
    // 1.5 s when room appears.
    Catch(AnimalKind::Cow, 10);
    ASSERT_EQ(Shown(), "Maxed!");

    playerData->huntCapacityEntity->SetAmount(2, "Player");  // raises -1, then the capacity change
    EXPECT_EQ(Shown(), "10 / 12");
    EXPECT_EQ(display->lastAmount, 10) << "-1 keeps the last count";
    EXPECT_TRUE(fov->isScanningValid);
    EXPECT_EQ(ears->speeds.back(), (SpeedChange{false, 0.0f}));
    // The pending sign would have come up within this wait. That it stays away shows the upgrade
    // called it off.
    Run(2.0);
    EXPECT_EQ(ShownSign(), nullptr);
}

TEST_F(HunterTest, TheStartRestoresTheSavedAnimalsOfTheLevelsKindsAFrameLater)
{
    // The saved counts go into the store before Start, and only the start-of-game event brings
    // them into the table.
    app.store().SetInt(CarriedKey(Info(AnimalKind::Giraffe).animalName), 2);
    app.store().SetInt(CarriedKey(Info(AnimalKind::Cow).animalName), 0);
    app.store().SetInt(CarriedKey(Info(AnimalKind::Zebra).animalName), 5);  // not in this level's field
    Start();
    playerData->allHutedAnimalInfo[AnimalKind::Rhino] = 7;  // a stale table from before

    OnStartOfTheGameEvent::Invoke();
    // The old table is dropped inside the event itself, and a count of 0 is raised before anything
    // is restored. The saved animals arrive only in the frames that follow.
    EXPECT_TRUE(playerData->allHutedAnimalInfo.empty());
    EXPECT_EQ(ears->counts.back(), 0);
    app.Frame(kDt);
    app.Frame(kDt);

    EXPECT_EQ(playerData->currentHuntedAnimalCount, 2);
    EXPECT_EQ(playerData->allHutedAnimalInfo[AnimalKind::Giraffe], 2);
    // count() is used because operator[] would insert the missing kind and read 0. For the cow
    // below, a missing entry and a restored 0 look the same.
    EXPECT_EQ(playerData->allHutedAnimalInfo.count(AnimalKind::Zebra), 0u);
    EXPECT_EQ(playerData->allHutedAnimalInfo[AnimalKind::Cow], 0);
    EXPECT_EQ(Shown(), "2 / 10");
    EXPECT_TRUE(fov->isScanningValid);
}

TEST_F(HunterTest, TheStartRestoresAFullBackpackWithTheConeOff)
{
    // 6 cows and 4 giraffes make exactly the capacity of 10, so the restore must end in the same
    // state as catching the tenth animal.
    app.store().SetInt(CarriedKey(Info(AnimalKind::Cow).animalName), 6);
    app.store().SetInt(CarriedKey(Info(AnimalKind::Giraffe).animalName), 4);
    Start();
    OnStartOfTheGameEvent::Invoke();
    Run(0.1);
    EXPECT_EQ(playerData->currentHuntedAnimalCount, 10);
    EXPECT_FALSE(fov->isScanningValid);
    EXPECT_EQ(ears->speeds.back(), (SpeedChange{true, 0.3f}));
    EXPECT_EQ(Shown(), "Maxed!");
}

TEST_F(HunterTest, TheStartTakesAtMostTheCapacityOfEachKindFromADamagedCount)
{
    // Each restored animal is a catch of its own: a count of two thousand million must not run them all.
    app.store().SetInt(CarriedKey(Info(AnimalKind::Cow).animalName), 2000000000);
    // A negative count restores no animal at all: the giraffes stay at 0 and the total is the 10
    // cows alone.
    app.store().SetInt(CarriedKey(Info(AnimalKind::Giraffe).animalName), -4);
    Start();
    OnStartOfTheGameEvent::Invoke();
    Run(0.1);
    EXPECT_EQ(playerData->allHutedAnimalInfo[AnimalKind::Cow], 10);
    EXPECT_EQ(playerData->allHutedAnimalInfo[AnimalKind::Giraffe], 0);
    EXPECT_EQ(playerData->currentHuntedAnimalCount, 10);
}

TEST_F(HunterTest, OnlyTheHunterEnabledLastAnswers)
{
    Start();
    engine::GameObject& rider = app.activeScene().CreateObject("Rider");
    // Switched off before the hunter is added, so that the later SetActive(true) is what enables
    // it and makes it the last one enabled.
    rider.SetActive(false);
    Hunter& second = AddHunterToCharacter(rider, *playerData, {.wildHuntData = wildHunt, .isRiding = true});
    rider.SetActive(true);
    app.Frame(kDt);
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), &second);

    // The hunter on foot was enabled all along, yet it does not step back in when the rider
    // leaves. It has to be switched off and on to answer again.
    rider.SetActive(false);
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), nullptr) << "the disabled one leaves the channel";
    character->SetActive(false);
    character->SetActive(true);
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), hunter);
}

TEST_F(HunterTest, ARiderSwappedInWithAFullBackpackKeepsItsNewConeOff)
{
    Start();
    // The backpack is filled by the hunter on foot. The rider shares the same PlayerData, so it
    // comes in already full without a catch of its own.
    Catch(AnimalKind::Cow, 10);
    engine::GameObject& rider = app.activeScene().CreateObject("Rider");
    rider.SetActive(false);
    auto& riderFov = rider.CreateChild("View").AddComponent<FieldOfView>();
    AddHunterToCharacter(rider, *playerData, {.wildHuntData = wildHunt, .fieldOfView = &riderFov, .isRiding = true});
    character->SetActive(false);
    rider.SetActive(true);  // the cone's first frame switches it on
    // The second frame gives the rider's hunter time to switch the cone off after the cone has
    // switched itself on.
    app.Frame(kDt);
    app.Frame(kDt);
    EXPECT_FALSE(riderFov.isScanningValid);
    EXPECT_EQ(ears->speeds.back(), (SpeedChange{true, 0.3f}));
}

TEST_F(HunterTest, TheLassoIsThrownOnlyWhenARiderIsAskedTo)
{
    Start();
    engine::GameObject& neck = app.activeScene().CreateObject("neck");
    auto& rope = character->AddComponent<HuntRopeHandler>();
    // The fixture's hunter gets its rope here by hand, so the test can read the target and animal
    // straight from it.
    hunter->huntRope = &rope;
    // An int's address passed off as an Animal. It may only be compared, never followed, so this
    // test holds as long as the catch does not look into the animal.
    int animalStandIn = 0;  // the hunter only hands the pointer on
    Animal* animal = reinterpret_cast<Animal*>(&animalStandIn);
    struct Case {
        bool isRiding, sendRope, thrown;
    };
    // Each of the first two cases lacks one condition, and only the third has both the rider and
    // the request.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "riding " << c.isRiding << ", rope " << c.sendRope);
        // Cleared each time, so a pointer from an earlier throw cannot pass for a new one.
        rope.target = nullptr;
        rope.animal = nullptr;
        hunter->isRiding = c.isRiding;
        const int before = playerData->currentHuntedAnimalCount;
        hunter->OnAnimalCought(AnimalKind::Zebra, c.sendRope, &neck.transform(), animal);
        // The catch counts with or without the rope, and also for a kind the level's field does
        // not hold.
        EXPECT_EQ(playerData->currentHuntedAnimalCount, before + 1);
        EXPECT_EQ(rope.target, c.thrown ? &neck.transform() : nullptr);
        EXPECT_EQ(rope.animal, c.thrown ? animal : nullptr);
    }
}

// The amounts are raised one after another, and the text and last amount are what remains after
// the final one: 4 and then -1 still show "4 / 10".
struct CapacityTextCase {
    int capacity;
    std::vector<int> amounts;
    const char* text;
    int lastAmount;
};

// Takes over the whole ranch of HunterTest. Each case gets a fresh one, with its own store, so no
// capacity carries over.
class HuntCapacityTextTest : public HunterTest, public testing::WithParamInterface<CapacityTextCase> {};

TEST_P(HuntCapacityTextTest, ShowsCarriedOverCapacityOrMaxed)
{
    const CapacityTextCase& c = GetParam();
    app.store().SetInt(CapacityKey(), c.capacity);
    Start();
    // The amounts go straight onto the channel without a catch, so the display is tested on what
    // it hears and not on the number of animals carried.
    for (int amount : c.amounts) OnHuntAnimalEvent::Invoke(amount);
    EXPECT_EQ(Shown(), c.text);
    EXPECT_EQ(display->lastAmount, c.lastAmount);
    EXPECT_TRUE(display->myAnimation->isPlaying()) << "each change bounces";
}

INSTANTIATE_TEST_SUITE_P(Texts, HuntCapacityTextTest,
                         testing::Values(CapacityTextCase{10, {3}, "3 / 10", 3},
                                         CapacityTextCase{10, {0}, "0 / 10", 0},
                                         CapacityTextCase{10, {10}, "Maxed!", 10},
                                         CapacityTextCase{10, {4, -1}, "4 / 10", 4},   // -1 keeps the last shown
                                         CapacityTextCase{10, {10, -1}, "Maxed!", 10},
                                         CapacityTextCase{10, {-1}, "0 / 10", 0},      // nothing shown yet: 0
                                         CapacityTextCase{12, {7, -5}, "7 / 12", 7},   // any negative refreshes
                                         // a damaged capacity reads back saturated, never wrapped
                                         CapacityTextCase{INT_MAX, {3}, "3 / 2147483647", 3}));

}  // namespace
