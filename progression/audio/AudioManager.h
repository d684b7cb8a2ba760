#pragma once
// Makes the two shared audio channels and registers them with AudioEvent by group name. Each
// manager registers its own channels, replacing an earlier manager's: the engine keeps no
// object across scene loads, so every scene that plays sounds brings its own manager.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

class AudioManager : public engine::Component {
public:
    std::string groupNameSFX = "SFX";
    std::string groupNameMusic = "MUSIC";

    // The first live manager; null when none is alive.
    static AudioManager* instance() { return instance_.Get(); }

    // Both read and write the sound setting; writing also mutes or unmutes the scene.
    bool isMusic_on() const;
    void SetIsMusic_on(bool value);
    bool isSound_on() const;
    void SetIsSound_on(bool value);

    engine::AudioSource* sfxSource() const { return sfx_; }
    engine::AudioSource* musicSource() const { return music_; }

    void Awake() override;
    void Start() override;

private:
    static engine::WeakRef<AudioManager> instance_;
    engine::AudioSource* sfx_ = nullptr;
    engine::AudioSource* music_ = nullptr;
};
