#include "content/RanchContent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "animals/AnimalInfo.h"
#include "animals/counter/AnimalCounterIcon.h"
#include "animals/splash/SplashObject.h"
#include "content/AmbientContent.h"
#include "content/AnimalAgentContent.h"
#include "content/AnimalBehaviourContent.h"
#include "content/HudContent.h"
#include "content/HunterContent.h"
#include "content/HuntFeedbackContent.h"
#include "content/LevelUpContent.h"
#include "content/MarketContent.h"
#include "content/PlayerControlContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchGroundContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "content/SaveBoundsContent.h"
#include "content/SplashContent.h"
#include "content/StableContent.h"
#include "content/UnlockContent.h"
#include "content/UpgradeContent.h"
#include "progression/settings/Setting.h"
#include "content/ViewConeContent.h"
#include "core/events/GameEventsManager.h"
#include "core/game/GameManager.h"
#include "core/game/SceneLoader.h"
#include "core/pool/PoolWarmUp.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "hunting/feedback/AnimalLock.h"
#include "hunting/feedback/AnimalsHP.h"
#include "hunting/feedback/CharacterMaxSign.h"
#include "player/camera/CameraMovment.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/money/Money.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/money/MoneyCounter.h"
#include "ranch/money/MoneyStackData.h"
#include "ranch/pasture/CustomerHandler.h"
#include "ranch/pasture/PastureData.h"
#include "ranch/pasture/PastureHandler.h"
#include "ranch/pasture/PasturesHandler.h"
#include "ranch/pasture/UnloadActionsStation.h"

