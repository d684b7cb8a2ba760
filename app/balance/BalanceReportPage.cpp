/*
 * Builds the whole report as one HTML string, with charts as inline SVG between tables. The raw
 * telemetry feeds the cash and level curves, the list of seeds and the run count, while the
 * computed figures feed everything else. Each chart helper first scans its data for the largest
 * values, because SvgChart fixes its scale on construction, then adds its marks and returns the
 * finished SVG for Html to wrap in a section. Times arrive in seconds and become minutes only when
 * shown; catch times stay in seconds. A seed's colour comes from its position in the list, so
 * telemetry and figures must hold the runs in the same order for the colours to agree between
 * charts.
 */
#include "app/balance/BalanceReportPage.h"

#include <algorithm>
#include <cstdio>

#include "app/balance/SvgChart.h"

namespace {

using Spread = BalanceFigures::Spread;

// Converts seconds to minutes, so 90 becomes 1.5; it takes one argument and is not a minimum.
double Min(double seconds) { return seconds / 60.0; }

// Rounds to a fixed number of decimals: 12.34 gives "12.3" by default and "12" with digits 0.
// snprintf cuts text that would overrun the buffer.
std::string Fixed(double v, int digits = 1)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string SeedName(std::uint64_t seed) { return "seed " + std::to_string(seed); }

// One line per run over its samples, coloured by the run's position.
std::string CashChart(const std::vector<TelemetryRun>& runs)
{
    // Without samples both maxima stay 0, and SvgChart then uses 1 for each axis.
    double xMax = 0, yMax = 0;
    for (const TelemetryRun& r : runs)
        for (const auto& s : r.samples) xMax = std::max(xMax, Min(s.time)), yMax = std::max(yMax, double(s.cash));
    SvgChart chart("Cash over game time", "game time (min)", "cash ($)", xMax, yMax);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::vector<std::pair<double, double>> points;
        for (const auto& s : runs[i].samples) points.emplace_back(Min(s.time), s.cash);
        // The false joins the samples with straight slopes. A run without samples draws no line
        // but still gets its legend entry below.
        chart.Line(points, SvgChart::Color(i), false);
        chart.Legend(SeedName(runs[i].seed), SvgChart::Color(i));
    }
    return chart.Svg();
}

// Same course as CashChart, but drawn in steps, since a level holds until the next one is reached
// and a slope would show levels in between.
std::string LevelChart(const std::vector<TelemetryRun>& runs)
{
    // Starting at 1 keeps level 1 on the axis even when no sample got past level 0.
    double xMax = 0, yMax = 1;
    for (const TelemetryRun& r : runs)
        for (const auto& s : r.samples) xMax = std::max(xMax, Min(s.time)), yMax = std::max(yMax, double(s.level));
    SvgChart chart("Level over game time", "game time (min)", "level", xMax, yMax);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::vector<std::pair<double, double>> points;
        for (const auto& s : runs[i].samples) points.emplace_back(Min(s.time), s.level);
        chart.Line(points, SvgChart::Color(i), true);
        chart.Legend(SeedName(runs[i].seed), SvgChart::Color(i));
    }
    return chart.Svg();
}

