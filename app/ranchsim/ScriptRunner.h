#pragma once
// The headless driver's script protocol: one JSON object per line, each a command to the game
// ({"do":"run","seconds":2}). Replies go to `out`, one flushed line each; a line that cannot be run
// is rejected with one line "ranchsim: line N: <what is wrong>" on `errors` and the script goes on.
// The commands, their fields and their help text sit in one table in ScriptRunner.cpp.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class GameHost;

class ScriptRunner {
    GameHost* host_;
    std::ostream* out_;
    std::ostream* errors_;
    bool anyRejected_ = false;
    bool outputFailed_ = false;
    double gameSecondsLeft_;

public:
    // Longest stretch of game time a single "run" or "drag" line may ask for.
    static constexpr double kMostSeconds = 24.0 * 60.0 * 60.0;
    // How far from the ranch's middle a teleport may put the character, in metres along x and z,
    // and how far from the screen's corner a touch may land, in pixels: far beyond anything the
    // game shows, near enough that the physics never meets a number it cannot hold.
    static constexpr double kFarthestPlace = 10000.0;
    static constexpr double kFarthestTouch = 1000000.0;

    ScriptRunner(GameHost& host, std::ostream& out, std::ostream& errors);

    // Runs one line (lineNumber counts from 1 and names the line in messages). False when the line
    // was rejected; blank lines do nothing.
    bool RunLine(std::string_view text, std::int64_t lineNumber);
    // Runs the lines of `in` in order, each as soon as it has arrived (a pipe need not close first).
    void RunScript(std::istream& in);
    // Whether any line so far was rejected.
    bool anyRejected() const { return anyRejected_; }
    // Whether a reply could not be written (the output closed or full); said once on `errors`.
    bool outputFailed() const { return outputFailed_; }

    // For harnesses that feed arbitrary scripts: from now on "run" and "drag" lines together advance
    // at most `seconds` of game time; what a line asks beyond that is skipped (a drag still presses).
    void LimitGameTime(double seconds) { gameSecondsLeft_ = seconds; }

    // The commands part of --help, one command a line.
    static std::string CommandHelp();
};
