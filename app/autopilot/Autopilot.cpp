#include "app/autopilot/Autopilot.h"

struct Autopilot::State {
    AutopilotTelemetry telemetry;
    std::vector<AutopilotMilestone> fresh;
    std::vector<PointerEvent> touches;
};

Autopilot::Autopilot(GameHost& host, AutopilotGoal goal) : host_(host), goal_(goal), state_(std::make_unique<State>()) {}
Autopilot::~Autopilot() = default;

void Autopilot::BeforeFrame() { state_->touches.clear(); }
bool Autopilot::done() const { return false; }
std::vector<AutopilotMilestone> Autopilot::TakeMilestones() {
    std::vector<AutopilotMilestone> out;
    out.swap(state_->fresh);
    return out;
}
const AutopilotTelemetry& Autopilot::telemetry() const { return state_->telemetry; }
const std::vector<PointerEvent>& Autopilot::lastTouches() const { return state_->touches; }
