#pragma once
// The upgrade point's mat. Standing on it onStationStayTime fires onStationAction once; the
// player has to step off and on again before it fires again. Only the "Player"-tagged collision
// shape counts.
//
// Set-up: a trigger collider on the same object; upgradeHandler; onStationAction bound to
// OnUpgradeActivate, e.g. station.onStationAction.push_back([&station] { station.OnUpgradeActivate(); }).
#include <functional>
#include <optional>
#include <vector>

#include "core/tools/Timer.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Component.h"
#include "ranch/pasture/IActionableStation.h"

class UpgradeHandler;

class UpgradeActionStation : public engine::Component,
                             public engine::ITriggerListener,
                             public IActionableStation<> {
public:
    UpgradeHandler* upgradeHandler = nullptr;
    std::vector<std::function<void()>> onStationAction;
    float onStationStayTime = 0.8f;  // seconds of standing before the page opens
    std::optional<Timer> stayTimer;  // empty while the player is outside
    bool hasDoneAction = false;      // the page has been opened during this stay

    std::vector<std::function<void()>>& EventAction() override { return onStationAction; }
    float OnStationStayTime() const override { return onStationStayTime; }

    void OnUpgradeActivate();

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
