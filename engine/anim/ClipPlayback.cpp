/*
 * Moves a clip's playback time forward and reports the events passed on the way. Advancing never
 * wraps time_, even on loops, so passes and normalized time come from dividing it by the length;
 * fresh_ lets the first advance include an event at its exact starting time.
 */
#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A very short looping clip over a long frame would otherwise report thousands of passes.
constexpr double kMaxPassesPerAdvance = 1000.0;

bool Loops(const AnimationClip& clip) { return clip.loop && clip.length > 0.0f; }
}  // namespace

bool ClipPlayback::Advance(const AnimationClip& clip, double delta, EventSink sink)
{
    const double from = time_;
    const double to = from + std::max(delta, 0.0);
    const bool includeFrom = fresh_;
    // Both members are settled before any event fires, so a handler that restarts or seeks this
    // playback is not overwritten afterwards.
    time_ = to;
    fresh_ = false;
    if (!sink || clip.events.empty()) return true;
    return ReportEvents(clip, from, to, includeFrom, sink);
}

bool ClipPlayback::ReportEvents(const AnimationClip& clip, double from, double to, bool includeFrom, EventSink sink)
{
    // An event at 0.5 fires in the step from 0.4 to 0.5 and not again from 0.5 to 0.6.
    const auto passed = [&](double t) { return (t > from || (includeFrom && t >= from)) && t <= to; };
    const double length = clip.length;

    if (!(length > 0.0)) {  // zero length: every event sits at 0 and fires on the first frame only
        if (!includeFrom) return true;
        for (const AnimationEvent& event : clip.events)
            if (!sink(event)) return false;
        return true;
    }

    if (!Loops(clip)) {
        for (const AnimationEvent& event : clip.events) {
            const double t = std::clamp(static_cast<double>(event.time), 0.0, length);
            if (passed(t) && !sink(event)) return false;
        }
        return true;
    }

    const double lastPass = std::floor(to / length);
    // At length 0.25 a step from 0 to 500 has lastPass 2000 and starts at pass 1000; events of
    // earlier passes are dropped.
    const double firstPass = std::max(std::floor(from / length), lastPass - kMaxPassesPerAdvance);
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        for (const AnimationEvent& event : clip.events) {
            const double t = pass * length + std::clamp(static_cast<double>(event.time), 0.0, length);
            if (passed(t) && !sink(event)) return false;
        }
    }
    return true;
}

double ClipPlayback::NormalizedTime(const AnimationClip& clip) const
{
    if (clip.length > 0.0f) return time_ / clip.length;
    return fresh_ ? 0.0 : 1.0;
}

bool ClipPlayback::HasEnded(const AnimationClip& clip) const
{
    if (Loops(clip)) return false;
    // A zero-length clip has ended once its first advance is done, even when flagged to loop.
    return clip.length > 0.0f ? time_ >= clip.length : !fresh_;
}

}  // namespace engine
