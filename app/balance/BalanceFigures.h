#pragma once
// The designer's figures over several autopilot runs: how long each level and the whole game
// take, how long chases last per kind and level, and how long the player waits for customers,
// each with its spread across the seeds, and whether the pacing targets are met.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/balance/TelemetryRun.h"

class BalanceFigures {
public:
    // Five-number summary and mean of a set of values (all zero, count 0, for an empty set).
    struct Spread {
        int count = 0;
        double min = 0.0, p25 = 0.0, median = 0.0, p75 = 0.0, max = 0.0, mean = 0.0;
        static Spread Of(std::vector<double> values);  // quartiles interpolate between ranks
    };
    struct Run {
        std::uint64_t seed = 0;
        std::string reached;
        double endTime = 0.0;       // game time when the run ended
        double gameTime = -1.0;     // the world exit's time; negative when not reached
        double tutorialTime = -1.0; // the last tutorial step's time; negative when not all were done
        int tutorialSteps = 0;      // tutorial steps completed (the tutorial's length is the most any run did)
        std::vector<double> levelStart;  // game time each level was reached (level 0 at 0)
        std::vector<double> levelTime;   // time spent at each level, up to the next one or the exit
    };
    struct Chases {
        std::string label;   // the kind's name, or the level's number
        int level = 0;       // the level (for a kind: the lowest level it was chased at)
        int chases = 0;
        int caught = 0;
        double giveUpRate = 0.0;  // share of chases that ended without a catch
        Spread catchTime;         // sighting to catch, caught chases only
        Spread chaseTime;         // sighting to the end of every chase, caught or not
    };
    struct Target {
        std::string name;
        std::string want;
        std::string got;
        bool met = false;
    };

    std::vector<Run> runs;             // in the order the files were given
    std::vector<Spread> levelTime;     // by level, across the runs that finished that level
    std::vector<Spread> idleByLevel;   // seconds waiting for customers, by level
    std::vector<Chases> byKind;        // kinds in the order they are first chased (lowest level first)
    std::vector<Chases> byLevel;       // by the player's level at the sighting
    Spread gameTime;                   // runs that reached the exit
    Spread tutorialTime;
    std::vector<Target> targets;

    static BalanceFigures Compute(const std::vector<TelemetryRun>& telemetry);
    nlohmann::ordered_json ToJson() const;
};