namespace {

// Every scene starts with the channel holder; it comes alive before anything else.
void AddEventsManager(engine::Scene& scene)
{
    scene.CreateObject("GameEventsManager").AddComponent<GameEventsManager>().AssignChannels(scene.app().assets());
}

void BuildBootScene(engine::Scene& scene)
{
    AddEventsManager(scene);
    scene.CreateObject("SceneLoader").AddComponent<SceneLoader>().sceneIndex = 1;  // the ranch
}

// Pasture i's sign shows the kind that becomes huntable i-th.
std::vector<std::string> PastureIconSprites(const AnimalContent& animals)
{
    std::vector<std::string> sprites;
    for (const AnimalKindTuning& kind : AnimalKindTunings()) {
        const AnimalInfo* info = animals.InfoOf(kind.kind);
        sprites.push_back(info ? info->animalFullIcon : std::string());
    }
    return sprites;
}

// The cashier's corner at its place in the aisle, the notes' grid centred over the collector.
CashierPlacement MarketCashierPlacement(const MoneyContent& money)
{
    using namespace RanchLayout;
    const engine::Vector3 note = money.banknote->myRenderer->modelBounds.size();
    const MoneyStackData& data = *money.stackData;
    const float columns = std::max(data.stackingGridSize.x, 1.0f), rows = std::max(data.stackingGridSize.y, 1.0f);
    const engine::Vector3 gridCentre = CashGridCentre();
    const engine::Vector3 corner = gridCentre + engine::Vector3((columns - 1.0f) * (note.x + data.gap.x) * -0.5f, 0.0f,
                                                                (rows - 1.0f) * (note.z + data.gap.z) * 0.5f);
    return {.cashierPosition = CashierPosition(),
            .cashierYaw = kCashierYaw,
            .stationPosition = CashierStation(),
            .stationSize = {kCashierStationSize, kCashierStationSize},
            .gridCorner = corner,
            .collectorCenter = gridCentre,
            .collectorSize = CashGridSize()};
}

void AddMarketTrade(engine::Scene& scene, const MarketScene& market, const RanchContent& content,
                    engine::Transform* moneySplashTarget)
{
    PlayerData& playerData = *content.playerData;
    auto& list = scene.CreateObject("Pastures").AddComponent<PasturesHandler>();
    for (std::size_t i = 0; i < market.pastures.size() && i < content.pastures.datas.size(); ++i) {
        const MarketPasture& place = market.pastures[i];
        auto& pasture = place.root->AddComponent<PastureHandler>();
        ApplyPastureContent(pasture, content.pastures, static_cast<int>(i), playerData, content.audio, content.tutorial);
        pasture.pastureCustomerStandingPoint = place.standingPoints;
        pasture.pointsHandler = place.pointsHandler;
        pasture.pastureParent = place.look;
        pasture.unlockerObject = place.pad;
        pasture.myAnimation = place.unlockAnimation;
        pasture.animalIcon = place.icon;
        pasture.animalSignAnim = place.signAnimation;
        ApplyUnloadStationContent(place.unloadStation->AddComponent<UnloadActionsStation>(), pasture, content.pastures,
                                  static_cast<int>(i));
        list.allPastures.push_back(&pasture);
    }

    auto& customers = scene.CreateObject("CustomerHandler").AddComponent<CustomerHandler>();
    customers.playerData = &playerData;
    customers.exitPoint = market.customerExit;
    customers.spawnningPoints = market.customerSpawnPoints;
    customers.pasturesHandler = &list;

    CashierArea cashier = AddCashierArea(scene, *market.root, MarketCashierPlacement(content.money), playerData,
                                         content.money, content.tutorial, moneySplashTarget);
    if (market.pastures.size() > 1) cashier.collector->pasture1Transform = &market.pastures[1].root->transform();
    // The booth stops the hunter like a fence does.
    engine::GameObject& booth = scene.CreateObject("CashierBoothShape", market.root);
    booth.SetLayer(RanchLayers::Obstacle);
    booth.transform().SetPosition(RanchLayout::CashierPosition());
    auto& shape = booth.AddComponent<engine::BoxCollider>();
    const engine::Vector2 footprint = RanchLayout::CashierBoothSize();
    shape.size = {footprint.x, 1.1f, footprint.y};
    shape.center = {0.0f, 0.55f, 0.0f};
    shape.isStatic = true;
}

void BuildRanchScene(engine::Scene& scene, const RanchContent& content)
{
    engine::Assets& assets = scene.app().assets();
    PlayerData& playerData = *content.playerData;

    // A damaged or edited save: every saved number comes back within what the game can reach
    // before anything below reads one.
    ClampSavedValues(scene.app(), content);

    // The world
    AddEventsManager(scene);
    AddAudioManager(scene, content.audio);
    AddRanchGround(scene);
    WalkablePointsHandler& wildPoints = AddWildHuntGround(scene, content.wildHunt);  // also the navigation mesh
    MarketScene market = AddMarket(scene, PastureIconSprites(content.animals));
    CameraMovment& rig = AddCameraRig(scene);
    engine::Camera& mainCamera = *rig.cameraLocal->GetComponent<engine::Camera>();
    AddOutOfMapVolume(scene);

    // The HUD, in draw order
    engine::Canvas& hud = AddHudCanvas(scene);
    AddJoystick(scene, hud);  // first: the full-screen touch area under every button
    Setting& settings = AddSettingsPanel(scene, hud.transform(), content.audio);
    AddAmbientEffects(scene, &settings);  // the waterfall, and the frame-time overlay the settings show
    AddAnimalCounter(scene, hud, playerData, *content.wildHunt.wildHuntData, content.animals);
    AddHuntFeedback(scene, hud, mainCamera);  // catch bars, lock and max signs
    AddHuntCapacityDisplay(scene, hud, playerData);
    MoneyCounter& moneyCounter = AddMoneyCounter(scene, hud, playerData);
    AddCollectedAnimHandler(scene, hud, mainCamera);  // after the counters: the "+ N$" labels float over them
    AddUpgradePoint(scene, hud, playerData, content.tutorial.upgrade, content.audio.clickSFX);  // its mat and page
    AddLevelUp(scene, hud, playerData, content.audio.clickSFX);  // the level counter, the level-up page, its stage
    AddSplashHandler(hud.rectTransform(), mainCamera);  // last: splashes fly over everything
    // The HUD's pools at their full size from the first frame rather than at the first catch.
    scene.CreateObject("PoolWarmUp").AddComponent<PoolWarmUp>().templates = {
        content.animals.counterIcon, &CreateSplashObjectPrefab(assets), &CreateAnimalsHPPrefab(assets),
        &CreateAnimalLockPrefab(assets), &CreateCharacterMaxSignPrefab(assets)};

    // The game and its tutorial
    scene.CreateObject("GameManager").AddComponent<GameManager>().playerData = content.playerData;
    AddTutorialManager(scene, content.tutorial, DefaultTutorialTuning(), nullptr);

    // The trade: the pastures with their gates' stations, the list that opens their pads and
    // starts their customers, and the cashier with its pay line, cash grid and collector.
    AddMarketTrade(scene, market, content, &MoneySplashTarget(moneyCounter));
    // The pay pads on the pastures' gates with their price signs, the world exit and its end page.
    AddUnlocks(scene, market, hud, mainCamera, playerData, content.money, content.audio.clickSFX);
    // Pages draw over everything else of the HUD: the settings (built first, for the frame-time
    // overlay) over the signs, counters and splashes, then the pages that hold the input and
    // cover the gear, in the order they were built.
    settings.transform().SetAsLastSibling();
    for (const char* page : {"UpgradePage", "LevelUpPageHandler", "WorldExitPageHandler"})
        if (engine::Transform* t = hud.transform().Find(page)) t->SetAsLastSibling();

    // The two characters, each with its view cone and hunter; the rider also throws the lasso,
    // which pulls a caught animal in before it flies into the backpack. Horse and rider are one
    // model, so the rider's animator is the horse's too.
    engine::GameObject& hunter = AddHunterCharacter(scene, content.characters, playerData);
    engine::GameObject& rider =
        AddHorseRiderCharacter(scene, content.characters, playerData, content.tutorial.horseRider);
    FieldOfView& hunterCone = AddViewCone(hunter, assets, HunterViewConeValues());
    FieldOfView& riderCone = AddViewCone(rider, assets, RiderViewConeValues());
    engine::Animator& riderAnimator = CharacterAnimator(rider);
    HuntRopeHandler& riderRope = AddHuntRope(rider, riderAnimator, &riderAnimator, assets);
    AddHunterToCharacter(hunter, playerData,
                         {.wildHuntData = content.wildHunt.wildHuntData, .fieldOfView = &hunterCone,
                          .throwInPastureSFX = content.audio.throwInPastureSFX});
    AddHunterToCharacter(rider, playerData,
                         {.wildHuntData = content.wildHunt.wildHuntData, .fieldOfView = &riderCone,
                          .throwInPastureSFX = content.audio.throwInPastureSFX, .huntRope = &riderRope,
                          .isRiding = true, .characterHeight = 2.4f});
    AddHorseStable(scene, playerData, rider, content.tutorial.horseRider);  // the rider starts on its mat

    // The wild animals, after the characters: the first spawn pass finds the hunter.
    AddAnimalSpawner(scene, content.wildHunt, wildPoints, playerData, content.animals, content.tutorial);
}

}  // namespace

