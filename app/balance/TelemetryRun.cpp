/*
 * Turns a run's JSON telemetry into a TelemetryRun and rejects malformed input instead of filling
 * gaps. Read loads the file and hands its text to Parse, which checks the top-level fields and
 * then each list entry by entry. The small helpers look up a field, check its type and report
 * through Fail, so a bad field ends in an exception and no half-filled run is returned. Messages
 * carry the source and, inside lists, the entry's position.
 */
#include "app/balance/TelemetryRun.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Never returns, so code after a failed check can rely on the check without an else. A message
// reads like: run.json: chases[2]: "kind" is missing.
[[noreturn]] void Fail(const std::string& source, const std::string& what)
{
    throw std::runtime_error(source + ": " + what);
}

// The reference points into the given object, so it must not outlive the parsed document. A field
// set to null counts as present and is left to the caller's type check.
const json& Field(const json& object, const char* name, const std::string& source, const std::string& where)
{
    const auto it = object.find(name);
    if (it == object.end()) Fail(source, where + "\"" + name + "\" is missing");
    return *it;
}

// Accepts whole and fractional numbers alike, so 12 is read as 12.0.
double Number(const json& object, const char* name, const std::string& source, const std::string& where)
{
    const json& value = Field(object, name, source, where);
    if (!value.is_number()) Fail(source, where + "\"" + name + "\" is not a number");
    return value.get<double>();
}

// A value written as 3.0 is refused, since the JSON library stores it as a floating-point number.
int Integer(const json& object, const char* name, const std::string& source, const std::string& where)
{
    const json& value = Field(object, name, source, where);
    if (!value.is_number_integer()) Fail(source, where + "\"" + name + "\" is not a whole number");
    return value.get<int>();
}

std::string Text(const json& object, const char* name, const std::string& source, const std::string& where)
{
    const json& value = Field(object, name, source, where);
    if (!value.is_string()) Fail(source, where + "\"" + name + "\" is not a string");
    return value.get<std::string>();
}

// Used for top-level lists, hence the empty prefix in the message.
const json& List(const json& object, const char* name, const std::string& source)
{
    const json& value = Field(object, name, source, "");
    if (!value.is_array()) Fail(source, std::string("\"") + name + "\" is not a list");
    return value;
}

// The prefix that locates an error in a list: Entry("samples", 3) gives "samples[3]: ", counting
// from 0.
std::string Entry(const char* list, std::size_t index)
{
    return std::string(list) + "[" + std::to_string(index) + "]: ";
}

}  // namespace

TelemetryRun TelemetryRun::Parse(const std::string& text, const std::string& source)
{
    json root;
    try {
        // The library's parse error is turned into the same runtime_error as the other failures,
        // with the source in front.
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail(source, std::string("not a telemetry file (not JSON: ") + e.what() + ")");
    }
    // Valid JSON such as a bare list still stops here, because the lookups by name below need an
    // object.
    if (!root.is_object()) Fail(source, "not a telemetry file (not a JSON object)");

    TelemetryRun run;
    run.source = source;
    const json& seed = Field(root, "seed", source, "");
    // The sign is tested before the value is read as unsigned, where -1 would wrap to a huge seed.
    // 42 passes; -1 and 4.0 don't.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
        Fail(source, "\"seed\" is not a whole number >= 0");
    run.seed = seed.get<std::uint64_t>();
    run.reached = Text(root, "reached", source, "");
    run.time = Number(root, "time", source, "");

    const json& milestones = List(root, "milestones", source);
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        const json& m = milestones[i];
        const std::string where = Entry("milestones", i);
        if (!m.is_object()) Fail(source, where + "not an object");
        // Values fill Milestone by position, so their order must follow the struct's fields; four
        // of them are ints and a swap would compile unnoticed.
        run.milestones.push_back({Text(m, "milestone", source, where), Number(m, "time", source, where),
                                  Integer(m, "level", source, where), Integer(m, "cash", source, where),
                                  Integer(m, "caught", source, where), Integer(m, "sold", source, where)});
    }

    const json& samples = List(root, "samples", source);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const json& s = samples[i];
        // The size is checked before any element is touched. Only the time may be fractional, and
        // the loop stops at the first of the other four that isn't whole.
        bool ok = s.is_array() && s.size() == 5 && s[0].is_number();
        for (std::size_t k = 1; ok && k < 5; ++k) ok = s[k].is_number_integer();
        if (!ok) Fail(source, Entry("samples", i) + "not [time, level, cash, caught, sold]");
        run.samples.push_back({s[0].get<double>(), s[1].get<int>(), s[2].get<int>(), s[3].get<int>(), s[4].get<int>()});
    }

    const json& chases = List(root, "chases", source);
    for (std::size_t i = 0; i < chases.size(); ++i) {
        const json& c = chases[i];
        const std::string where = Entry("chases", i);
        if (!c.is_object()) Fail(source, where + "not an object");
        // Checked as a real boolean, so 0 or 1 in the file is refused.
        const json& caught = Field(c, "caught", source, where);
        if (!caught.is_boolean()) Fail(source, where + "\"caught\" is not true or false");
        run.chases.push_back({Text(c, "kind", source, where), Integer(c, "level", source, where),
                              Number(c, "sighted", source, where), Number(c, "ended", source, where),
                              caught.get<bool>()});
    }

    const json& idle = List(root, "idleByLevel", source);
    // A value's position in the list is its level, so order matters and a level can't be skipped.
    for (std::size_t i = 0; i < idle.size(); ++i) {
        if (!idle[i].is_number()) Fail(source, Entry("idleByLevel", i) + "not a number");
        run.idleByLevel.push_back(idle[i].get<double>());
    }
    return run;
}

TelemetryRun TelemetryRun::Read(const std::string& path)
{
    // Opening a folder as a stream can succeed on some systems and fail only on reading, so it is
    // ruled out first with a clear message. If stat itself fails, the open below reports the
    // problem.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) Fail(path, "is a folder, not a telemetry file");
    std::ifstream file(path, std::ios::binary);
    if (!file) Fail(path, "cannot open the telemetry file");
    std::ostringstream text;
    text << file.rdbuf();
    // Catches a read error midway. An empty file isn't one: it reaches Parse as empty text and
    // fails there as not JSON.
    if (file.bad()) Fail(path, "cannot read the telemetry file");
    return Parse(text.str(), path);
}

// Searches in file order, so the first of several equal names wins. A milestone at time 0 is a
// valid result; test for a negative value, not for zero.
double TelemetryRun::TimeOf(const std::string& milestone) const
{
    for (const Milestone& m : milestones)
        if (m.name == milestone) return m.time;
    return -1.0;
}
