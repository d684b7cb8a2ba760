#include "engine/render/DebugLabels.h"

#include <utility>

#include "engine/app/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

void DebugLabels::Add(ScreenLabel label)
{
    const int frame = scene_->time().frameCount();
    if (frame != frame_) {
        labels_.clear();  // keeps the capacity: a steady overlay does not allocate the list
        frame_ = frame;
    }
    labels_.push_back(std::move(label));
}

const std::vector<ScreenLabel>& DebugLabels::labels() const
{
    static const std::vector<ScreenLabel> kNone;
    return frame_ == scene_->time().frameCount() ? labels_ : kNone;
}

}  // namespace engine
