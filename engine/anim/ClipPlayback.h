#pragma once
// The play head of one clip: how far into the clip it is and which events it passes.
//
// An event fires when the head moves onto or past its time: over a move from a to b, events
// with a < t <= b fire, and on the first move after Restart also an event lying exactly at a
// (so an event at 0 fires on the first frame). A looping clip fires its events once per pass;
// an event at the very end of a pass fires before the next pass's event at 0. On a clip that
// does not loop the head runs on past the end (normalized time above 1) and fires nothing more.
#include "engine/anim/AnimationClip.h"
#include "engine/util/Delegate.h"

namespace engine {

class ClipPlayback {
public:
    // Receives each event passed; returning false stops the report (the owner switched clips).
    using EventSink = Delegate<bool(const AnimationEvent&)>;

    void Restart(double seconds = 0.0)
    {
        time_ = seconds;
        fresh_ = true;
    }
    // Moves the head without reporting anything (a clip swapped under a playing state).
    void Seek(double seconds) { time_ = seconds; }
    // Moves the head on by delta seconds (negative counts as 0) and reports the events passed
    // in time order; an empty sink reports nothing. The head is moved before the first report,
    // so a handler may restart this playback. Returns false when the sink stopped the report.
    bool Advance(const AnimationClip& clip, double delta, EventSink sink);

    double time() const { return time_; }
    bool fresh() const { return fresh_; }
    double NormalizedTime(const AnimationClip& clip) const;
    // A clip that does not loop has been played to its end.
    bool HasEnded(const AnimationClip& clip) const;

private:
    static bool ReportEvents(const AnimationClip& clip, double from, double to, bool includeFrom, EventSink sink);

    double time_ = 0.0;
    bool fresh_ = true;
};

}  // namespace engine