RanchContent LoadRanchContent(engine::Application& app)
{
    engine::Assets& assets = app.assets();
    RanchContent content;
    content.playerData = &CreatePlayerData(assets, DefaultPlayerDataTuning());
    content.tutorial = CreateTutorialSteps(assets, DefaultTutorialTuning());
    content.characters = CreateCharacterContent(assets);
    content.audio = CreateRanchAudio(assets);
    content.animalSplash = &CreateAnimalSplashData(assets);
    content.wildHunt = CreateWildHuntContent(assets);
    AddMarketNavRegions(content.wildHunt.navMesh);  // pastures, fences and the cashier over the market floor
    AddStableNavRegion(content.wildHunt.navMesh);
    content.animals = CreateAnimalContent(assets);
    content.pastures = CreatePastureContent(assets, content.animals);
    content.customers = CreateCustomerContent(assets);
    for (PastureData* pasture : content.pastures.datas) pasture->customerPrefab = content.customers.customerPrefab;
    content.money = CreateMoneyContent(assets);
    const AnimalContent& animals = content.animals;
    AssignWildHuntAnimalInfos(content.wildHunt, [&animals](AnimalKind kind) { return animals.InfoOf(kind); });
    CreateAnimalPrefabs(assets, content.animals, CreateAnimalStateGraph(assets), *content.playerData,
                        *content.animalSplash, content.tutorial);
    CreateAnimalRepresenters(assets, content.animals);  // the level-up page's models

    // Scenes in build order: the boot scene hands over to the ranch on its first frame.
    content.bootScene = app.AddScene({"Boot", BuildBootScene});
    content.ranchScene = app.AddScene({"Ranch", [content](engine::Scene& scene) { BuildRanchScene(scene, content); }});
    return content;
}
