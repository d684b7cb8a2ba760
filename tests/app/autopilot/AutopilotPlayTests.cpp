// The autopilot playing a fresh game by touch: the whole tutorial for one seed, a run that repeats
// byte for byte, and the touches it wrote out replayed as a plain driver script to the same end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autopilot/Autopilot.h"
#include "app/host/GameHost.h"
#include "app/ranchsim/AutopilotRun.h"
#include "app/ranchsim/ScriptRunner.h"
#include "engine/store/MemoryStore.h"

namespace {

using nlohmann::json;

std::unique_ptr<GameHost> FreshGame(std::uint64_t seed)
{
    auto host = std::make_unique<GameHost>(std::make_unique<engine::MemoryStore>(), seed, 1080, 1920);
    host->UseSeededBytes();
    return host;
}

std::vector<std::string> Names(const std::vector<AutopilotMilestone>& milestones)
{
    std::vector<std::string> names;
    for (const AutopilotMilestone& m : milestones) names.push_back(m.name);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("lasso-autopilot-" + std::to_string(::getpid()) + "-" + name)).string();
}

}  // namespace

TEST(AutopilotPlayTest, PlaysTheWholeTutorialByTouchAlone)
{
    auto host = FreshGame(7);
    Autopilot pilot(*host, {AutopilotGoal::Kind::Tutorial, 0});
    std::vector<AutopilotMilestone> seen;
    int frames = 0;
    bool otherFinger = false;
    for (; frames < 60 * 900 && !pilot.done(); ++frames) {
        pilot.BeforeFrame();
        for (const PointerEvent& e : pilot.lastTouches()) otherFinger |= e.pointerId != 0;
        host->Frame(GameHost::kFrameSeconds);
        for (AutopilotMilestone& m : pilot.TakeMilestones()) seen.push_back(m);
    }
    ASSERT_TRUE(pilot.done()) << "the tutorial is not over after 15 minutes: " << host->StateJson();
    EXPECT_FALSE(otherFinger) << "one finger plays";
    EXPECT_GT(host->input().downs, 10) << "it played by touch";

    // Every step, in the tutorial's order, each once.
    const std::vector<std::string> steps = {"UnlockPasture0", "FirstCatch", "ComeToPasture0", "Cashier", "CollectMoney",
                                            "UnlockPasture1", "SecondCatch", "ComeToPasture1", "Upgrade", "HorseRider"};
    std::vector<std::string> tutorial;
    for (const AutopilotMilestone& m : seen)
        if (m.name.rfind("tutorial:", 0) == 0) tutorial.push_back(m.name.substr(9));
    EXPECT_EQ(tutorial, steps);
    const std::vector<std::string> names = Names(seen);
    for (const char* name : {"unlock:0", "level:1", "unlock:1", "level:2", "upgrade:capacity", "stable"})
        EXPECT_TRUE(Has(names, name)) << name;
    // Milestones come oldest first, with the figures of their moment.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1].time, seen[i].time) << seen[i].name;
    EXPECT_EQ(pilot.telemetry().milestones.size(), seen.size());
    EXPECT_EQ(pilot.telemetry().reached, "tutorial:HorseRider");
    EXPECT_TRUE(pilot.TakeMilestones().empty()) << "each milestone is handed over once";

    const json state = json::parse(host->StateJson());
    EXPECT_EQ(state.at("level"), 2);
    EXPECT_TRUE(state.at("tutorial").at("key").is_null());
    EXPECT_EQ(state.at("capacity"), 11) << "the backpack upgrade the tutorial asks for";

    // The telemetry: a sample every 5 s of game time, and the chases it ran.
    const AutopilotTelemetry& telemetry = pilot.telemetry();
    ASSERT_GE(telemetry.samples.size(), 2u);
    EXPECT_EQ(telemetry.samples.front().level, 0);
    for (std::size_t i = 1; i < telemetry.samples.size(); ++i) {
        EXPECT_NEAR(telemetry.samples[i].time - telemetry.samples[i - 1].time, 5.0, 0.1);
        EXPECT_GE(telemetry.samples[i].caught, telemetry.samples[i - 1].caught);
    }
    int caughtChases = 0;
    for (const AutopilotChase& chase : telemetry.chases) {
        EXPECT_LE(chase.sighted, chase.ended);
        caughtChases += chase.caught ? 1 : 0;
    }
    EXPECT_GE(caughtChases, 6) << "three cows and three giraffes for the lessons at least";
}

