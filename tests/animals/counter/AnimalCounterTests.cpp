// Carried-animal counters: restore from the store at start, an icon from the first catch on,
// the count rising when the catch splash lands, unloads down to 0, and the saved counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animals/AnimalInfo.h"
#include "animals/counter/AnimalCounter.h"
#include "animals/counter/AnimalCounterIcon.h"
#include "animals/spawning/WildHuntData.h"
#include "animals/splash/SplashData.h"
#include "content/AnimalContent.h"
#include "content/HudContent.h"
#include "content/PlayerDataContent.h"
#include "content/SplashContent.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnAnimalCounterChanged.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "core/events/SendSplashEvent.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Drives the carried-animal counter through its event channels and the saved store, without a
// hunter or a field. Counts to be restored go into the store first, then Start loads the HUD
// scene, and the tests raise events and look the icons up in the counter's map. Showing and saving
// are separate paths: OnAnimalHuntedEvent makes an icon, OnAnimalCounterChanged moves its number,
// and SetHuntedAnimalSave touches the store alone.
constexpr double kDt = 1.0 / 60.0;

// The key under which the carried count of a kind is saved.
std::string SavedKey(const char* animalName)
{
    // The restore test writes under this key and the save test reads under it, so it has to be put
    // together exactly as the counter does it, or a saved zebra would not come back.
    return std::string("#SAVE_KEY#_") + DefaultPlayerDataTuning().animals.saveKey + animalName;
}

// A ranch HUD with the counter; the current level's field holds cows, giraffes and zebras.
struct AnimalCounterTest : testing::Test {
    // The store lives in memory and each test gets a new fixture, so no saved count leaks from one
    // test into the next.
    engine::Application app{std::make_unique<engine::MemoryStore>(), 3};
    AnimalContent content;
    PlayerData* playerData = nullptr;
    WildHuntData* wildHunt = nullptr;
    AnimalCounter* counter = nullptr;
    SplashData* splash = nullptr;

    // Dereferences without a check, so ask only for kinds that the content holds.
    AnimalInfo& Info(AnimalKind kind) { return *content.InfoOf(kind); }

    void SetUp() override
    {
        app.SetScreenSize({1080, 1920});
        content = CreateAnimalContent(app.assets());
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        splash = &CreateAnimalSplashData(app.assets());
        wildHunt = &app.assets().Create<WildHuntData>("wild");
        WildHuntData::WildHuntAnimals level1;
        // The count ranges stay empty because nothing here spawns animals; only which kinds the
        // entry lists matters.
        for (AnimalKind kind : {AnimalKind::Cow, AnimalKind::Giraffe, AnimalKind::Zebra})
            level1.AnimalsData.push_back({.count = {}, .animalInfo = content.InfoOf(kind)});
        wildHunt->LevelAnimalsData.push_back(level1);
        // The builder runs on every load of the scene and overwrites `counter`, so after a reload
        // the fixture looks at the new scene's counter.
        app.AddScene({"t", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          auto& camera = s.CreateObject("camera").AddComponent<engine::Camera>();
                          engine::Canvas& hud = AddHudCanvas(s);
                          counter = &AddAnimalCounter(s, hud, *playerData, *wildHunt, content);
                          AddSplashHandler(hud.rectTransform(), camera);
                      }});
    }

    // Until this has run `counter` is null. The frame after the load lets the start-up work, such
    // as the restore, finish before a test looks at the icons.
    void Start()
    {
        app.LoadScene(0);
        app.Frame(kDt);
    }

    // Null stands for no icon. It uses find because operator[] would insert an empty entry and
    // upset the tests that check the map's size.
    AnimalCounterIcon* Icon(AnimalKind kind)
    {
        auto it = counter->animalKindCounter.find(kind);
        return it == counter->animalKindCounter.end() ? nullptr : it->second;
    }
};

