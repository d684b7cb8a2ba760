#pragma once
// One sound as the host reports it to the client: a voice started or stopped this frame, or one
// still playing.
#include <cstdint>
#include <string>

namespace engine {

struct SoundRecord {
    std::uint32_t voice = 0;   // unique in the scene; a start and its stop share it
    std::uint32_t source = 0;  // the AudioSource's id
    std::string clip;          // the clip's name
    float volume = 0.0f;       // 0..1, as asked for; muted sounds keep theirs
    bool loop = false;
    bool muted = false;     // the source or the whole scene is muted: play it at zero gain
    float startTime = 0.0f;  // game time the voice started
};

}  // namespace engine