// Back from the wild the horse is put back on the stable's mat and the hunter takes over there,
// mid-drag: the autopilot's thumb comes up and presses afresh, so the hunter walks home with the
// backpack and unloads (seed 1 used to stand on the mat for good after its first ride).
TEST(AutopilotPlayTest, TheHunterWalksHomeAfterTheFirstRide)
{
    auto host = FreshGame(1);
    Autopilot pilot(*host, {AutopilotGoal::Kind::Level, 3});
    std::vector<std::string> names;
    for (int frames = 0; frames < 60 * 600 && !pilot.done(); ++frames) {
        pilot.BeforeFrame();
        host->Frame(GameHost::kFrameSeconds);
        for (const AutopilotMilestone& m : pilot.TakeMilestones()) names.push_back(m.name);
    }
    ASSERT_TRUE(pilot.done()) << "level 3 not reached in 10 minutes: " << host->StateJson();
    const auto rode = std::find(names.begin(), names.end(), "stable");
    const auto third = std::find(names.begin(), names.end(), "level:3");
    ASSERT_NE(rode, names.end());
    EXPECT_LT(rode, third) << "level 3 comes from the animals brought home on horseback";
    EXPECT_FALSE(json::parse(host->StateJson()).at("player").at("riding").get<bool>());
}

TEST(AutopilotPlayTest, TheSameSeedPlaysTheSameRunByteForByte)
{
    const auto play = [](std::uint64_t seed) {
        auto host = FreshGame(seed);
        AutopilotRun::Options options;
        options.on = true;
        options.goal = {AutopilotGoal::Kind::Level, 1};
        options.most = 120.0;
        std::ostringstream out, errors;
        EXPECT_EQ(AutopilotRun::Run(*host, seed, options, out, errors), 0) << out.str() << errors.str();
        return out.str() + host->StoreJson();
    };
    const std::string first = play(11);
    EXPECT_EQ(play(11), first);
    EXPECT_NE(first.find("{\"milestone\":\"level:1\""), std::string::npos) << first;
    EXPECT_NE(first.find("{\"summary\":{\"reached\":"), std::string::npos) << first;
}

// The proof that it plays by touch alone: its touches, written as "touch" and "run" lines and
// played by the driver on a fresh game with the same seed, end in the same game.
TEST(AutopilotPlayTest, TheWrittenScriptReplaysToTheSameGame)
{
    const std::string script = TempPath("script.jsonl");
    AutopilotRun::Options options;
    options.on = true;
    options.goal = {AutopilotGoal::Kind::Level, 2};
    options.most = 600.0;
    options.emitScript = script;
    auto played = FreshGame(5);
    std::ostringstream out, errors;
    ASSERT_EQ(AutopilotRun::Run(*played, 5, options, out, errors), 0) << out.str() << errors.str();
    // One game at a time: the game's singletons and channels are shared.
    const std::string playedState = played->StateJson(), playedStore = played->StoreJson();
    const auto playedFrames = played->app().time().frameCount();
    played.reset();

    std::ifstream in(script);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(script);
    int touches = 0, runs = 0;
    std::istringstream lines(text.str());
    bool idleRunsMerged = true;
    bool lastWasRun = false;
    for (std::string line; std::getline(lines, line);) {
        const json command = json::parse(line);
        const std::string what = command.at("do");
        ASSERT_TRUE(what == "touch" || what == "run") << line;
        if (what == "touch") ++touches;
        if (what == "run") idleRunsMerged &= !lastWasRun, ++runs;
        lastWasRun = what == "run";
    }
    EXPECT_GT(touches, 20);
    EXPECT_TRUE(idleRunsMerged) << "frames without touches run as one line";

    auto replayed = FreshGame(5);
    std::ostringstream replies, rejected;
    ScriptRunner runner(*replayed, replies, rejected);
    std::istringstream again(text.str());
    runner.RunScript(again);
    EXPECT_FALSE(runner.anyRejected()) << rejected.str();
    EXPECT_EQ(replayed->app().time().frameCount(), playedFrames);
    EXPECT_EQ(replayed->StateJson(), playedState);
    EXPECT_EQ(replayed->StoreJson(), playedStore);
}
