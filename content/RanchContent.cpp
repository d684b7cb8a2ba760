#include "content/RanchContent.h"

#include "content/HudContent.h"
#include "content/HuntFeedbackContent.h"
#include "content/SplashContent.h"
#include "content/PlayerControlContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchGroundContent.h"
#include "content/RanchLayout.h"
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

}  // namespace

RanchContent LoadRanchContent(engine::Application& app)
{
    RanchContent content;
    content.playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
    content.tutorial = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
    content.characters = CreateCharacterContent(app.assets());
    content.audio = CreateRanchAudio(app.assets());
    content.animalSplash = &CreateAnimalSplashData(app.assets());
    content.wildHunt = CreateWildHuntContent(app.assets());
    content.animals = CreateAnimalContent(app.assets());
    const AnimalContent& animals = content.animals;
    AssignWildHuntAnimalInfos(content.wildHunt, [&animals](AnimalKind kind) { return animals.InfoOf(kind); });

    // Build index 0: the boot scene hands over to the ranch on its first frame.
    content.bootScene = app.AddScene({"Boot", [](engine::Scene& scene) {
                                          AddEventsManager(scene);
                                          scene.CreateObject("SceneLoader").AddComponent<SceneLoader>().sceneIndex = 1;
                                      }});

    // Build index 1: the ranch.
    content.ranchScene = app.AddScene({"Ranch", [content](engine::Scene& scene) {
                                           AddEventsManager(scene);
                                           AddAudioManager(scene, content.audio);
                                           AddRanchGround(scene);
                                           AddWildHuntGround(scene, content.wildHunt);  // also the navigation mesh
                                           CameraMovment& rig = AddCameraRig(scene);
                                           AddOutOfMapVolume(scene);
                                           engine::Canvas& hud = AddHudCanvas(scene);
                                           AddJoystick(scene, hud);  // first on the HUD: the touch area
                                           AddSettingsPanel(scene, hud.transform(), content.audio);
                                           AddAnimalCounter(scene, hud, *content.playerData,
                                                            *content.wildHunt.wildHuntData, content.animals);
                                           engine::Camera& mainCamera = *rig.cameraLocal->GetComponent<engine::Camera>();
                                           AddHuntFeedback(scene, hud, mainCamera);  // catch bars, lock and max signs
                                           // last on the HUD: splashes fly over everything
                                           AddSplashHandler(hud.rectTransform(), mainCamera);
                                           scene.CreateObject("GameManager").AddComponent<GameManager>().playerData =
                                               content.playerData;
                                           AddTutorialManager(scene, content.tutorial, DefaultTutorialTuning(), nullptr);
                                           // Where pasture 0's pay pad will stand; until the pastures arrive, this
                                           // starts the first tutorial step toward it.
                                           engine::GameObject& pad = scene.CreateObject("Pasture0PadPlace");
                                           pad.transform().SetPosition(RanchLayout::Pasture0Pad());
                                           auto& starter = pad.AddComponent<TutorialStepStarter>();
                                           starter.step = content.tutorial.unlockPasture0;
                                           starter.target = &pad;
                                           AddHunterCharacter(scene, content.characters, *content.playerData);
                                           AddHorseRiderCharacter(scene, content.characters, *content.playerData,
                                                                  content.tutorial.horseRider);
                                       }});
    return content;
}
