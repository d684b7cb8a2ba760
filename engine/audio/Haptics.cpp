/*
 * Collects a frame's vibration requests, emptying the list only when a later frame brings its
 * first one.
 */
#include "engine/audio/Haptics.h"

#include "engine/app/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

void Haptics::Vibrate(int milliseconds)
{
    if (milliseconds <= 0) return;
    const int frame = scene_->time().frameCount();
    if (frame != recordFrame_) {
        requests_.clear();
        recordFrame_ = frame;
    }
    requests_.push_back(milliseconds);
}

const std::vector<int>& Haptics::VibrationsThisFrame() const
{
    static const std::vector<int> kNone;
    // Requests from an earlier frame may still be stored; the stamp hides them.
    return recordFrame_ == scene_->time().frameCount() ? requests_ : kNone;
}

}  // namespace engine
