/*
 * Builds a complete pasture scene in memory and drives it frame by frame. SetUp creates the
 * assets: animal kinds with their prefabs, player data, pasture content and the wild-hunt data. A
 * test then writes its saved game into the store and changes Data(i), pastureCount or extraScene
 * as needed, all of which must happen before Load builds the scene from them. Load fills the
 * pastures and walkPoints lists and runs the first frame, so Pasture(i) and Queued(i, kind) are
 * usable only after it. From there Run and app.Frame move time on, and the query helpers read the
 * result.
 */
#pragma once
// A small ranch for the pasture tests: the shipped animal kinds and pasture data, a wild-hunt
// spawner that answers the pastures' animal requests (its own field stays empty), and a row of
// pastures in the pasture list, each with its look, pad, sign, three standing points and walk
// points, 30 m apart. Tests write the store first (a saved game) and then Load() the scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/AnimalSpawner.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "animals/spawning/WildHuntData.h"
#include "content/AnimalContent.h"
#include "content/AudioContent.h"
#include "content/PastureContent.h"
#include "content/PlayerDataContent.h"
#include "content/TutorialContent.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "ranch/pasture/PastureData.h"
#include "ranch/pasture/PastureHandler.h"
#include "ranch/pasture/PasturesHandler.h"

namespace pasture_test {

constexpr double kDt = 1.0 / 60.0;
constexpr float kPastureSpacing = 30.0f;  // pasture i stands at x = 30 i

// The store keys under test carry this prefix: a stem of "x" gives "#SAVE_KEY#_x". CountKey and
// UnlockedKey both go through here, so a changed prefix needs changing in this one place.
inline std::string SaveKey(const std::string& stem) { return "#SAVE_KEY#_" + stem; }

struct PastureFixture : ::testing::Test {
    // Declared first and so destroyed last, after the members below that hold raw pointers to its
    // assets and scene objects. GoogleTest makes a new fixture for each test, so each one starts
    // with an empty store.
    engine::Application app{std::make_unique<engine::MemoryStore>(), 11};
    AnimalContent animals;
    PastureContent content;
    PlayerData* playerData = nullptr;
    WildHuntData* wild = nullptr;
    int pastureCount = 8;  // all the shipped pastures
    std::vector<PastureHandler*> pastures;
    std::vector<WalkablePointsHandler*> walkPoints;
    PasturesHandler* list = nullptr;
    AnimalSpawner* spawner = nullptr;
    // Called while the scene is built, after the pastures and before anything comes alive.
    std::function<void(engine::Scene&)> extraScene;

    void SetUp() override
    {
        animals = CreateAnimalContent(app.assets());
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        for (auto& [kind, info] : animals.infos) {
            // The prefab builder captures this plain local by value, since a lambda could not
            // capture a structured binding before C++20.
            AnimalInfo* kindInfo = info;
            engine::Prefab& prefab = app.assets().CreatePrefab(kindInfo->animalName, [this, kindInfo](engine::GameObject& root) {
                auto& animal = root.AddComponent<Animal>();
                animal.myInfo = kindInfo;
                animal.playerData = playerData;
                animal.animalValues->data = kindInfo->animalData;
            });
            kindInfo->animalPrefab = prefab.GetComponent<Animal>();
            // The hop lasts 0.5 s, longer than the quarter second between arrivals, so a second
            // animal is out before the first has landed. The timing tests count on that.
            kindInfo->animalData->pastureEnteringTime = 0.5f;
        }
        content = CreatePastureContent(app.assets(), animals);
        wild = &app.assets().Create<WildHuntData>("Wild");
        WildHuntData::WildHuntAnimals level;
        // A count range of 0 to 0 is what keeps the wild field empty, so LiveAnimals sees pasture
        // animals and those a test makes itself.
        level.AnimalsData.push_back({.count = RandomInRanges{{{0.0f, 0.0f}}}, .animalInfo = animals.InfoOf(AnimalKind::Cow)});
        wild->LevelAnimalsData.push_back(level);
    }

    engine::KeyValueStore& store() { return app.store(); }
    PastureData& Data(int i) { return *content.datas[static_cast<std::size_t>(i)]; }
    // The index is appended to the pasture's key, so a key "K" for pasture 1 gives
    // "#SAVE_KEY#_K1". The pad flag lives under this same key with "Unlocker" added.
    std::string CountKey(int i) { return SaveKey(content.tunings[static_cast<std::size_t>(i)].pastureKey + std::to_string(i)); }
    std::string UnlockedKey(int i) { return SaveKey(Data(i).saveKey); }

