#pragma once
// One played session, kept compactly in memory: how the game started (seed, screen, the whole
// store) and, frame by frame, the time step and the inputs the host was given before it, plus
// the hashes the game's state had every kCheckpointFrames frames. A frame is 16 bytes and an
// input 20, so an hour at 60 frames a second stays within a few megabytes; text is made only
// when the session is written out (ReplayFile).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/GameHost.h"
#include "engine/store/KeyValueStore.h"

// Something the host was given between two frames, in the order it was given.
struct RecordedInput {
    enum class Kind : std::uint8_t { Pointer, Resize, Restart, Teleport, SafeArea };
    Kind kind = Kind::Pointer;
    PointerPhase phase = PointerPhase::Down;  // Pointer
    std::int32_t a = 0;  // Pointer: the pointer's id; Resize: the width; SafeArea: the left inset
    std::int32_t b = 0;  // Resize: the height; SafeArea: the top inset
    // Pointer: screen x and y; Teleport: x and z; SafeArea: the right and bottom insets, whole
    // pixels (a float holds every whole number a screen has exactly), so an input stays 20 bytes.
    float x = 0.0f;
    float y = 0.0f;

    static RecordedInput Pointer(const PointerEvent& e) { return {Kind::Pointer, e.phase, e.pointerId, 0, e.x, e.y}; }
    static RecordedInput Resize(int width, int height) { return {Kind::Resize, PointerPhase::Down, width, height, 0.0f, 0.0f}; }
    static RecordedInput Restart() { return {Kind::Restart, PointerPhase::Down, 0, 0, 0.0f, 0.0f}; }
    static RecordedInput Teleport(float x, float z) { return {Kind::Teleport, PointerPhase::Down, 0, 0, x, z}; }
    static RecordedInput SafeArea(int left, int top, int right, int bottom)
    {
        return {Kind::SafeArea, PointerPhase::Down, left, top, static_cast<float>(right), static_cast<float>(bottom)};
    }
    int right() const { return static_cast<int>(x); }   // SafeArea
    int bottom() const { return static_cast<int>(y); }  // SafeArea
    bool operator==(const RecordedInput&) const = default;
};

// The game's state after a frame, as two hashes: the scene's (state and animals) and the store's.
struct ReplayCheckpoint {
    std::uint32_t frame = 0;  // frames played since the recording started, this one included
    std::uint64_t state = 0;
    std::uint64_t store = 0;
    bool operator==(const ReplayCheckpoint&) const = default;
};

class SessionRecording {
public:
    static constexpr std::uint32_t kCheckpointFrames = 60;

    struct Frame {
        double dt = 0.0;             // exactly as the host was given it
        std::uint32_t inputsEnd = 0;  // this frame's inputs end here in inputs(); they start where the last frame's end
    };

    // How the session started.
    std::uint64_t seed = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool seededBytes = false;  // the shuffles drew from the seeded generator (GameHost::UseSeededBytes)
    std::string source;        // who recorded it: "browser", "ranchsim", ...
    std::vector<engine::StoreEntry> save;  // the store at the start, sorted by key
    // The state after the last frame and whatever was given after it, once the session has ended.
    std::optional<ReplayCheckpoint> end;

    // The 64-bit hash the checkpoints keep of a text (FNV-1a), and as 16 hex digits.
    static std::uint64_t Hash(std::string_view text);
    static std::string HashText(std::uint64_t hash);

    // Recording: inputs go in as given, each frame closes the inputs given since the last one.
    void AddInput(const RecordedInput& input) { inputs_.push_back(input); }
    void AddFrame(double dt) { frames_.push_back({dt, static_cast<std::uint32_t>(inputs_.size())}); }
    void AddCheckpoint(const ReplayCheckpoint& checkpoint) { checkpoints_.push_back(checkpoint); }

    const std::vector<Frame>& frames() const { return frames_; }
    const std::vector<RecordedInput>& inputs() const { return inputs_; }
    const std::vector<ReplayCheckpoint>& checkpoints() const { return checkpoints_; }
    std::size_t frameCount() const { return frames_.size(); }

    // Where frame i's inputs start in inputs(); frame frameCount() is what came after the last frame.
    std::uint32_t InputsBegin(std::size_t frame) const { return frame == 0 ? 0 : frames_[frame - 1].inputsEnd; }
    std::uint32_t InputsEnd(std::size_t frame) const
    {
        return frame < frames_.size() ? frames_[frame].inputsEnd : static_cast<std::uint32_t>(inputs_.size());
    }
    // Inputs given after the last frame (delivered to nothing yet, but a restart or teleport counts).
    bool HasTrailingInputs() const { return InputsBegin(frames_.size()) < inputs_.size(); }

    // The checkpoint recorded after the given frame (1-based count), or null.
    const ReplayCheckpoint* CheckpointAt(std::uint32_t frame) const;

private:
    std::vector<Frame> frames_;
    std::vector<RecordedInput> inputs_;
    std::vector<ReplayCheckpoint> checkpoints_;  // by frame, ascending
};