// Bars at the median, whiskers over min..max and a dot per seed.
std::string LevelTimeChart(const BalanceFigures& f)
{
    // The scale follows the slowest run of each level, so the whiskers and dots fit as well as the
    // median bars.
    double yMax = 0;
    std::vector<std::string> slots;
    for (std::size_t level = 0; level < f.levelTime.size(); ++level) {
        yMax = std::max(yMax, Min(f.levelTime[level].max));
        slots.push_back(std::to_string(level));
    }
    // The 1 for the x maximum has no effect, because SetSlots replaces the x range. SetSlots must
    // come before the first mark, since marks turn into pixels as they are added.
    SvgChart chart("Time per level (median, min to max, one dot per seed)", "level", "minutes", 1, yMax);
    chart.SetSlots(slots);
    for (std::size_t level = 0; level < f.levelTime.size(); ++level) {
        const Spread& s = f.levelTime[level];
        const double x = static_cast<double>(level);
        // Slots are 1 apart, so a half width of 0.3 leaves a gap of 0.4 between neighbouring bars.
        chart.Bar(x, 0.3, Min(s.median), "#90caf9");
        chart.Whisker(x, Min(s.min), Min(s.max));
        // Dots fan out sideways so that equal times don't hide each other: three runs sit at -0.1,
        // 0 and +0.1 from the slot's centre. The divisor is held at 1 or more, so a single run
        // doesn't divide by zero and lands at -0.1. A run whose list stops before this level gets
        // no dot here.
        for (std::size_t i = 0; i < f.runs.size(); ++i)
            if (level < f.runs[i].levelTime.size())
                chart.Dot(x + 0.2 * (static_cast<double>(i) / std::max<double>(1.0, f.runs.size() - 1.0) - 0.5),
                          Min(f.runs[i].levelTime[level]), SvgChart::Color(i));
    }
    return chart.Svg();
}

// Box over the quartiles, the median line, whiskers min..max; the give-up rate over each box.
std::string CatchChart(const std::vector<BalanceFigures::Chases>& groups, const std::string& title,
                       const std::string& xTitle)
{
    double yMax = 0;
    std::vector<std::string> slots;
    for (const auto& g : groups) {
        yMax = std::max(yMax, g.catchTime.max);
        slots.push_back(g.label);
    }
    // The extra tenth leaves room for the note above the tallest whisker, on top of the headroom
    // SvgChart adds itself.
    SvgChart chart(title, xTitle, "seconds from sighting to catch", 1, yMax * 1.1);
    chart.SetSlots(slots);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        const double x = static_cast<double>(i);
        // A group without a catch has an all-zero spread, which would draw as a false box at 0
        // seconds. Colours here follow the group's position, not a seed.
        if (g.catchTime.count > 0) {
            chart.Whisker(x, g.catchTime.min, g.catchTime.max);
            chart.Box(x, 0.3, g.catchTime.p25, g.catchTime.p75, g.catchTime.median, SvgChart::Color(i));
        }
        // Kept outside the condition so that a group without catches still shows its rate, just
        // above the axis. The rate is a share: 0.25 reads "25% given up".
        chart.Note(x, g.catchTime.max, Fixed(g.giveUpRate * 100.0, 0) + "% given up");
    }
    return chart.Svg();
}

// Median bar and whisker for each level's idle time, without the dots per seed that LevelTimeChart
// has.
std::string IdleChart(const BalanceFigures& f)
{
    double yMax = 0;
    std::vector<std::string> slots;
    for (std::size_t level = 0; level < f.idleByLevel.size(); ++level) {
        yMax = std::max(yMax, Min(f.idleByLevel[level].max));
        slots.push_back(std::to_string(level));
    }
    SvgChart chart("Idle time waiting for customers (median, min to max)", "level", "minutes", 1, yMax);
    chart.SetSlots(slots);
    for (std::size_t level = 0; level < f.idleByLevel.size(); ++level) {
        const Spread& s = f.idleByLevel[level];
        chart.Bar(static_cast<double>(level), 0.3, Min(s.median), "#ffcc80");
        chart.Whisker(static_cast<double>(level), Min(s.min), Min(s.max));
    }
    return chart.Svg();
}

