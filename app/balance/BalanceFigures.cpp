/*
 * Turns the telemetry of several runs into balance figures: times per run, spreads across runs,
 * chase statistics by kind and by level, and a list of pacing targets marked met or not. Compute
 * first reduces each run on its own, then gathers values over the runs into spreads, and checks
 * the targets last because they read the finished figures. A negative time means that the moment
 * was not reached; such times stay out of the spreads and become null in the JSON where a run's
 * game and tutorial times are written.
 */
#include "app/balance/BalanceFigures.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using Spread = BalanceFigures::Spread;

constexpr double kMinute = 60.0;

// The share of values at or below a rank, interpolated between the two nearest sorted values.
double Quantile(const std::vector<double>& sorted, double q)
{
    // Needs at least one value, since the size minus one would wrap around on an empty list. For
    // 10, 20, 30, 40 and q = 0.25 the position is 0.75, giving 10 + 10 * 0.75 = 17.5.
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    // At the last value there is no higher neighbour, so it is paired with itself.
    const std::size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

std::string Minutes(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f min", seconds / kMinute);
    return text;
}

BalanceFigures::Run FiguresOf(const TelemetryRun& telemetry)
{
    BalanceFigures::Run run;
    run.seed = telemetry.seed;
    run.reached = telemetry.reached;
    run.endTime = telemetry.time;
    // Stays negative when the run has no exit milestone; the level times below and the game spread
    // rely on that.
    run.gameTime = telemetry.TimeOf("exit");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The latest matching time wins, whatever order the milestones come in.
    for (const TelemetryRun::Milestone& m : telemetry.milestones)
        if (m.name.rfind("tutorial:", 0) == 0) {
            run.tutorialTime = std::max(run.tutorialTime, m.time);
            ++run.tutorialSteps;
        }

    // level:<n> milestones in any order; a level never reached leaves the ones above it unknown.
    run.levelStart.push_back(0.0);
    // Level 0 starts at time 0 without a milestone. The loop stops at the first gap: with level:1,
    // level:2 and level:4 present, only the starts of levels 0, 1 and 2 are kept.
    for (int level = 1;; ++level) {
        const double at = telemetry.TimeOf("level:" + std::to_string(level));
        if (at < 0.0) break;
        run.levelStart.push_back(at);
    }
    // A level ends where the next begins, and the last one ends at the exit. Starts 0, 300, 900
    // with an exit at 2000 give 300, 600, 1100; without an exit they give 300, 600, so this list
    // can be one shorter than the starts.
    for (std::size_t level = 0; level < run.levelStart.size(); ++level) {
        const double end = level + 1 < run.levelStart.size() ? run.levelStart[level + 1] : run.gameTime;
        if (end < 0.0) break;  // the run stopped during this level
        run.levelTime.push_back(end - run.levelStart[level]);
    }
    return run;
}

// Sums up one group of chases, either of one kind or of one level. Catch time covers only the
// caught ones, chase time covers them all.
BalanceFigures::Chases ChasesOf(const std::string& label, int level,
                                const std::vector<const TelemetryRun::Chase*>& chases)
{
    BalanceFigures::Chases figures;
    figures.label = label;
    figures.level = level;
    std::vector<double> caught, all;
    for (const TelemetryRun::Chase* c : chases) {
        const double length = c->ended - c->sighted;
        all.push_back(length);
        if (c->caught) caught.push_back(length);
    }
    figures.chases = static_cast<int>(all.size());
    figures.caught = static_cast<int>(caught.size());
    // The share of chases that ended without a catch, for whatever reason: three caught out of
    // four gives 0.25. An empty group gives 0 instead of dividing by zero.
    figures.giveUpRate = all.empty() ? 0.0 : 1.0 - static_cast<double>(caught.size()) / static_cast<double>(all.size());
    figures.catchTime = Spread::Of(caught);
    figures.chaseTime = Spread::Of(all);
    return figures;
}

nlohmann::ordered_json SpreadJson(const Spread& s)
{
    return {{"count", s.count}, {"min", s.min},       {"p25", s.p25}, {"median", s.median},
            {"p75", s.p75},     {"max", s.max},       {"mean", s.mean}};
}

nlohmann::ordered_json ChasesJson(const BalanceFigures::Chases& c, bool byKind)
{
    nlohmann::ordered_json entry;
    if (byKind) {
        entry["kind"] = c.label;
        entry["firstLevel"] = c.level;
    } else {
        entry["level"] = c.level;
    }
    // The ordered JSON keeps insertion order, so the group's own keys come first and the shared
    // figures follow.
    entry.update(nlohmann::ordered_json{
            {"chases", c.chases},
            {"caught", c.caught},
            {"giveUpRate", c.giveUpRate},
            {"catchTime", SpreadJson(c.catchTime)},
            {"chaseTime", SpreadJson(c.chaseTime)}});
    return entry;
}

// The pacing the game is tuned for, checked on the medians across seeds.
std::vector<BalanceFigures::Target> CheckTargets(const BalanceFigures& f)
{
    std::vector<BalanceFigures::Target> targets;
    {
        const Spread& t = f.tutorialTime;
        // Both bounds are included: a median of 270 s shows as "4.5 min" and is met. With no
        // finished tutorial the count is 0 and the target fails.
        targets.push_back({"tutorial", "about 5 min (4 to 6)", t.count ? Minutes(t.median) : "never finished",
                           t.count > 0 && t.median >= 4.0 * kMinute && t.median <= 6.0 * kMinute});
    }
    {
        const Spread& g = f.gameTime;
        // Unlike the tutorial, this target looks at the shortest and longest game, and one run
        // without an exit is enough to fail it.
        const bool allExit = g.count == static_cast<int>(f.runs.size()) && g.count > 0;
        targets.push_back({"whole game", "30 to 60 min for every seed",
                           g.count ? Minutes(g.min) + " to " + Minutes(g.max) : "exit never reached",
                           allExit && g.min >= 30.0 * kMinute && g.max <= 60.0 * kMinute});
    }
    {
        // Level 0 is the tutorial's opening, before the first pasture: the climb starts at level 1.
        std::string got;
        // Needs levels 0, 1 and 2 at least, otherwise there is no pair from level 1 on to compare.
        bool rising = f.levelTime.size() > 2;
        for (std::size_t level = 1; level < f.levelTime.size(); ++level) {
            if (!got.empty()) got += ", ";
            got += Minutes(f.levelTime[level].median);
            // An equal median also counts as not longer. Medians of 5, 8 and 8 minutes from level
            // 1 on mark the third and fail the target.
            if (level > 1 && f.levelTime[level].median <= f.levelTime[level - 1].median) {
                rising = false;
                got += " (not longer)";
            }
        }
        targets.push_back({"each level longer than the last", "median time per level rising from level 1",
                           got.empty() ? "no level finished" : got, rising});
    }
    {
        // Harder: the give-up rate rises (or the chases stretch) from the first levels to the last.
        std::vector<const BalanceFigures::Chases*> levels;
        // Levels arrive in ascending order because Compute fills this list from a sorted map; the
        // split into early and late halves depends on it.
        for (const auto& c : f.byLevel)
            if (c.chases > 0) levels.push_back(&c);
        bool harder = false;
        std::string got = "too few chases";
        if (levels.size() >= 2) {
            // With an odd number of levels the middle one falls in the later half: five levels
            // split into two early and three late.
            const std::size_t half = levels.size() / 2;
            double earlyGiveUp = 0, lateGiveUp = 0, earlyLength = 0, lateLength = 0;
            // Each level weighs the same however many chases it had, so these are averages of
            // level figures, not of single chases.
            for (std::size_t i = 0; i < levels.size(); ++i) {
                (i < half ? earlyGiveUp : lateGiveUp) += levels[i]->giveUpRate;
                (i < half ? earlyLength : lateLength) += levels[i]->chaseTime.median;
            }
            const double nEarly = static_cast<double>(half), nLate = static_cast<double>(levels.size() - half);
            earlyGiveUp /= nEarly, lateGiveUp /= nLate, earlyLength /= nEarly, lateLength /= nLate;
            char text[160];
            std::snprintf(text, sizeof text, "give-ups %.0f%% -> %.0f%%, median chase %.1f s -> %.1f s",
                          earlyGiveUp * 100.0, lateGiveUp * 100.0, earlyLength, lateLength);
            got = text;
            // Both figures must rise strictly; more give-ups with chases of the same length do not
            // meet the target.
            harder = lateGiveUp > earlyGiveUp && lateLength > earlyLength;
        }
        targets.push_back({"chases harder with the level",
                           "later levels: more give-ups and longer chases than the first levels", got, harder});
    }
    {
        // A wall: a level where the player mostly waits with nothing to do.
        std::string got = "none";
        bool met = true;
        // Runs only over levels present in both lists, level 0 included, since idle time may be
        // known for a level that no run finished.
        for (std::size_t level = 0; level < f.idleByLevel.size() && level < f.levelTime.size(); ++level) {
            const double spent = f.levelTime[level].median;
            // Exactly half idle still passes. At a median of 700 s spent, 350 s idle is accepted
            // and 400 s is a wall.
            if (spent > 0.0 && f.idleByLevel[level].median > 0.5 * spent) {
                // While `met` is still true this is the first wall found, so the word "none" is
                // cleared; later walls are appended after a comma.
                if (met) got.clear(); else got += ", ";
                got += "level " + std::to_string(level) + " idle " + Minutes(f.idleByLevel[level].median) + " of " +
                       Minutes(spent);
                met = false;
            }
        }
        targets.push_back({"no wall", "no level spent more than half idle", got, met});
    }
    return targets;
}

}  // namespace

