#include "app/autopilot/AutopilotTelemetry.h"

std::string AutopilotTelemetry::ToJson() const { return "{}"; }
std::string AutopilotTelemetry::MilestoneJson(const AutopilotMilestone&) { return "{}"; }
