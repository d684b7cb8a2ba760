#pragma once
// What every fuzz target that plays the game checks after its input: the player, once there is
// one, stands somewhere finite (a position that is not a number prints as null in the state line).
#include <cstdlib>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"

inline void AbortUnlessPlayerIsFinite(const GameHost& host, const char* target)
{
    const auto state = nlohmann::json::parse(host.StateJson());
    const auto player = state.find("player");
    if (player == state.end()) return;
    for (const char* axis : {"x", "y", "z", "speed"}) {
        if (!player->at(axis).is_number()) {
            std::cerr << target << ": the player's " << axis << " is not finite: " << *player << "\n";
            std::abort();
        }
    }
}
