/*
 * Parses the autopilot's options, plays a game with it and reports the outcome. Run drives a fixed
 * loop: the pilot acts, its touches go to the script writer, the host runs one frame, and new
 * milestones are printed at once. Afterwards it prints a summary built from the pilot's telemetry
 * and the host's state, then writes the telemetry file if one was asked for. The script file is
 * opened before play, so a path that cannot be opened ends the run before its first frame.
 */
#include "app/ranchsim/AutopilotRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "engine/util/FloatText.h"

namespace {

std::string Seconds(double v) { return engine::ShortestDoubleText(v); }

// Writes the driver lines of what the autopilot gave: touches before the frame they come with,
// runs of frames without touches merged into one "run".
class ScriptWriter {
public:
    explicit ScriptWriter(std::ostream& out) : out_(out) {}
    void Frame(const std::vector<PointerEvent>& touches)
    {
        if (!touches.empty()) {
            // The frames counted so far came before this touch, so their run line has to be
            // written first. Three frames and then a press give a run of 0.05 seconds followed by
            // the touch.
            Flush();
            for (const PointerEvent& e : touches) {
                const char* phase = e.phase == PointerPhase::Down ? "down" : e.phase == PointerPhase::Move ? "move" : "up";
                out_ << "{\"do\":\"touch\",\"phase\":\"" << phase << "\",\"x\":" << engine::ShortestFloatText(e.x)
                     << ",\"y\":" << engine::ShortestFloatText(e.y) << "}\n";
            }
        }
        // The frame that carries the touches counts too: it becomes the first of the next run
        // line, which is what delivers them on playback.
        ++frames_;
    }
    void Flush()
    {
        if (frames_ > 0) out_ << "{\"do\":\"run\",\"seconds\":" << Seconds(static_cast<double>(frames_) * GameHost::kFrameSeconds) << "}\n";
        frames_ = 0;
    }

private:
    std::ostream& out_;
    long frames_ = 0;
};

}  // namespace

bool AutopilotRun::TakeArgument(const std::string& arg, const std::function<std::string()>& value, Options& options,
                                std::string& problem)
{
    if (arg == "--autopilot") {
        options.on = true;
    } else if (arg == "--until") {
        // A level is one or two digits: "level=7" and "level=42" pass, while "level=" and
        // "level=100" set the problem. The checks come before atoi because it reports no errors
        // itself.
        const std::string text = value();
        if (text == "exit") options.goal = {AutopilotGoal::Kind::Exit, 0};
        else if (text == "tutorial") options.goal = {AutopilotGoal::Kind::Tutorial, 0};
        else if (text.rfind("level=", 0) == 0 && text.size() > 6 && text.size() <= 8 &&
                 text.find_first_not_of("0123456789", 6) == std::string::npos)
            options.goal = {AutopilotGoal::Kind::Level, std::atoi(text.c_str() + 6)};
        else problem = "--until needs level=N, tutorial or exit, not '" + text + "'";
    } else if (arg == "--most") {
        const std::string text = value();
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        // Empty text needs its own test, because strtod then stops at the terminator just as it
        // does after a good number. Trailing text such as "90s" leaves end on the "s" and is
        // refused. After a refusal options.most keeps its earlier value.
        if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0.0 || seconds > 86400.0)
            problem = "--most needs seconds of game time, more than 0 and at most 86400, not '" + text + "'";
        else options.most = seconds;
    } else if (arg == "--emit-script") {
        options.emitScript = value();
    } else if (arg == "--telemetry") {
        options.telemetry = value();
    } else {
        return false;
    }
    return true;
}

