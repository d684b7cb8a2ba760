#pragma once
// The sounds and vibrations of frames that ran without a render snapshot between them (the
// page's fast play, a replay stepping several frames per picture). The scene reports only the
// current frame's, so each such frame's are kept here before the next frame runs, and the next
// snapshot reports them ahead of its own: no catch goes unheard, no buzz is dropped.
#include <vector>

#include "app/host/RenderSnapshot.h"
#include "engine/audio/SoundRecord.h"

class GameHost;

class SkippedFrameEvents {
public:
    // Call before each frame: keeps the last frame's records when no snapshot has taken them.
    void BeforeFrame(GameHost& host);
    // Call right after the snapshot is built: puts the kept records before its own.
    void AddTo(RenderSnapshot& snapshot);

private:
    bool snapshotted_ = true;  // nothing ran yet
    std::vector<engine::SoundRecord> started_;
    std::vector<engine::SoundRecord> stopped_;
    std::vector<int> vibrations_;
};
