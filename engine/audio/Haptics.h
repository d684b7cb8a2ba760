#pragma once
// The scene's vibration requests, for the host to pass on to the device (the browser turns each
// into navigator.vibrate). Nothing vibrates here, and nothing is gated: whether the player wants
// vibration is the game's business.
//
// Like the sound records, the list holds the current frame's requests only: the first request
// of a new frame drops the previous frame's, and a frame without any reads as empty. The host
// reads it after Frame().
#include <vector>

#include "engine/scene/SceneService.h"

namespace engine {

class Scene;

class Haptics : public SceneService {
public:
    explicit Haptics(Scene& scene) : scene_(&scene) { requests_.reserve(4); }  // a frame's few buzzes

    // Asks for one vibration of that many milliseconds; nothing for 0 or less.
    void Vibrate(int milliseconds);
    // The durations asked for this frame, in the order asked.
    const std::vector<int>& VibrationsThisFrame() const;

private:
    Scene* scene_;
    std::vector<int> requests_;
    int recordFrame_ = -1;
};

}  // namespace engine
