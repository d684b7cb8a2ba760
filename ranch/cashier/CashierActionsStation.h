#pragma once
// The mat in front of the cashier. Once the player has stood on it stationActivationTime, it
// fires onStationAction on every physics step of the stay, so payments that arrive meanwhile
// are booked on the next step; stepping off forgets the wait and tells the cashier the player
// has gone. Only the "Player"-tagged collision shape counts.
//
// Set-up: a trigger collider on the same object; cashStackHandler; onStationAction bound to
// StackTheCash, e.g. station.onStationAction.push_back([&station] { station.StackTheCash(); }).
#include <functional>
#include <optional>
#include <vector>

#include "core/tools/Timer.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Component.h"
#include "ranch/pasture/IActionableStation.h"

class CashStackHandler;

class CashierActionsStation : public engine::Component,
                              public engine::ITriggerListener,
                              public IActionableStation<> {
public:
    CashStackHandler* cashStackHandler = nullptr;
    float stationActivationTime = 0.3f;  // seconds of standing before the cashier takes payments
    std::vector<std::function<void()>> onStationAction;
    std::optional<Timer> onStationActivationTimer;  // empty while the player is outside

    std::vector<std::function<void()>>& EventAction() override { return onStationAction; }
    float OnStationStayTime() const override { return stationActivationTime; }

    // The player is at the cashier: every waiting payment is booked.
    void StackTheCash();

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
