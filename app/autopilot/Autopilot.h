#pragma once
// Plays the game by touch alone, the way a player would: it reads what the screen shows through
// the host's replies (state, places, animals, the HUD) and queues pointer 0's touches on the host,
// joystick drags and taps on HUD buttons. It never moves anything itself nor writes the store.
// It works frame by frame (the browser calls it once per animation frame), never blocking.
#include <memory>
#include <vector>

#include "app/autopilot/AutopilotTelemetry.h"
#include "app/host/GameHost.h"

struct AutopilotGoal {
    enum class Kind { Exit, Tutorial, Level } kind = Kind::Exit;
    int level = 0;  // for Kind::Level: stop once the level reaches this
};

class Autopilot {
public:
    explicit Autopilot(GameHost& host, AutopilotGoal goal = {});
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Looks at what the screen shows and queues this frame's touches on the host, pointer 0 only.
    // Call once before each host.Frame(dt); any dt.
    void BeforeFrame();
    bool done() const;  // the goal is reached
    // The milestones reached since the last call, oldest first.
    std::vector<AutopilotMilestone> TakeMilestones();
    const AutopilotTelemetry& telemetry() const;
    // The touches the last BeforeFrame queued, in order (for writing them out as a script).
    const std::vector<PointerEvent>& lastTouches() const;

    struct State;  // the working state, private to the implementation

private:
    GameHost& host_;
    AutopilotGoal goal_;
    std::unique_ptr<State> state_;
};
