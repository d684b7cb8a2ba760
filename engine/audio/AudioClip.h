#pragma once
// A sound the client knows by name; here only its length matters (playback runs in game time).
#include <string>
#include <utility>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    float length = 0.0f;  // seconds

    AudioClip() = default;
    explicit AudioClip(float lengthSeconds) : length(lengthSeconds) {}
    AudioClip(std::string name, float lengthSeconds) : Asset(std::move(name)), length(lengthSeconds) {}
};

}  // namespace engine