    // A saved game: pasture i unlocked (or not) holding count animals.
    void SaveUnlocked(int i, int count = 0)
    {
        // The count is stored as given, without clamping, so that tests can save damaged values
        // such as -4 or 1000000.
        store().SetInt(UnlockedKey(i), 1);
        store().SetInt(CountKey(i), count);
    }
    // SetAmount is given the difference, not the target: with the amount at 1, SetLevel(3) passes
    // 2.
    void SetLevel(int level) { playerData->levelEntity->SetAmount(float(level) - playerData->levelEntity->GetAmount()); }
    int Level() { return int(playerData->levelEntity->GetAmount()); }

    void Load()
    {
        app.AddScene({"pastures", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          spawner = &s.CreateObject("Spawner").AddComponent<AnimalSpawner>();
                          spawner->playerData = playerData;
                          spawner->wildHuntData = wild;
                          spawner->pointsHandler = &s.CreateObject("WildPoints").AddComponent<WalkablePointsHandler>();
                          for (auto& [kind, info] : animals.infos) spawner->extraAnimalInfos.push_back(info);
                          list = &s.CreateObject("Pastures").AddComponent<PasturesHandler>();
                          for (int i = 0; i < pastureCount; ++i) BuildPasture(s, i);
                          // Runs last so that the hook can already use Pasture(i), for instance to
                          // add a standing point twice.
                          if (extraScene) extraScene(s);
                      }});
        app.LoadScene(0);
        app.Frame(kDt);
    }

    void BuildPasture(engine::Scene& s, int i)
    {
        engine::GameObject& root = s.CreateObject("Pasture" + std::to_string(i));
        root.transform().SetPosition({kPastureSpacing * float(i), 0.0f, 0.0f});
        auto& pasture = root.AddComponent<PastureHandler>();
        ApplyPastureContent(pasture, content, i, *playerData, RanchAudio{}, TutorialSteps{});
        pasture.pastureParent = &root.CreateChild("Look");  // active until the pasture says otherwise
        pasture.unlockerObject = &root.CreateChild("Pad");
        // Pads begin hidden, so a pad found active was shown by the pasture itself.
        pasture.unlockerObject->SetActive(false);
        engine::GameObject& sign = root.CreateChild("Sign");
        pasture.animalIcon = &sign.AddComponent<engine::SpriteRenderer>();
        pasture.animalSignAnim = &sign.AddComponent<engine::Animation>();
        // Without this the sign could play unasked, and isPlaying would not prove that an arrival
        // started it.
        pasture.animalSignAnim->playAutomatically = false;
        pasture.animalSignAnim->clips = {engine::AnimationClip{.name = "PastureBillboardBounce", .length = 0.4f}};
        for (int p = 0; p < 3; ++p) {
            engine::GameObject& point = root.CreateChild("Stand" + std::to_string(p));
            point.transform().SetLocalPosition({float(p) * 2.0f, 0.0f, -6.0f});
            pasture.pastureCustomerStandingPoint.push_back(&point.transform());
        }
        auto& points = root.CreateChild("WalkPoints").AddComponent<WalkablePointsHandler>();
        for (int p = 0; p < 16; ++p) {
            engine::GameObject& point = points.gameObject().CreateChild("Point");
            // A 4 by 4 grid 1.5 m apart, using integer division for the row: p = 6 gives x = 2 *
            // 1.5 = 3 and z = 1 * 1.5 = 1.5.
            point.transform().SetLocalPosition({float(p % 4) * 1.5f, 0.0f, float(p / 4) * 1.5f});
            points.allWalkablePoints.push_back(&point.transform());
        }
        pasture.pointsHandler = &points;
        pastures.push_back(&pasture);
        walkPoints.push_back(&points);
        list->allPastures.push_back(&pasture);
    }

    PastureHandler& Pasture(int i) { return *pastures[static_cast<std::size_t>(i)]; }

    void Run(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame. Run(0.25 - 2 * kDt) is meant to be 13 frames,
        // and plain truncation could make it 12 if the division came out just below 13.
        const int frames = int(seconds / kDt + 0.5);
        for (int f = 0; f < frames; ++f) app.Frame(kDt);
    }

    // Live animals of that kind (pasture animals and anything the spawner made).
    std::vector<Animal*> LiveAnimals(AnimalKind kind)
    {
        std::vector<Animal*> all;
        app.activeScene().FindObjectsOfType(all);
        std::vector<Animal*> ofKind;
        for (Animal* a : all)
            if (a->AnimalKind() == kind) ofKind.push_back(a);
        return ofKind;
    }
    std::size_t Queued(int i, AnimalKind kind)
    {
        // Looks up with find because operator[] would insert an empty queue for the kind, and a
        // test that expects pastureAnimals to be empty would then be disturbed by the query.
        auto& queues = Pasture(i).pastureAnimals;
        const auto it = queues.find(kind);
        return it == queues.end() ? 0u : it->second.size();
    }
};

}  // namespace pasture_test
