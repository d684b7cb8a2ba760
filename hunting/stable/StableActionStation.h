#pragma once
// The straw mat in front of the horse stable. Standing on it stationActivationTime swaps the
// character once: the hunter on foot is parked and the rider rides out, or the rider puts the
// horse back and the hunter takes over where it was parked. The player must step off before the
// next swap. Only the "Player"-tagged collision shape counts.
//
// Set-up: a trigger collider on the same object; horseStable; onStationAtivation bound to
// OnStableActivated, e.g. station.onStationAtivation.push_back([&station] { station.OnStableActivated(); }).
// mainHunter is found by the first swap (the hunter standing on the mat), unless set before.
#include <functional>
#include <optional>
#include <vector>

#include "core/tools/Timer.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Component.h"
#include "ranch/pasture/IActionableStation.h"

namespace engine {
class GameObject;
}
class HorseStable;

class StableActionStation : public engine::Component,
                            public engine::ITriggerListener,
                            public IActionableStation<> {
public:
    HorseStable* horseStable = nullptr;
    std::vector<std::function<void()>> onStationAtivation;
    float stationActivationTime = 1.0f;  // seconds of standing before the swap
    std::optional<Timer> stayTimer;      // empty while the player is off the mat
    bool hasDoneAction = false;          // this stay has swapped already
    bool isHorseRiderActive = false;
    engine::GameObject* mainHunter = nullptr;  // the hunter on foot

    std::vector<std::function<void()>>& EventAction() override { return onStationAtivation; }
    float OnStationStayTime() const override { return stationActivationTime; }

    // Mounts the hunter on foot, or dismounts the rider.
    void OnStableActivated();

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
