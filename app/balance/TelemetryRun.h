#pragma once
// One autopilot run as its telemetry file tells it: milestones, the 5-second samples of level,
// cash and animals, every chase and the time spent waiting for customers by level.
#include <cstdint>
#include <string>
#include <vector>

class TelemetryRun {
public:
    struct Milestone {
        std::string name;
        double time = 0.0;
        int level = 0, cash = 0, caught = 0, sold = 0;
    };
    struct Sample {
        double time = 0.0;
        int level = 0, cash = 0, caught = 0, sold = 0;
    };
    struct Chase {
        std::string kind;
        int level = 0;
        double sighted = 0.0, ended = 0.0;
        bool caught = false;
    };

    std::string source;  // the file it was read from, for messages
    std::uint64_t seed = 0;
    std::string reached;
    double time = 0.0;
    std::vector<Milestone> milestones;
    std::vector<Sample> samples;
    std::vector<Chase> chases;
    std::vector<double> idleByLevel;

    // Reads a telemetry file's text; throws std::runtime_error naming the source and what is
    // wrong when the text is not JSON or a field is missing or of the wrong type.
    static TelemetryRun Parse(const std::string& text, const std::string& source);
    // Reads the file at path; a file that cannot be opened throws too.
    static TelemetryRun Read(const std::string& path);

    // Game time of the first milestone with that name, or a negative value when never reached.
    double TimeOf(const std::string& milestone) const;
};
