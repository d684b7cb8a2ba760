#pragma once
// The game clock. All values are seconds of game time except the frame counter.
// The "real" (unscaled) time runs alongside game time; both advance by the host's frame time,
// which keeps runs reproducible for the same inputs. While the game is paused (a page that stops
// the world is open) only the real time advances: the frame time is 0 and no physics step runs.
namespace engine {

class Time {
public:
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;  // a long stall is not replayed in full

    // Game time at the start of the current frame, or the time of the physics step inside one.
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Frame time, or the fixed step length inside a physics step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : frameDeltaTime_; }
    float frameDeltaTime() const { return frameDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
    int frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : fixedDeltaTime_; }
    // The real frame time, which also runs while the game is paused.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Takes effect from the next frame on.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // Host side: start a frame of `dt` seconds (clamped to [0, kMaximumDeltaTime]).
    void BeginFrame(double dt);
    // Host side: enters the next physics step if the clock allows one; false when caught up.
    bool BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

private:
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    float frameDeltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    bool paused_ = false;
    float fixedDeltaTime_ = 0.02f;
    int frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