TEST_F(AnimalCounterTest, RestoresTheSavedCountsOfTheCurrentLevelsKinds)
{
    // Cow: nothing saved. Giraffe: saved 0. Zebra: 3 carried. Ostrich: 2 carried, but the
    // current field has no ostriches.
    app.store().SetInt(SavedKey("Giraffe"), 0);
    // Must still read 3 after the start: a restore that went through the saving path, which adds,
    // would leave 6.
    app.store().SetInt(SavedKey("Zebra"), 3);
    app.store().SetInt(SavedKey("Ostrich"), 2);
    Start();

    struct Case {
        AnimalKind kind;
        bool shown;
        int count;
    };
    // Giraffe is in the field but saved as 0, and ostrich is saved as 2 but is not in the field,
    // so an icon takes both a positive count and a kind of the current level.
    for (const Case& c : {Case{AnimalKind::Cow, false, 0}, Case{AnimalKind::Giraffe, false, 0},
                          Case{AnimalKind::Zebra, true, 3}, Case{AnimalKind::Ostrich, false, 0}}) {
        SCOPED_TRACE(Info(c.kind).animalName);
        AnimalCounterIcon* icon = Icon(c.kind);
        ASSERT_EQ(icon != nullptr, c.shown);
        EXPECT_EQ(counter->GetIconTransform(c.kind) != nullptr, c.shown);
        // Kinds without an icon end here, since the checks below go through the pointer.
        if (!icon) continue;
        EXPECT_EQ(icon->AnimalCount(), c.count);
        EXPECT_EQ(icon->myText->text, std::to_string(c.count));
        // The fixed sprite name works because zebra is the one case that shows an icon; a second
        // shown case would need its own name.
        EXPECT_EQ(icon->myIcon->sprite, "Icon_Zebra");
        EXPECT_TRUE(icon->gameObject().activeInHierarchy());
    }
    // Restoring does not write the counts again.
    EXPECT_EQ(app.store().GetInt(SavedKey("Zebra")), 3);
}

TEST_F(AnimalCounterTest, TheFirstCatchShowsTheIconAtZeroAndUnloadingLeavesItAtZero)
{
    Start();
    AnimalInfo& cow = Info(AnimalKind::Cow);
    EXPECT_EQ(counter->GetIconTransform(AnimalKind::Cow), nullptr);

    // The catch makes the icon but leaves its number at 0. The number moves on a later
    // OnAnimalCounterChanged, so the splash has an icon to fly to before the animal counts.
    OnAnimalHuntedEvent::Invoke(&cow);
    AnimalCounterIcon* icon = Icon(AnimalKind::Cow);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->AnimalCount(), 0);
    EXPECT_EQ(icon->myText->text, "0");
    EXPECT_EQ(icon->myIcon->sprite, "Icon_Cow");
    EXPECT_EQ(counter->GetIconTransform(AnimalKind::Cow), &icon->transform());
    EXPECT_EQ(&icon->transform().parent()->gameObject(), &counter->gameObject());
    app.Frame(kDt);  // sizes are laid out
    EXPECT_FLOAT_EQ(counter->GetIconSize(AnimalKind::Cow).x, 96.0f);
    EXPECT_FLOAT_EQ(counter->GetIconSize(AnimalKind::Cow).y, 96.0f);

    OnAnimalHuntedEvent::Invoke(&cow);  // a second catch keeps the same icon
    EXPECT_EQ(Icon(AnimalKind::Cow), icon);
    EXPECT_EQ(counter->animalKindCounter.size(), 1u);

    OnAnimalCounterChanged::Invoke(&cow, 1);
    OnAnimalCounterChanged::Invoke(&cow, 1);
    EXPECT_EQ(icon->myText->text, "2");
    EXPECT_TRUE(icon->myAnimation->IsPlaying("AnimalIcon_Bounce"));

    // Changes are signed amounts added to the shown number: 1 + 1 - 2 gives 0, and reaching 0 must
    // not remove the icon.
    OnAnimalCounterChanged::Invoke(&cow, -2);  // the hunter unloads both
    EXPECT_EQ(Icon(AnimalKind::Cow), icon);
    EXPECT_EQ(icon->AnimalCount(), 0);
    EXPECT_EQ(icon->myText->text, "0");
    // Ten frames, about a sixth of a second, so that an icon hidden a little after reaching 0
    // would be noticed as well.
    for (int i = 0; i < 10; ++i) app.Frame(kDt);
    EXPECT_TRUE(icon->gameObject().activeInHierarchy());

    // A change for a kind that has no icon shows nothing (and does not fail).
    OnAnimalCounterChanged::Invoke(&Info(AnimalKind::Rhino), -1);
    EXPECT_EQ(Icon(AnimalKind::Rhino), nullptr);
    // Asking the size of a kind without an icon gives zero instead of failing.
    EXPECT_EQ(counter->GetIconSize(AnimalKind::Rhino).x, 0.0f);
}