std::string AutopilotRun::Help()
{
    return R"(  --autopilot    play by touch alone (joystick drags and taps on HUD buttons, pointer 0) from
                 the save given until the goal; one JSON line a milestone
                 ({"milestone":NAME,"time":S,"level":N,"cash":N,"caught":N,"sold":N}; NAME is
                 tutorial:<step>, unlock:<pasture>, level:<n>, upgrade:capacity|speed, stable or
                 exit), then {"summary":{"reached":NAME,"time":S,"level":N,"cash":N,"caught":N,
                 "sold":N,"state":{...}}}. No script is read
  --until GOAL   the autopilot's goal: level=N, tutorial or exit (default exit)
  --most S       the autopilot gives up after S seconds of game time (default 5400): exit status 6
  --emit-script FILE  write every touch the autopilot gave as driver lines ("touch" and "run"):
                 played by ranchsim --script FILE with the same seed and a fresh save, it reaches
                 the same end
  --telemetry FILE    write the autopilot's milestones, 5-second samples, chases and waiting
                 time by level as one JSON object
)";
}

int AutopilotRun::Run(GameHost& host, std::uint64_t seed, const Options& options, std::ostream& out, std::ostream& errors)
{
    std::ofstream scriptFile;
    if (options.emitScript) {
        scriptFile.open(*options.emitScript);
        if (!scriptFile) {
            errors << "ranchsim: cannot write the script " << *options.emitScript << "\n";
            return 2;
        }
    }
    // Without --emit-script the stream stays closed and Frame is not called, so the final Flush
    // finds no frames and writes nothing.
    ScriptWriter writer(scriptFile);
    Autopilot pilot(host, options.goal);
    // The limit is counted in whole frames: 5400 seconds at 1/60 s a frame are 324000. Less than
    // half a frame rounds to none, and the loop is then skipped.
    const long most = std::lround(options.most / GameHost::kFrameSeconds);
    for (long frame = 0; frame < most && !pilot.done(); ++frame) {
        pilot.BeforeFrame();
        if (options.emitScript) writer.Frame(pilot.lastTouches());
        host.Frame(GameHost::kFrameSeconds);
        for (const AutopilotMilestone& m : pilot.TakeMilestones()) out << AutopilotTelemetry::MilestoneJson(m) << '\n' << std::flush;
    }
    // The last look may have found the goal reached; its frame has run.
    writer.Flush();
    AutopilotTelemetry telemetry = pilot.telemetry();
    telemetry.seed = seed;
    // The figures at the end: level and cash as the screen shows them, the animals as counted.
    const nlohmann::json state = nlohmann::json::parse(host.StateJson());
    AutopilotMilestone last{"", telemetry.time, state.value("level", 0), state.value("cash", 0), 0, 0};
    // The loop leaves the last milestone's counts in place, and the last sample replaces them only
    // when it is later. With a milestone at 100 s and a sample at 103 s the sample's counts win;
    // at equal times the milestone's stay. With neither, both counts are 0.
    for (const AutopilotMilestone& m : telemetry.milestones) last.caught = m.caught, last.sold = m.sold;
    if (!telemetry.samples.empty() && (telemetry.milestones.empty() || telemetry.samples.back().time > telemetry.milestones.back().time))
        last.caught = telemetry.samples.back().caught, last.sold = telemetry.samples.back().sold;
    std::ostringstream summary;
    summary << "{\"summary\":{\"reached\":\"" << telemetry.reached << "\",\"time\":" << Seconds(telemetry.time)
            << ",\"level\":" << last.level << ",\"cash\":" << last.cash << ",\"caught\":" << last.caught
            << ",\"sold\":" << last.sold << ",\"state\":" << host.StateJson() << "}}";
    out << summary.str() << '\n' << std::flush;
    // A file that fails below changes this to 2, even when the goal was reached.
    int status = pilot.done() ? 0 : kGoalNotReached;
    if (options.telemetry) {
        std::ofstream file(*options.telemetry);
        // Writing to a file that did not open sets the stream's error state, so the test below
        // also covers a bad path.
        file << telemetry.ToJson() << '\n';
        if (!file) {
            errors << "ranchsim: cannot write the telemetry " << *options.telemetry << "\n";
            status = 2;
        }
    }
    if (options.emitScript && !scriptFile) {
        errors << "ranchsim: cannot write the script " << *options.emitScript << "\n";
        status = 2;
    }
    return status;
}
