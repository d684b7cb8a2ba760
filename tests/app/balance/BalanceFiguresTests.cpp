// The balance report's figures from hand-made telemetry: spreads across seeds, the time spent at
// each level, chase statistics per kind and level, the pacing targets, and clear errors for
// telemetry files that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/balance/BalanceFigures.h"
#include "app/balance/TelemetryRun.h"

namespace {

using Spread = BalanceFigures::Spread;

// The level, cash, caught and sold figures stay zero, so tests built on this helper show that
// Compute takes a level's number from the name, as in "level:2", and not from the milestone's own
// level field.
TelemetryRun::Milestone At(const std::string& name, double time) { return {name, time, 0, 0, 0, 0}; }

// Both times are moments in the run, not durations: a chase sighted at 30 and ended at 34 took 4
// s.
TelemetryRun::Chase Chase(const std::string& kind, int level, double sighted, double ended, bool caught)
{
    return {kind, level, sighted, ended, caught};
}

// A run through levels 1..n reached at the given times, then the exit.
TelemetryRun PlayedRun(std::uint64_t seed, const std::vector<double>& levelTimes, double exitTime)
{
    TelemetryRun run;
    run.seed = seed;
    // Entry 0 is the moment level 1 was reached, so the names start one above the index. Level 0
    // needs no milestone, as it runs from the start of the game.
    for (std::size_t i = 0; i < levelTimes.size(); ++i) run.milestones.push_back(At("level:" + std::to_string(i + 1), levelTimes[i]));
    // A negative exit time stands for a run that stopped early: it gets no exit milestone and
    // "reached" keeps its default.
    if (exitTime >= 0.0) {
        run.milestones.push_back(At("exit", exitTime));
        run.reached = "exit";
    }
    run.time = exitTime;
    return run;
}

TEST(BalanceSpread, QuartilesInterpolateBetweenSortedValues)
{
    struct Case {
        std::vector<double> values;
        Spread want;
    };
    // The wanted figures are count, min, p25, median, p75, max and mean. A quartile sits at its
    // fraction of the way from the first to the last index: for 1, 2, 3, 4 the p25 is at 0.25 * 3
    // = 0.75, giving 1.75. With five values it falls exactly on index 1, giving 10. No values at
    // all give zeros, not an error.
    const std::vector<Case> cases = {
        {{}, {0, 0, 0, 0, 0, 0, 0}},
        {{5}, {1, 5, 5, 5, 5, 5, 5}},
        {{4, 1, 3, 2}, {4, 1, 1.75, 2.5, 3.25, 4, 2.5}},
        {{10, 0, 20, 30, 40}, {5, 0, 10, 20, 30, 40, 20}},
    };
    for (const Case& c : cases) {
        const Spread s = Spread::Of(c.values);
        EXPECT_EQ(s.count, c.want.count);
        EXPECT_DOUBLE_EQ(s.min, c.want.min);
        EXPECT_DOUBLE_EQ(s.p25, c.want.p25);
        EXPECT_DOUBLE_EQ(s.median, c.want.median);
        EXPECT_DOUBLE_EQ(s.p75, c.want.p75);
        EXPECT_DOUBLE_EQ(s.max, c.want.max);
        EXPECT_DOUBLE_EQ(s.mean, c.want.mean);
    }
}

TEST(BalanceFigures, EachLevelLastsUntilTheNextOneOrTheExit)
{
    TelemetryRun finished = PlayedRun(1, {30, 100}, 300);
    // The milestones may come in any order; the tutorial's time is its last step's.
    finished.milestones.insert(finished.milestones.begin(), At("tutorial:Last", 250));
    finished.milestones.push_back(At("tutorial:First", 5));
    // Reached at 40 and 160, its levels 0 and 1 last 40 and 120 s. Level 2 has no end and must not
    // appear in the list.
    TelemetryRun stopped = PlayedRun(2, {40, 160}, -1);  // gave up during level 2
    stopped.milestones.push_back(At("tutorial:First", 8));  // and during the tutorial

    const BalanceFigures f = BalanceFigures::Compute({finished, stopped});
    ASSERT_EQ(f.runs.size(), 2u);
    EXPECT_EQ(f.runs[0].levelTime, (std::vector<double>{30, 70, 200}));
    EXPECT_DOUBLE_EQ(f.runs[0].gameTime, 300);
    EXPECT_DOUBLE_EQ(f.runs[0].tutorialTime, 250);
    EXPECT_EQ(f.runs[1].levelTime, (std::vector<double>{40, 120}));  // level 2 never ended
    // A negative time means "never happened", so it has to be kept out of the spreads, where it
    // would pull the median down.
    EXPECT_LT(f.runs[1].gameTime, 0.0);
    EXPECT_LT(f.runs[1].tutorialTime, 0.0) << "one step of two is no finished tutorial";
    EXPECT_EQ(f.runs[1].tutorialSteps, 1);
    // Only the other run shows that the tutorial has two steps, so whether a run finished it can
    // be decided only after looking at all runs together.
    EXPECT_EQ(f.tutorialTime.count, 1);

    ASSERT_EQ(f.levelTime.size(), 3u);
    EXPECT_EQ(f.levelTime[1].count, 2);
    // Index 1 is level 1, which lasted 70 s in one run and 120 s in the other: (70 + 120) / 2 =
    // 95.
    EXPECT_DOUBLE_EQ(f.levelTime[1].median, 95);
    EXPECT_EQ(f.levelTime[2].count, 1);  // only the finished run spent a whole level 2
    EXPECT_EQ(f.gameTime.count, 1);      // the stopped run is no game time
}

TEST(BalanceFigures, ChasesCountGiveUpsAndTimeOnlyTheCatches)
{
    TelemetryRun a = PlayedRun(1, {10}, 100);
    a.chases = {Chase("Zebra", 3, 10, 20, false), Chase("Cow", 1, 0, 2, true), Chase("Zebra", 3, 30, 34, true)};
    TelemetryRun b = PlayedRun(2, {10}, 100);
    b.chases = {Chase("Cow", 1, 5, 6, true), Chase("Zebra", 4, 50, 56, true), Chase("Giraffe", 2, 7, 9, false)};

    const BalanceFigures f = BalanceFigures::Compute({a, b});
    // Kinds in the order of the lowest level they were met at, whatever order the files give.
    ASSERT_EQ(f.byKind.size(), 3u);
    EXPECT_EQ(f.byKind[0].label, "Cow");
    EXPECT_EQ(f.byKind[1].label, "Giraffe");
    EXPECT_EQ(f.byKind[2].label, "Zebra");

    // Zebra chases from both runs and from levels 3 and 4 are pooled here, one give-up among
    // three.
    const BalanceFigures::Chases& zebra = f.byKind[2];
    EXPECT_EQ(zebra.chases, 3);
    EXPECT_EQ(zebra.caught, 2);
    EXPECT_DOUBLE_EQ(zebra.giveUpRate, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(zebra.catchTime.median, 5);   // 4 and 6: the 10 s give-up is no catch
    EXPECT_DOUBLE_EQ(zebra.chaseTime.max, 10);     // but it is a chase
    EXPECT_EQ(f.byKind[1].catchTime.count, 0);     // never caught: no catch time, all given up
    EXPECT_DOUBLE_EQ(f.byKind[1].giveUpRate, 1.0);

    // Here the same chases are grouped by level, lowest first, so index 2 is level 3. It holds the
    // two zebra chases of the first run, while the one at level 4 has its own entry.
    ASSERT_EQ(f.byLevel.size(), 4u);
    EXPECT_EQ(f.byLevel[2].level, 3);
    EXPECT_EQ(f.byLevel[2].chases, 2);
}

// The result points into the given figures, so they must outlive it. An unknown name fails the
// test but still has to return something, hence the static empty target.
const BalanceFigures::Target& TargetNamed(const BalanceFigures& f, const std::string& name)
{
    for (const auto& t : f.targets)
        if (t.name == name) return t;
    static const BalanceFigures::Target none;
    ADD_FAILURE() << "no target " << name;
    return none;
}

TEST(BalanceFigures, TargetsJudgeTheMediansAcrossSeeds)
{
    // Levels 1..3 last 5, 8 and 12 minutes; the game ends at 40 minutes for both seeds.
    TelemetryRun a = PlayedRun(1, {60, 360, 840}, 2400);
    // In seconds, levels 1 to 3 last 360 - 60 = 300, 840 - 360 = 480 and 2400 - 840 = 1560, each
    // longer than the one before.
    TelemetryRun b = PlayedRun(2, {60, 360, 840}, 2400);
    a.milestones.push_back(At("tutorial:Done", 290));
    // Neither seed finishes the tutorial at 300 s, but the median of 290 and 310 does.
    b.milestones.push_back(At("tutorial:Done", 310));
    a.idleByLevel = b.idleByLevel = {0, 10, 10, 10};
    // The later animal is the harder one: the cow is caught in 1 s without a give-up, the zebra in
    // 6 s with one give-up in two chases.
    a.chases = {Chase("Cow", 1, 0, 1, true), Chase("Zebra", 3, 0, 9, false), Chase("Zebra", 3, 20, 26, true)};
    const BalanceFigures good = BalanceFigures::Compute({a, b});
    for (const auto& t : good.targets) EXPECT_TRUE(t.met) << t.name << ": " << t.got;

    // Level 3 shorter than level 2, one seed past an hour, a level spent mostly idle,
    // chases that get easier and a tutorial of ten minutes.
    TelemetryRun c = PlayedRun(3, {60, 600, 700}, 4000);
    c.milestones.push_back(At("tutorial:Done", 600));
    // Level 1 lasts 600 - 60 = 540 s here, so 400 s of idling is about three quarters of it. Level
    // 2 then lasts only 100 s.
    c.idleByLevel = {0, 400, 0, 0};
    c.chases = {Chase("Cow", 1, 0, 9, false), Chase("Zebra", 3, 0, 2, true)};
    const BalanceFigures bad = BalanceFigures::Compute({c});
    for (const auto& t : bad.targets) EXPECT_FALSE(t.met) << t.name << ": " << t.got;

    // A seed that never reaches the exit misses the whole game's target even when the others fit.
    const BalanceFigures partly = BalanceFigures::Compute({a, PlayedRun(4, {60}, -1)});
    // The finished seed's 2400 s met this target above, so a median over finished runs alone would
    // hide the seed that stopped.
    EXPECT_FALSE(TargetNamed(partly, "whole game").met);
}

TEST(BalanceFigures, JsonCarriesTheFiguresForEveryRun)
{
    TelemetryRun a = PlayedRun(7, {30}, 90);
    a.chases = {Chase("Cow", 1, 0, 2, true)};
    const auto json = BalanceFigures::Compute({a, PlayedRun(8, {40}, -1)}).ToJson();
    EXPECT_EQ(json["runs"][0]["seed"], 7);
    EXPECT_EQ(json["runs"][0]["levelTime"], (std::vector<double>{30, 60}));
    EXPECT_TRUE(json["runs"][1]["gameTime"].is_null());
    EXPECT_EQ(json["catchByKind"][0]["kind"], "Cow");
    EXPECT_EQ(json["catchByKind"][0]["catchTime"]["median"], 2.0);
    // The list starts with level 0, so here index and level agree.
    EXPECT_EQ(json["levelTime"][1]["level"], 1);
    EXPECT_EQ(json["gameTime"]["count"], 1);
}

TEST(TelemetryRunParse, ReadsTheAutopilotsFile)
{
    // The seed is the largest 64-bit unsigned value, which a signed integer or a double could not
    // hold exactly. The last argument only names the source for error messages.
    const TelemetryRun run = TelemetryRun::Parse(
        R"({"seed":18446744073709551615,"reached":"exit","time":2900.5,)"
        R"("milestones":[{"milestone":"level:1","time":3.25,"level":1,"cash":0,"caught":1,"sold":0}],)"
        R"("samples":[[0,0,40,0,0],[5,1,38,2,1]],)"
        R"("chases":[{"kind":"Cow","level":1,"sighted":12.5,"ended":15.0,"caught":true}],)"
        R"("idleByLevel":[0,12.5]})",
        "a.json");
    EXPECT_EQ(run.seed, 18446744073709551615u);
    EXPECT_EQ(run.reached, "exit");
    EXPECT_DOUBLE_EQ(run.TimeOf("level:1"), 3.25);
    // TimeOf looks at the milestones alone: "reached" says exit, but without an exit milestone the
    // time is negative.
    EXPECT_LT(run.TimeOf("exit"), 0.0);
    ASSERT_EQ(run.samples.size(), 2u);
    EXPECT_EQ(run.samples[1].cash, 38);
    ASSERT_EQ(run.chases.size(), 1u);
    EXPECT_TRUE(run.chases[0].caught);
    EXPECT_EQ(run.idleByLevel, (std::vector<double>{0, 12.5}));
}

TEST(TelemetryRunParse, ABadFileSaysWhichFileAndWhatIsWrong)
{
    // Braces and seed are left out, so a case can add a bad seed or none and keep everything else
    // valid.
    const std::string good = R"("reached":"exit","time":1,"milestones":[],"samples":[],"chases":[],"idleByLevel":[])";
    struct Case {
        std::string text;
        std::string says;
    };
    // Each text breaks one thing, and for list entries the message must give the index too. Types
    // are strict: 1 does not pass for true, nor null for a number.
    const std::vector<Case> cases = {
        {"", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"{" + good + "}", "\"seed\" is missing"},
        {R"({"seed":-1,)" + good + "}", "\"seed\" is not a whole number"},
        {R"({"seed":1,"reached":"exit","time":"late","milestones":[],"samples":[],"chases":[],"idleByLevel":[]})",
         "\"time\" is not a number"},
        {R"({"seed":1,"reached":"exit","time":1,"milestones":{},"samples":[],"chases":[],"idleByLevel":[]})",
         "\"milestones\" is not a list"},
        {R"({"seed":1,"reached":"exit","time":1,"milestones":[{"milestone":"exit","time":1}],"samples":[],"chases":[],"idleByLevel":[]})",
         "milestones[0]: \"level\" is missing"},
        {R"({"seed":1,"reached":"exit","time":1,"milestones":[],"samples":[[0,1,2]],"chases":[],"idleByLevel":[]})",
         "samples[0]: not [time, level, cash, caught, sold]"},
        {R"({"seed":1,"reached":"exit","time":1,"milestones":[],"samples":[],"chases":[{"kind":"Cow","level":1,"sighted":0,"ended":1,"caught":1}],"idleByLevel":[]})",
         "chases[0]: \"caught\" is not true or false"},
        {R"({"seed":1,"reached":"exit","time":1,"milestones":[],"samples":[],"chases":[],"idleByLevel":[null]})",
         "idleByLevel[0]: not a number"},
    };
    for (const Case& c : cases) {
        try {
            TelemetryRun::Parse(c.text, "runs/seed1.json");
            // Reached only if Parse did not throw. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so the file's name
            // must come first in the message.
            EXPECT_EQ(message.rfind("runs/seed1.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message << " (want " << c.says << ")";
        }
    }
}

TEST(TelemetryRunRead, AMissingFileOrAFolderIsAnError)
{
    // A folder is its own case because on Linux it can be opened for reading, and only the read
    // itself fails.
    for (const char* path : {"/nonexistent/seed1.json", "/tmp"}) {
        try {
            TelemetryRun::Read(path);
            ADD_FAILURE() << "read " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(std::string(path) + ": ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