// One bar per seed with the target band behind.
std::string PerSeedChart(const BalanceFigures& f, bool game)
{
    // Starts at the upper edge of the target band, so the whole band stays in view even when all
    // runs are shorter.
    double yMax = game ? 60.0 : 6.0;
    std::vector<std::string> slots;
    for (const auto& r : f.runs) {
        // A game that never reached the exit counts with its end time, because its grey bar is
        // drawn that tall. An unfinished tutorial is negative and can't raise the maximum.
        yMax = std::max(yMax, Min(game ? (r.gameTime >= 0 ? r.gameTime : r.endTime) : r.tutorialTime));
        slots.push_back(std::to_string(r.seed));
    }
    SvgChart chart(game ? "The whole game per seed (to the world exit)" : "The tutorial per seed", "seed", "minutes",
                   1, yMax);
    chart.SetSlots(slots);
    // These limits and the starting yMax above belong together: a band reaching past the scale
    // would be cut off at the top.
    if (game) chart.Band(30.0, 60.0, "target 30 to 60 min");
    else chart.Band(4.0, 6.0, "target about 5 min");
    for (std::size_t i = 0; i < f.runs.size(); ++i) {
        const auto& r = f.runs[i];
        const double t = game ? r.gameTime : r.tutorialTime;
        // Negative means not reached, so a time of exactly 0 still counts as finished.
        if (t >= 0) {
            chart.Bar(static_cast<double>(i), 0.3, Min(t), SvgChart::Color(i));
            chart.Note(static_cast<double>(i), Min(t), Fixed(Min(t)));
        } else {
            // The grey bar shows how long an unfinished game lasted. An unfinished tutorial gets
            // no height, only its note.
            const double shown = game ? Min(r.endTime) : 0.0;
            chart.Bar(static_cast<double>(i), 0.3, shown, "#bbb");
            chart.Note(static_cast<double>(i), shown, game ? "no exit" : "unfinished");  // the table says where
        }
    }
    return chart.Svg();
}

// One table row whose cells must keep the order of kSpreadHead. The scale divides the values but
// not the count: a median of 90 s with scale 60 and one digit reads "1.5".
std::string SpreadRow(const std::string& label, const Spread& s, double scale, int digits)
{
    return "<tr><td>" + label + "</td><td>" + std::to_string(s.count) + "</td><td>" + Fixed(s.min / scale, digits) +
           "</td><td>" + Fixed(s.p25 / scale, digits) + "</td><td>" + Fixed(s.median / scale, digits) + "</td><td>" +
           Fixed(s.p75 / scale, digits) + "</td><td>" + Fixed(s.max / scale, digits) + "</td></tr>\n";
}

// Seven columns, matching the seven cells SpreadRow writes; change both together.
const char* kSpreadHead = "<tr><th></th><th>n</th><th>min</th><th>25%</th><th>median</th><th>75%</th><th>max</th></tr>\n";

std::string ChaseTable(const std::vector<BalanceFigures::Chases>& groups, const std::string& head)
{
    std::string html = "<table><tr><th>" + head +
                       "</th><th>chases</th><th>caught</th><th>given up</th><th>catch median (s)</th>"
                       "<th>25%..75%</th><th>min..max</th></tr>\n";
    for (const auto& g : groups)
        html += "<tr><td>" + g.label + "</td><td>" + std::to_string(g.chases) + "</td><td>" +
                std::to_string(g.caught) + "</td><td>" + Fixed(g.giveUpRate * 100.0, 0) + "%</td><td>" +
                Fixed(g.catchTime.median) + "</td><td>" + Fixed(g.catchTime.p25) + ".." + Fixed(g.catchTime.p75) +
                "</td><td>" + Fixed(g.catchTime.min) + ".." + Fixed(g.catchTime.max) + "</td></tr>\n";
    return html + "</table>\n";
}

}  // namespace

