#pragma once
// The player's level on screen: the HUD level counter, the level-up page and the stage of the
// page's turning model.
//
// Wiring:
//   CreateAnimalRepresenters(assets, animals);       // at load time, after the animal templates
//   AddLevelUp(scene, hud, playerData, clickSound);  // in the ranch scene, with the HUD pieces
//
// The stage stands far below the ranch, where the main camera never looks; its orthographic
// camera (not the main camera) draws into the picture "LevelUpModelView", which the page's
// model image shows.
#include <map>

#include "animals/AnimalKind.h"
#include "engine/math/Vector3.h"

namespace engine {
class Assets;
class Canvas;
class Scene;
}  // namespace engine
class AnimalRepresenter;
class AnimalRepresenterHandler;
class LevelCounter;
class LevelUpPageHandler;
class PlayerData;
class RepresenterCameraHandler;
class SimpleAudioEvent;
struct AnimalContent;

// The picture the model camera draws into and the page shows.
inline constexpr const char* kLevelUpModelView = "LevelUpModelView";

struct LevelUpStageTuning {
    engine::Vector3 stagePosition;   // the models' spot, the centre of the camera's swing
    engine::Vector3 cameraOffset;    // the camera's start, from the spot
    engine::Vector3 cameraAngles;    // and its angles there (degrees)
    float rotationTime;              // seconds of one full swing
    float rotateSpeed;               // degrees per second
};

const LevelUpStageTuning& DefaultLevelUpStageTuning();

// Makes (or reuses) "Representer_<Kind>" for every kind of animals and sets each info's
// representer: the kind's model with the animals' animator, standing in its idle clip, its
// middle on the template's origin (the camera looks at the spot).
std::map<AnimalKind, AnimalRepresenter*> CreateAnimalRepresenters(engine::Assets& assets, const AnimalContent& animals);

struct LevelUpScene {
    LevelCounter* counter = nullptr;              // "LevelCounter" on the HUD
    LevelUpPageHandler* page = nullptr;           // its page is "LevelUpPage"
    AnimalRepresenterHandler* stage = nullptr;    // "LevelUpStage"
    RepresenterCameraHandler* camera = nullptr;   // "RepresenterCamera"
};

// The level counter (top centre, under the animal counters' row), the level-up page over the
// HUD (add it after the other HUD pieces it must cover) and the model stage.
LevelUpScene AddLevelUp(engine::Scene& scene, engine::Canvas& hud, PlayerData& playerData, SimpleAudioEvent* click,
                        const LevelUpStageTuning& stage = DefaultLevelUpStageTuning());