// Takes its values by copy, so sorting leaves the caller's list in its own order. An empty list
// returns the default Spread before Quantile or the mean can divide or index by its size.
Spread Spread::Of(std::vector<double> values)
{
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.count = static_cast<int>(values.size());
    s.min = values.front();
    s.max = values.back();
    s.p25 = Quantile(values, 0.25);
    s.median = Quantile(values, 0.5);
    s.p75 = Quantile(values, 0.75);
    double sum = 0.0;
    for (double v : values) sum += v;
    s.mean = sum / static_cast<double>(values.size());
    return s;
}

BalanceFigures BalanceFigures::Compute(const std::vector<TelemetryRun>& telemetry)
{
    BalanceFigures f;
    std::vector<double> games, tutorials;
    std::vector<std::vector<double>> levels, idle;
    // The tutorial's length is taken from the run with the most tutorial steps, so all runs must
    // be reduced before any can be judged. With 12, 12 and 7 steps, the third run loses its
    // tutorial time.
    int tutorialLength = 0;
    for (const TelemetryRun& t : telemetry) {
        f.runs.push_back(FiguresOf(t));
        tutorialLength = std::max(tutorialLength, f.runs.back().tutorialSteps);
    }
    // A run that stopped before the tutorial's last step has no tutorial time.
    for (Run& run : f.runs)
        if (run.tutorialSteps < tutorialLength) run.tutorialTime = -1.0;
    // Runs were added in telemetry order, so the same index names the same run in both lists.
    for (std::size_t i = 0; i < telemetry.size(); ++i) {
        const TelemetryRun& t = telemetry[i];
        const Run& run = f.runs[i];
        if (run.gameTime >= 0.0) games.push_back(run.gameTime);
        if (run.tutorialTime >= 0.0) tutorials.push_back(run.tutorialTime);
        // The outer list grows to the longest run seen, and a shorter run adds nothing to the
        // levels it did not finish. A level's count can therefore be lower than the number of
        // runs.
        if (levels.size() < run.levelTime.size()) levels.resize(run.levelTime.size());
        for (std::size_t level = 0; level < run.levelTime.size(); ++level) levels[level].push_back(run.levelTime[level]);
        if (idle.size() < t.idleByLevel.size()) idle.resize(t.idleByLevel.size());
        for (std::size_t level = 0; level < t.idleByLevel.size(); ++level) idle[level].push_back(t.idleByLevel[level]);
    }
    for (const auto& values : levels) f.levelTime.push_back(Spread::Of(values));
    for (const auto& values : idle) f.idleByLevel.push_back(Spread::Of(values));
    f.gameTime = Spread::Of(games);
    f.tutorialTime = Spread::Of(tutorials);

    // Kinds ordered by the lowest level they were chased at, then by name: the same for any
    // order of the files.
    std::map<std::string, int> kindLevel;
    // These groups hold pointers into the caller's telemetry, which stays unchanged for the whole
    // call; the figures built from them keep no pointers.
    std::map<std::string, std::vector<const TelemetryRun::Chase*>> kindChases;
    std::map<int, std::vector<const TelemetryRun::Chase*>> levelChases;
    for (const TelemetryRun& t : telemetry)
        for (const TelemetryRun::Chase& c : t.chases) {
            // If the kind is already known, emplace leaves its entry alone and hands it back, and
            // the lower of the two levels is kept.
            auto [it, fresh] = kindLevel.emplace(c.kind, c.level);
            if (!fresh) it->second = std::min(it->second, c.level);
            kindChases[c.kind].push_back(&c);
            levelChases[c.level].push_back(&c);
        }
    std::vector<std::pair<int, std::string>> kinds;
    for (const auto& [kind, level] : kindLevel) kinds.emplace_back(level, kind);
    // Pairs compare by level first and by name on a tie, which gives the order described above.
    std::sort(kinds.begin(), kinds.end());
    for (const auto& [level, kind] : kinds) f.byKind.push_back(ChasesOf(kind, level, kindChases[kind]));
    for (const auto& [level, chases] : levelChases) f.byLevel.push_back(ChasesOf(std::to_string(level), level, chases));

    f.targets = CheckTargets(f);
    return f;
}

