/*
 * Resolves the channel by name at each use, so an event follows whichever manager registered last.
 */
#include "progression/audio/AudioEvent.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

std::unordered_map<std::string, engine::WeakRef<engine::AudioSource>> AudioEvent::audioSources;

engine::AudioSource* AudioEvent::source() const
{
    // Uses find because indexing would insert an empty entry for an unknown group.
    auto it = audioSources.find(groupName);
    return it == audioSources.end() ? nullptr : it->second.Get();
}

void AudioEvent::Play(engine::Component& caller, float delay)
{
    // The routine captures this asset, which must still exist when the wait ends.
    caller.StartRoutine(engine::AfterWait(engine::Wait::Seconds(delay), [this] { Play(); }));
}
