#pragma once
// The trigger volume at a pasture's gate. While the player stands in it the station waits
// stationActivationTime, then fires onStationAction with the standing hunter every
// stationActionStayTime; stepping out forgets both waits. Only the "Player"-tagged collision
// shape counts, and it gives the hunter through its CharacterColliderHndler.
//
// Set-up: a trigger collider on the same object; pasture; the two times; onStationAction bound
// to UnLoadAnimals, e.g. station.onStationAction.push_back([&station](Hunter& h) { station.UnLoadAnimals(h); }).
#include <functional>
#include <optional>
#include <vector>

#include "core/tools/Timer.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Component.h"
#include "ranch/pasture/IActionableStation.h"

class Hunter;
class PastureHandler;

class UnloadActionsStation : public engine::Component,
                             public engine::ITriggerListener,
                             public IActionableStation<Hunter&> {
public:
    PastureHandler* pasture = nullptr;
    float stationActivationTime = 0.5f;  // seconds of standing before the first unload
    float stationActionStayTime = 0.2f;  // seconds between two unloads
    std::vector<std::function<void(Hunter&)>> onStationAction;
    std::optional<Timer> onStationActivationTimer;  // empty while the player is outside
    std::optional<Timer> onStationActionTimer;      // empty while outside and right after an unload

    std::vector<std::function<void(Hunter&)>>& EventAction() override { return onStationAction; }
    float OnStationStayTime() const override { return stationActivationTime; }

    // One unload: the hunter gives the pasture as many of its kind as there is room for.
    void UnLoadAnimals(Hunter& hunter);

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
