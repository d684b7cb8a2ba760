#include "content/RanchContent.h"

#include "content/PlayerDataContent.h"
#include "content/RanchGroundContent.h"
#include "core/events/GameEventsManager.h"
#include "core/game/GameManager.h"
#include "core/game/SceneLoader.h"
#include "engine/app/Application.h"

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

    // Build index 0: the boot scene hands over to the ranch on its first frame.
    content.bootScene = app.AddScene({"Boot", [](engine::Scene& scene) {
                                          AddEventsManager(scene);
                                          scene.CreateObject("SceneLoader").AddComponent<SceneLoader>().sceneIndex = 1;
                                      }});
    PlayerData* playerData = content.playerData;
    content.ranchScene = app.AddScene({"Ranch", [playerData](engine::Scene& scene) {
                                           AddEventsManager(scene);
                                           AddRanchGround(scene);
                                           scene.CreateObject("GameManager").AddComponent<GameManager>().playerData =
                                               playerData;
                                       }});
    return content;
}
