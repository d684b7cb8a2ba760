#include "content/RanchContent.h"

#include <string>
#include <vector>

#include "animals/AnimalInfo.h"
#include "content/AnimalAgentContent.h"
#include "content/AnimalBehaviourContent.h"
#include "content/HudContent.h"
#include "content/HunterContent.h"
#include "content/HuntFeedbackContent.h"
#include "content/MarketContent.h"
#include "content/PlayerControlContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchGroundContent.h"
#include "content/RanchLayout.h"
#include "content/SplashContent.h"
#include "content/ViewConeContent.h"
#include "core/events/GameEventsManager.h"
#include "core/game/GameManager.h"
#include "core/game/SceneLoader.h"
#include "engine/app/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "player/camera/CameraMovment.h"
#include "tutorial/TutorialStepStarter.h"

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

void BuildRanchScene(engine::Scene& scene, const RanchContent& content)
{
    engine::Assets& assets = scene.app().assets();
    PlayerData& playerData = *content.playerData;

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
    AddSettingsPanel(scene, hud.transform(), content.audio);
    AddAnimalCounter(scene, hud, playerData, *content.wildHunt.wildHuntData, content.animals);
    AddHuntFeedback(scene, hud, mainCamera);  // catch bars, lock and max signs
    AddHuntCapacityDisplay(scene, hud, playerData);
    AddSplashHandler(hud.rectTransform(), mainCamera);  // last: splashes fly over everything

    // The game and its tutorial
    scene.CreateObject("GameManager").AddComponent<GameManager>().playerData = content.playerData;
    AddTutorialManager(scene, content.tutorial, DefaultTutorialTuning(), nullptr);
    // Where pasture 0's pay pad will stand; until the pastures arrive, this starts the first
    // tutorial step toward it.
    engine::GameObject& pad = scene.CreateObject("Pasture0PadPlace");
    pad.transform().SetPosition(RanchLayout::Pasture0Pad());
    auto& starter = pad.AddComponent<TutorialStepStarter>();
    starter.step = content.tutorial.unlockPasture0;
    starter.target = &pad;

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
    content.animals = CreateAnimalContent(assets);
    const AnimalContent& animals = content.animals;
    AssignWildHuntAnimalInfos(content.wildHunt, [&animals](AnimalKind kind) { return animals.InfoOf(kind); });
    CreateAnimalPrefabs(assets, content.animals, CreateAnimalStateGraph(assets), *content.playerData,
                        *content.animalSplash, content.tutorial);

    // Scenes in build order: the boot scene hands over to the ranch on its first frame.
    content.bootScene = app.AddScene({"Boot", BuildBootScene});
    content.ranchScene = app.AddScene({"Ranch", [content](engine::Scene& scene) { BuildRanchScene(scene, content); }});
    return content;
}