TEST_F(AnimalCounterTest, IconsLineUpInTheOrderOfFirstCatches)
{
    Start();
    // Zebra is caught first although the level lists cow before it, so the places can only come
    // from the order of the catches.
    OnAnimalHuntedEvent::Invoke(&Info(AnimalKind::Zebra));
    OnAnimalHuntedEvent::Invoke(&Info(AnimalKind::Cow));
    auto* zebra = Icon(AnimalKind::Zebra)->gameObject().GetComponent<engine::RectTransform>();
    auto* cow = Icon(AnimalKind::Cow)->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(zebra->anchoredPosition().x, 0.0f);
    // The first icon sits at 0 and the second one spacing further. The spacing has to be at least
    // the icon's width of 96.
    EXPECT_FLOAT_EQ(cow->anchoredPosition().x, counter->iconSpacing.x);
    EXPECT_GE(counter->iconSpacing.x, 96.0f);  // no overlap
}

TEST_F(AnimalCounterTest, SavedCountsAddUnderTheEntityStemAndTheKindsName)
{
    Start();
    AnimalInfo& cow = Info(AnimalKind::Cow);
    AnimalInfo& rhino = Info(AnimalKind::Rhino);
    // Each save adds its amount to the stored one: 1 + 1 makes 2 for the cow, and -2 brings it
    // back to 0. Rhino is saved too, although the current field has none.
    SetHuntedAnimalSave::Invoke({&cow, 1});
    SetHuntedAnimalSave::Invoke({&cow, 1});
    SetHuntedAnimalSave::Invoke({&rhino, 1});
    EXPECT_EQ(app.store().GetInt(SavedKey("Cow")), 2);
    EXPECT_EQ(app.store().GetInt(SavedKey("Rhino")), 1);
    SetHuntedAnimalSave::Invoke({&cow, -2});
    // Unloading everything keeps the key, with 0 under it. That is the giraffe's state in the
    // restore test, which shows no icon at the next start.
    EXPECT_TRUE(app.store().HasKey(SavedKey("Cow")));
    EXPECT_EQ(app.store().GetInt(SavedKey("Cow")), 0);
    EXPECT_EQ(counter->animalKindCounter.size(), 0u);  // saving shows nothing
}

TEST_F(AnimalCounterTest, TheCountRisesWhenTheCatchSplashLands)
{
    Start();
    AnimalInfo& cow = Info(AnimalKind::Cow);
    // The icon has to exist and be laid out before the splash is filled in, because the splash
    // takes both its size and its target from it.
    OnAnimalHuntedEvent::Invoke(&cow);
    app.Frame(kDt);
    // What a caught animal sends.
    splash->splashSprite = cow.animalIcon;
    splash->imageSize = counter->GetIconSize(AnimalKind::Cow);
    splash->rawStartPos = {0.0f, 2.0f, 10.0f};
    splash->targetTransform = counter->GetIconTransform(AnimalKind::Cow);
    // The count change travels as the splash's end action, so the number can rise only when the
    // flight is over.
    splash->onEndAction = {[&cow] { OnAnimalCounterChanged::Invoke(&cow, 1); }};
    SendSplashEvent::Invoke(splash);

    AnimalCounterIcon* icon = Icon(AnimalKind::Cow);
    // With a time of 1 s this is 60 frames: the count is checked after 55, still 0, and after 75,
    // by then 1. The margins absorb a frame or two of difference in when the flight starts and
    // ends.
    const int flightFrames = static_cast<int>(splash->time * 60.0f);
    for (int i = 0; i < flightFrames - 5; ++i) app.Frame(kDt);
    EXPECT_EQ(icon->AnimalCount(), 0);  // still in the air
    for (int i = 0; i < 20; ++i) app.Frame(kDt);
    EXPECT_EQ(icon->AnimalCount(), 1);
    EXPECT_EQ(icon->myText->text, "1");
}

TEST_F(AnimalCounterTest, TheFirstCounterKeepsTheInstanceAndAFreedOneLetsGo)
{
    Start();
    EXPECT_EQ(AnimalCounter::Instance(), counter);
    // Wired like the first counter, so that being second is what keeps it from becoming the
    // instance.
    auto& second = app.activeScene().CreateObject("second").AddComponent<AnimalCounter>();
    second.playerData = playerData;
    second.wildHuntData = wildHunt;
    second.animalCounterPerfab = content.counterIcon;
    app.Frame(kDt);
    EXPECT_EQ(AnimalCounter::Instance(), counter);

    // The next scene's counter takes over once the old one is gone, and the old one no
    // longer hears the channels.
    app.LoadScene(0);
    app.Frame(kDt);
    EXPECT_EQ(AnimalCounter::Instance(), counter);  // the fixture's builder points at the new one
    OnAnimalHuntedEvent::Invoke(&Info(AnimalKind::Cow));
    EXPECT_NE(Icon(AnimalKind::Cow), nullptr);
}

}  // namespace