// Appends the page from top to bottom: head and style, targets, charts, then the tables with the
// same figures. Nothing is written to disk; the caller gets the text.
std::string BalanceReportPage::Html(const std::vector<TelemetryRun>& telemetry, const BalanceFigures& f)
{
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Lasso Ranch balance</title>\n"
        "<style>body{font-family:sans-serif;margin:24px;color:#222;max-width:1400px}"
        "section{display:inline-block;vertical-align:top;margin:8px}"
        "table{border-collapse:collapse;margin:8px 0}td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
        "td:first-child{text-align:left}.targets td{text-align:left}.met{color:#2e7d32}.missed{color:#c62828;font-weight:bold}</style>\n"
        "</head><body>\n<h1>Lasso Ranch balance</h1>\n<p>" +
        std::to_string(telemetry.size()) + " autopilot runs, seeds";
    for (const TelemetryRun& r : telemetry) html += " " + std::to_string(r.seed);
    html += ". All times are game time.</p>\n<h2>Targets</h2>\n<table class=\"targets\"><tr><th>target</th><th>want</th><th>got</th>"
            "<th></th></tr>\n";
    // Each ending closes the class attribute and also supplies the cell's text, so a met target
    // becomes a cell of class met that reads "met".
    for (const auto& t : f.targets)
        html += "<tr><td>" + t.name + "</td><td>" + t.want + "</td><td>" + t.got + "</td><td class=\"" +
                (t.met ? "met\">met" : "missed\">missed") + "</td></tr>\n";
    html += "</table>\n";

    // The style makes sections inline blocks, so charts stand side by side as far as the window
    // allows.
    html += "<section>" + CashChart(telemetry) + "</section>\n";
    html += "<section>" + LevelChart(telemetry) + "</section>\n";
    html += "<section>" + LevelTimeChart(f) + "</section>\n";
    html += "<section>" + IdleChart(f) + "</section>\n";
    html += "<section>" + CatchChart(f.byKind, "Catch times per kind (quartiles, min to max)", "kind") + "</section>\n";
    html += "<section>" + CatchChart(f.byLevel, "Catch times per level (quartiles, min to max)", "level") +
            "</section>\n";
    html += "<section>" + PerSeedChart(f, true) + "</section>\n";
    html += "<section>" + PerSeedChart(f, false) + "</section>\n";

    // The n column can be smaller than the number of runs, since only runs that reached the exit
    // count for the whole game.
    html += "<h2>Figures</h2>\n<h3>Whole game and tutorial (minutes)</h3>\n<table>" + std::string(kSpreadHead);
    html += SpreadRow("whole game", f.gameTime, 60.0, 1) + SpreadRow("tutorial", f.tutorialTime, 60.0, 1);
    html += "</table>\n<h3>Time per level (minutes)</h3>\n<table>" + std::string(kSpreadHead);
    for (std::size_t level = 0; level < f.levelTime.size(); ++level)
        html += SpreadRow("level " + std::to_string(level), f.levelTime[level], 60.0, 1);
    // Idle times get two decimals because they can be short: 15 seconds shows as 0.25 rather than
    // a rounded tenth.
    html += "</table>\n<h3>Idle time waiting for customers (minutes)</h3>\n<table>" + std::string(kSpreadHead);
    for (std::size_t level = 0; level < f.idleByLevel.size(); ++level)
        html += SpreadRow("level " + std::to_string(level), f.idleByLevel[level], 60.0, 2);
    html += "</table>\n<h3>Chases per kind</h3>\n" + ChaseTable(f.byKind, "kind");
    html += "<h3>Chases per level</h3>\n" + ChaseTable(f.byLevel, "level");
    html += "<h3>Runs</h3>\n<table><tr><th>seed</th><th>reached</th><th>game (min)</th><th>tutorial (min)</th>"
            "<th>minutes per level</th></tr>\n";
    for (const auto& r : f.runs) {
        // Level times in order with a space between them: 90 and 150 seconds become "1.5 2.5". The
        // empty check keeps a space from leading the list.
        std::string levels;
        for (double t : r.levelTime) levels += (levels.empty() ? "" : " ") + Fixed(Min(t));
        // A negative time means not reached and shows as a dash instead of a negative number of
        // minutes.
        html += "<tr><td>" + std::to_string(r.seed) + "</td><td>" + r.reached + "</td><td>" +
                (r.gameTime >= 0 ? Fixed(Min(r.gameTime)) : "-") + "</td><td>" +
                (r.tutorialTime >= 0 ? Fixed(Min(r.tutorialTime)) : "-") + "</td><td>" + levels + "</td></tr>\n";
    }
    html += "</table>\n</body></html>\n";
    return html;
}
