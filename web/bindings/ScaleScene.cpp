#include "web/bindings/ScaleScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/AnimalSpawner.h"
#include "animals/spawning/WildHuntData.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "content/PastureContent.h"
#include "content/RanchLayout.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kSaveKey = "#SAVE_KEY#_";
constexpr double kBusyWarmUpSeconds = 90.0;  // customers come, buy, fill the pay line and wait
constexpr double kWildWarmUpSeconds = 2.0;   // every animal has picked its first walk
constexpr float kThumbX = 585.0f, kThumbY = 600.0f;
constexpr float kThumbReach = 220.0f;  // pixels: a full push
constexpr int kFramesPerCircle = 600;  // the hunter's circle takes 10 s

std::unique_ptr<engine::MemoryStore> WildHuntStore()
{
    auto store = std::make_unique<engine::MemoryStore>();
    const std::string k = kSaveKey;
    store->SetInt(k + "Level", 1);
    store->SetInt(k + "MainTutorialStep", 10);  // the tutorial is behind the player
    store->SetInt(k + "MainTutorialIsFinished", 0);
    return store;
}

// Tops the field up to `animals` through the spawner, as its own passes do, taking the kinds of
// the richest level in turn; the spawner counts them as its own, so its next pass adds none.
void TopUpField(engine::Scene& scene, int animals)
{
    AnimalSpawner* spawner = scene.FindObjectOfType<AnimalSpawner>();
    if (!spawner || !spawner->wildHuntData || spawner->wildHuntData->LevelAnimalsData.empty()) return;
    std::vector<Animal*> present;
    scene.FindObjectsOfType<Animal>(present);
    const auto& kinds = spawner->wildHuntData->LevelAnimalsData.back().AnimalsData;
    int missing = animals - static_cast<int>(present.size());
    std::size_t fruitless = 0;  // kinds in a row that brought nobody: a whole round ends the top-up
    for (std::size_t i = 0; missing > 0 && fruitless < kinds.size(); ++i) {
        const AnimalInfo* info = kinds[i % kinds.size()].animalInfo;
        const SpawnedAnimals spawned =
            info && info->animalData
                ? spawner->SpawnAnimals({info->animalKind, 1, false, AreaMask(info->wildHuntArea),
                                         spawner->pointsHandler, info->animalData->walkRange,
                                         info->animalData->offDistanceWalkRange})
                : SpawnedAnimals{};
        if (!spawned || spawned->empty()) {
            ++fruitless;
            continue;
        }
        fruitless = 0;
        for (Animal* animal : *spawned) {
            spawner->currentAnimalsInField[info->animalKind] += 1;
            animal->SetInitialPos();
            --missing;
        }
    }
}

}  // namespace

ScaleScene::ScaleScene(std::unique_ptr<engine::MemoryStore> store)
    : host_(std::make_unique<GameHost>(std::move(store), 1, 1170, 2532))
{
    host_->UseSeededBytes();  // the shuffles too: every run of a scene is the same run
}

std::unique_ptr<engine::MemoryStore> ScaleScene::BusyRanchStore(int pastures)
{
    auto store = std::make_unique<engine::MemoryStore>();
    const std::string k = kSaveKey;
    const std::vector<PastureTuning>& tunings = DefaultPastureTunings();
    for (int i = 0; i < pastures && i < static_cast<int>(tunings.size()); ++i) {
        store->SetInt(k + tunings[i].saveKey, 1);
        store->SetInt(k + tunings[i].pastureKey + std::to_string(i), tunings[i].pastureCapacity);
    }
    store->SetInt(k + "Level", std::min(pastures + 1, static_cast<int>(tunings.size())));  // the last level at most
    store->SetInt(k + "MainTutorialStep", 10);  // the tutorial is behind the player
    store->SetInt(k + "MainTutorialIsFinished", 0);
    return store;
}

std::unique_ptr<ScaleScene> ScaleScene::WildHunt(int animals)
{
    std::unique_ptr<ScaleScene> scene(new ScaleScene(WildHuntStore()));
    GameHost& host = *scene->host_;
    host.Frame(GameHost::kFrameSeconds);  // the boot scene hands over to the ranch
    host.Frame(GameHost::kFrameSeconds);  // the spawner's first pass
    if (host.app().hasScene()) TopUpField(host.app().activeScene(), animals);
    const engine::Vector3 centre = RanchLayout::WildCentre();
    host.Teleport(centre.x, centre.z);
    host.PointerDown(0, kThumbX, kThumbY);
    scene->walking_ = true;
    for (double t = 0.0; t < kWildWarmUpSeconds; t += GameHost::kFrameSeconds) scene->Frame();
    return scene;
}

std::unique_ptr<ScaleScene> ScaleScene::BusiestRanch(int pastures)
{
    std::unique_ptr<ScaleScene> scene(new ScaleScene(BusyRanchStore(pastures)));
    scene->host_->Run(kBusyWarmUpSeconds);
    BuildRenderSnapshot(*scene->host_, scene->snapshot_);
    return scene;
}

// The thumb turns once round the joystick every kFramesPerCircle frames, trembling by a pixel.
void ScaleScene::PushThumb()
{
    const float degrees = 360.0f * static_cast<float>(thumbFrame_ % kFramesPerCircle) / static_cast<float>(kFramesPerCircle);
    const float tremble = thumbFrame_ % 2 == 0 ? 1.0f : -1.0f;
    host_->PointerMove(0, kThumbX + kThumbReach * engine::Mathf::CosDeg(degrees) + tremble,
                      kThumbY + kThumbReach * engine::Mathf::SinDeg(degrees));
    ++thumbFrame_;
}

void ScaleScene::Frame()
{
    if (walking_) PushThumb();
    host_->Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(*host_, snapshot_);
}

int ScaleScene::liveAnimals() const
{
    if (!host_->app().hasScene()) return 0;
    std::vector<Animal*> animals;
    host_->app().activeScene().FindObjectsOfType<Animal>(animals);
    return static_cast<int>(animals.size());
}
