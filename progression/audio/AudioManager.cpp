/*
 * Creates both channels on its own object in Awake and enters them in AudioEvent's table, where
 * events look them up by group name. The music and sound switches share one stored setting, so
 * changing either changes both.
 */
#include "progression/audio/AudioManager.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "progression/audio/AudioEvent.h"
#include "progression/settings/Setting.h"

engine::WeakRef<AudioManager> AudioManager::instance_;

namespace {

engine::AudioSource& AddChannel(engine::GameObject& object, const std::string& groupName)
{
    auto& channel = object.AddComponent<engine::AudioSource>();
    // A channel stays silent until an event plays on it.
    channel.playOnAwake = false;
    // Overwrites an existing entry, so events move to the newest manager's channel.
    AudioEvent::audioSources[groupName] = &channel;
    return channel;
}

}  // namespace

bool AudioManager::isMusic_on() const { return Setting::IsSoundValid(app().store()); }

void AudioManager::SetIsMusic_on(bool value) { SetIsSound_on(value); }

bool AudioManager::isSound_on() const { return Setting::IsSoundValid(app().store()); }

void AudioManager::SetIsSound_on(bool value)
{
    Setting::SetIsSoundValid(app().store(), value);
    Setting::ApplySound(scene());
}

void AudioManager::Awake()
{
    // The first live manager stays the instance even though a later one takes over the channels.
    if (!instance_) instance_.Reset(this);
    sfx_ = &AddChannel(gameObject(), groupNameSFX);
    music_ = &AddChannel(gameObject(), groupNameMusic);
    // Comes after both channels are added, so the stored setting is applied with them in the
    // scene.
    Setting::ApplySound(scene());
}

void AudioManager::Start()
{
    // Stores the default on a fresh install (and rewrites a stray number as 0).
    SetIsMusic_on(isMusic_on());
    SetIsSound_on(isSound_on());
}