nlohmann::ordered_json BalanceFigures::ToJson() const
{
    nlohmann::ordered_json root;
    // Each list is created as an array up front, so one without entries is written as [] instead
    // of being absent.
    root["targets"] = nlohmann::ordered_json::array();
    for (const Target& t : targets)
        root["targets"].push_back({{"name", t.name}, {"want", t.want}, {"got", t.got}, {"met", t.met}});
    root["runs"] = nlohmann::ordered_json::array();
    // Game and tutorial time turn from negative to null here, so a reader cannot take -1 for a
    // real time.
    for (const Run& r : runs)
        root["runs"].push_back({{"seed", r.seed},
                                {"reached", r.reached},
                                {"endTime", r.endTime},
                                {"gameTime", r.gameTime >= 0.0 ? nlohmann::ordered_json(r.gameTime) : nullptr},
                                {"tutorialTime", r.tutorialTime >= 0.0 ? nlohmann::ordered_json(r.tutorialTime) : nullptr},
                                {"tutorialSteps", r.tutorialSteps},
                                {"levelStart", r.levelStart},
                                {"levelTime", r.levelTime}});
    root["gameTime"] = SpreadJson(gameTime);
    root["tutorialTime"] = SpreadJson(tutorialTime);
    root["levelTime"] = nlohmann::ordered_json::array();
    for (std::size_t level = 0; level < levelTime.size(); ++level) {
        // The level number is the list index, put in first so that it leads the spread's keys in
        // the output.
        nlohmann::ordered_json entry = {{"level", level}};
        entry.update(SpreadJson(levelTime[level]));
        root["levelTime"].push_back(entry);
    }
    root["idleByLevel"] = nlohmann::ordered_json::array();
    for (std::size_t level = 0; level < idleByLevel.size(); ++level) {
        nlohmann::ordered_json entry = {{"level", level}};
        entry.update(SpreadJson(idleByLevel[level]));
        root["idleByLevel"].push_back(entry);
    }
    root["catchByKind"] = nlohmann::ordered_json::array();
    for (const Chases& c : byKind) root["catchByKind"].push_back(ChasesJson(c, true));
    root["catchByLevel"] = nlohmann::ordered_json::array();
    for (const Chases& c : byLevel) root["catchByLevel"].push_back(ChasesJson(c, false));
    return root;
}
