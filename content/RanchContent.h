#pragma once
// Everything the designers set up: data assets, templates and the scenes in build order.
#include "content/AnimalContent.h"
#include "content/AudioContent.h"
#include "content/CharacterContent.h"
#include "content/CustomerContent.h"
#include "content/MoneyContent.h"
#include "content/PastureContent.h"
#include "content/TutorialContent.h"
#include "content/WildHuntContent.h"

namespace engine {
class Application;
class Scene;
}
class PlayerData;
class SplashData;

struct RanchContent {
    PlayerData* playerData = nullptr;
    TutorialSteps tutorial;
    CharacterContent characters;
    RanchAudio audio;
    WildHuntContent wildHunt;
    AnimalContent animals;
    PastureContent pastures;   // the eight pastures' data and orders
    CustomerContent customers;  // every pasture's customer template
    MoneyContent money;
    SplashData* animalSplash = nullptr;
    int bootScene = -1;
    int ranchScene = -1;
};

// Registers the ranch's assets and scenes with the application (does not load a scene).
RanchContent LoadRanchContent(engine::Application& app);
