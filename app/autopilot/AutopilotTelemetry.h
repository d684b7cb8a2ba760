#pragma once
// What an autopilot run leaves behind for the balance report: the milestones it reached, the
// player's level, cash and animals every 5 s of game time, every chase and the time it spent
// waiting for customers with nothing else to do.
#include <cstdint>
#include <string>
#include <vector>

struct AutopilotMilestone {
    std::string name;
    double time;
    int level, cash, caught, sold;
};

// The player's figures every 5 s of game time.
struct AutopilotSample {
    double time;
    int level, cash, caught, sold;
};

// One animal chased: from the moment it was chosen as the target to its catch or the give-up.
struct AutopilotChase {
    std::string kind;
    int level;
    double sighted, ended;
    bool caught;
};

struct AutopilotTelemetry {
    std::uint64_t seed = 0;
    std::vector<AutopilotMilestone> milestones;
    std::vector<AutopilotSample> samples;
    std::vector<AutopilotChase> chases;   // one per animal chased: chosen as target -> caught or given up
    std::vector<double> idleByLevel;      // seconds waiting for customers with nothing else to do, by level
    std::string reached;                  // the last milestone's name
    double time = 0.0;                    // game time at the end

    // {"seed":N,"reached":NAME,"time":S,"milestones":[...],"samples":[[t,level,cash,caught,sold],...],
    //  "chases":[...],"idleByLevel":[...]}; floats in their shortest text that reads back the same.
    std::string ToJson() const;
    // {"milestone":NAME,"time":S,"level":N,"cash":N,"caught":N,"sold":N}
    static std::string MilestoneJson(const AutopilotMilestone&);
};
