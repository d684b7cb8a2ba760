#pragma once
// What a player sees on the screen beyond the figures of the state reply, added to it under new
// fields: the tutorial's current step and where its guide points, whether the upgrade point and
// the stable stand and what the upgrade page asks, and which ways the camera's view runs over the
// ground (so a thumb knows which world direction "up the screen" is).
#include <nlohmann/json.hpp>

namespace engine {
class Application;
}

class SightFacts {
public:
    // "tutorial": {"step":N,"key":KEY or null,"guide":[x,z] or null} (key: the step's saveKey,
    //   null once every step is done; guide: where the guide points while it shows),
    // "upgrade": {"shown":B,"capacity":PRICE or null,"speed":PRICE or null} (null: bought out),
    // "stable": {"shown":B},
    // "camera": {"forward":[x,z],"right":[x,z]} (the screen's up and right on the ground, unit length).
    // Fields whose objects the scene lacks are left out.
    static void AddTo(nlohmann::ordered_json& state, engine::Application& app);
};
