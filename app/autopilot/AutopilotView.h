#pragma once
// What the autopilot last saw of the game, read from the host's replies: the state (figures,
// pastures, customers, the tutorial's guide, the camera), the places, the animals and the HUD's
// buttons. Nothing here reaches into the game's objects.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class GameHost;

class AutopilotView {
public:
    struct Pasture {
        int index = 0;
        std::string kind;
        bool unlocked = false;
        bool pad = false;  // its pay pad shows
        int count = 0, capacity = 0, price = 0;
        engine::Vector3 gate, padPlace;
    };
    struct Animal {
        std::string kind;
        engine::Vector3 at;
        std::string state;
    };
    struct Button {
        std::string name;
        float x = 0.0f, y = 0.0f;  // the middle of its rectangle
    };

    double time = 0.0;
    int level = 0, cash = 0, capacity = 0;
    std::map<std::string, int> carried;
    engine::Vector3 player;
    bool hasPlayer = false, riding = false;
    float speed = 0.0f;
    std::vector<Pasture> pastures;
    std::string page;  // "" when none is open
    bool exitShown = false, exitReached = false;
    int exitPrice = 0;
    int customersPaying = 0, customersBuying = 0;  // paying: on the way to the pay line or in it
    std::vector<engine::Vector3> payLineWaiting;     // customers standing, where they stand
    int notes = 0;
    int tutorialStep = -1;
    std::string tutorialKey;              // "" once the tutorial is done
    std::optional<engine::Vector3> guide;  // where the tutorial's guide points
    bool upgradeShown = false;
    std::optional<int> capacityPrice, speedPrice;
    bool stableShown = false;
    engine::Vector3 cameraForward{-1.0f, 0.0f, 0.0f}, cameraRight{0.0f, 0.0f, 1.0f};
    // places
    engine::Vector3 cashier, collector, upgrade, stable, exitPad, wild;
    std::vector<Animal> animals;  // wild ones only
    std::vector<Button> buttons;

    void ReadState(const GameHost& host);
    void ReadPlaces(const GameHost& host);
    void ReadAnimals(const GameHost& host);
    void ReadButtons(const GameHost& host);

    int CarriedTotal() const;
    int Carried(const std::string& kind) const;
    const Button* FindButton(const std::string& name) const;
};
