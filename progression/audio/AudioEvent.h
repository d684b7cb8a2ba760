#pragma once
// A sound effect as a data asset: it plays on one of the shared channels the audio manager
// registers by group name ("SFX", "MUSIC").
#include <string>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "progression/audio/PlayTypes.h"

namespace engine {
class AudioSource;
class Component;
}  // namespace engine

class AudioEvent : public engine::Asset {
public:
    PlayTypes playType = PlayTypes::OneShot;
    std::string groupName = "SFX";
    float volume = 1.0f;  // set on the channel at each play
    // The shared channels by group name; a later audio manager replaces earlier ones.
    static std::unordered_map<std::string, engine::WeakRef<engine::AudioSource>> audioSources;
    bool RandomVolume = false;                    // designer flag, not acted on
    engine::Vector2 RandomRange{0.2f, 0.7f};      // designer range, not acted on

    virtual void Play() = 0;
    virtual void Stop() = 0;

    // The live channel registered under groupName, or null (no audio manager yet, or its
    // scene has gone).
    engine::AudioSource* source() const;
    // Play() after delay seconds of game time, as a routine of caller (dropped with it).
    void Play(engine::Component& caller, float delay);
};
