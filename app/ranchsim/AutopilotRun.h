#pragma once
// ranchsim's autopilot: plays from the save given by touch alone until its goal, prints a line for
// each milestone and a summary, and can write every touch it gave as a plain driver script and
// its telemetry for the balance report.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/autopilot/Autopilot.h"

class GameHost;

class AutopilotRun {
public:
    static constexpr int kGoalNotReached = 6;  // exit status: --most ran out first

    struct Options {
        bool on = false;
        AutopilotGoal goal;
        double most = 5400.0;  // seconds of game time before giving up
        std::optional<std::string> emitScript, telemetry;
    };

    // Reads one of the autopilot's arguments (taking its value through `value`); false when `arg`
    // is not one of them. A bad value sets `problem`.
    static bool TakeArgument(const std::string& arg, const std::function<std::string()>& value, Options& options,
                             std::string& problem);
    // The autopilot's part of --help.
    static std::string Help();
    // Plays until the goal or --most; 0 when the goal was reached, kGoalNotReached when not, 2 when
    // a file cannot be written.
    static int Run(GameHost& host, std::uint64_t seed, const Options& options, std::ostream& out, std::ostream& errors);
};
