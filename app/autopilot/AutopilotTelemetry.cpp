/*
 * Turns a run's record into compact JSON text by appending pieces to a string, with no JSON
 * library. ToJson writes the whole run in a fixed key order and calls MilestoneJson for each
 * milestone, so a milestone reads the same alone or inside the report. Both share the small
 * helpers for numbers, quoting and the four figures.
 */
#include "app/autopilot/AutopilotTelemetry.h"

#include <string>

#include "engine/util/FloatText.h"

namespace {

// The shortest text that reads back as the same double.
std::string Number(double v)
{
    std::string s = engine::ShortestDoubleText(v);
    // A whole value such as 5 would print as "5" and gets ".0"; text with a point, an exponent or
    // the n of nan or inf stays as it is.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";  // a float stays a float
    return s;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // The backslash goes in before the character, so a"b becomes a\"b.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Figures(int level, int cash, int caught, int sold)
{
    return "\"level\":" + std::to_string(level) + ",\"cash\":" + std::to_string(cash) + ",\"caught\":" +
           std::to_string(caught) + ",\"sold\":" + std::to_string(sold);
}

}  // namespace

std::string AutopilotTelemetry::MilestoneJson(const AutopilotMilestone& m)
{
    return "{\"milestone\":" + Quoted(m.name) + ",\"time\":" + Number(m.time) + "," + Figures(m.level, m.cash, m.caught, m.sold) +
           "}";
}

std::string AutopilotTelemetry::ToJson() const
{
    std::string out = "{\"seed\":" + std::to_string(seed) + ",\"reached\":" + Quoted(reached) + ",\"time\":" + Number(time);
    out += ",\"milestones\":[";
    for (std::size_t i = 0; i < milestones.size(); ++i) out += (i ? "," : "") + MilestoneJson(milestones[i]);
    out += "],\"samples\":[";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const AutopilotSample& s = samples[i];
        // The std::string is needed here: a literal follows, and two character pointers cannot be
        // added.
        out += std::string(i ? "," : "") + "[" + Number(s.time) + "," + std::to_string(s.level) + "," + std::to_string(s.cash) +
               "," + std::to_string(s.caught) + "," + std::to_string(s.sold) + "]";
    }
    out += "],\"chases\":[";
    for (std::size_t i = 0; i < chases.size(); ++i) {
        const AutopilotChase& c = chases[i];
        out += std::string(i ? "," : "") + "{\"kind\":" + Quoted(c.kind) + ",\"level\":" + std::to_string(c.level) +
               ",\"sighted\":" + Number(c.sighted) + ",\"ended\":" + Number(c.ended) + ",\"caught\":" + (c.caught ? "true" : "false") +
               "}";
    }
    out += "],\"idleByLevel\":[";
    // The position in the array is the index into idleByLevel, so entries with no idle time must
    // still be written.
    for (std::size_t i = 0; i < idleByLevel.size(); ++i) out += (i ? "," : "") + Number(idleByLevel[i]);
    return out + "]}";
}
