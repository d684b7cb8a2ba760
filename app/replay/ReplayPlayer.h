#pragma once
// Plays a recorded session again: a game over a fresh in-memory store filled with the recorded
// save, with the recorded seed and screen, given the recorded inputs before each frame and each
// frame's dt exactly as recorded. After every frame that has a checkpoint (and at the end) it
// compares the hashes the game reaches with those recorded.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/host/GameHost.h"
#include "app/replay/SessionRecording.h"

class ReplayPlayer {
public:
    struct Check {
        bool end = false;            // the end of the session rather than a checkpoint
        ReplayCheckpoint recorded;
        ReplayCheckpoint reached;
        bool matches() const { return recorded == reached; }
    };

    explicit ReplayPlayer(SessionRecording replay);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Plays the next frame and returns the checks due after it: a checkpoint's, and after the last
    // frame (once what was given after it has been given too) the end's. Nothing once finished.
    std::vector<Check> Step();
    bool finished() const { return finished_; }
    // Frames played so far.
    std::size_t frame() const { return next_; }
    const SessionRecording& replay() const { return replay_; }
    GameHost& host() { return *host_; }
    const GameHost& host() const { return *host_; }

private:
    void Give(std::uint32_t begin, std::uint32_t end);

    SessionRecording replay_;
    std::unique_ptr<GameHost> host_;
    std::size_t next_ = 0;
    bool finished_ = false;
};
