/*
 * Turns a recorded session into text with one JSON value a line, and reads such text back into a
 * session. A header line comes first, then an array for each frame (its time step, then the inputs
 * that belong to it), with checkpoint objects in between and an optional end object. The Append
 * and Line helpers write what the At readers take apart, so a new input kind or field has to be
 * added on both sides in the same order. Checkpoints and the end are tied to their place by the
 * count of frames before them, which makes the order of lines part of the format. A reader that
 * meets a bad value throws, and the parse stops there with the number of that line.
 */
#include "app/replay/ReplayFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <type_traits>
#include <variant>

#include "app/replay/StoreEntryText.h"
#include "engine/util/FloatText.h"

namespace {

using Json = nlohmann::json;

// Thrown while a line is read; the parser adds the line's number.
struct Bad {
    std::string what;
};

// Indent -1 keeps the value on one line, which the line-by-line format depends on. The replace
// handler puts U+FFFD in place of bytes that are not UTF-8; the library's default handler would
// throw in the middle of writing.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

using store_entry_text::AppendFloat;

// Appends one input as an array whose first element names its kind. Each case leaves its array
// open and the last statement closes it, so a new case must not write its own closing bracket. The
// order of the values is the one InputAt reads by index.
void AppendInput(std::string& out, const RecordedInput& input)
{
    switch (input.kind) {
        case RecordedInput::Kind::Pointer:
            out += input.phase == PointerPhase::Down ? "[\"down\"," : input.phase == PointerPhase::Move ? "[\"move\"," : "[\"up\",";
            out += std::to_string(input.a);
            out += ',';
            AppendFloat(out, input.x);
            out += ',';
            AppendFloat(out, input.y);
            break;
        case RecordedInput::Kind::Resize:
            out += "[\"resize\"," + std::to_string(input.a) + ',' + std::to_string(input.b);
            break;
        case RecordedInput::Kind::Restart:
            out += "[\"restart\"";
            break;
        // Left, top, right, bottom: the first two are the plain a and b, the others come from
        // accessors.
        case RecordedInput::Kind::SafeArea:
            out += "[\"safearea\"," + std::to_string(input.a) + ',' + std::to_string(input.b) + ',' + std::to_string(input.right()) +
                   ',' + std::to_string(input.bottom());
            break;
        // A teleport's second number is its z on the ground, carried in the input's y.
        case RecordedInput::Kind::Teleport:
            out += "[\"teleport\",";
            AppendFloat(out, input.x);
            out += ',';
            AppendFloat(out, input.y);
            break;
    }
    out += ']';
}

// Frame checkpoints and the end line share this shape and differ only in the key that holds the
// frame count, so Parse can read both with the same code.
std::string CheckpointLine(const char* name, const ReplayCheckpoint& c)
{
    return std::string("{\"") + name + "\":" + std::to_string(c.frame) + ",\"state\":\"" + SessionRecording::HashText(c.state) +
           "\",\"store\":\"" + SessionRecording::HashText(c.store) + "\"}";
}

// The seed is written as a string because many JSON readers hold numbers as doubles, which lose
// whole numbers above 2^53; ReadHeader accepts it in no other form.
std::string HeaderLine(const SessionRecording& r)
{
    std::string line = "{\"replay\":\"" + std::string(ReplayFile::kFormat) + "\",\"version\":" + std::to_string(ReplayFile::kVersion) +
                       ",\"source\":" + Dump(Json(r.source)) + ",\"seed\":\"" + std::to_string(r.seed) + "\",\"screen\":[" +
                       std::to_string(r.screenWidth) + ',' + std::to_string(r.screenHeight) +
                       "],\"seededBytes\":" + (r.seededBytes ? "true" : "false") + ",\"save\":[";
    for (std::size_t i = 0; i < r.save.size(); ++i) {
        if (i > 0) line += ',';
        store_entry_text::AppendEntry(line, r.save[i], store_entry_text::BadUtf8::Replace);
    }
    return line + "]}";
}

// Readers for the parts of a line; each throws Bad.

float FloatAt(const Json& value, const char* what)
{
    // JSON has no way to write NaN or the infinities as numbers, so those three arrive as strings
    // and everything else goes through FloatFromText.
    if (value.is_number()) return ReplayFile::FloatFromText(value.get<double>());
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
    }
    throw Bad{std::string(what) + " must be a number (or \"nan\", \"inf\", \"-inf\")"};
}

// A number written with a fraction or exponent, such as 3.0, is refused even when its value is
// whole, because the library then stores it as floating point.
std::int32_t IntAt(const Json& value, const char* what)
{
    if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        throw Bad{std::string(what) + " must be a whole number that fits 32 bits"};
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

std::uint64_t HashAt(const Json& line, const char* name)
{
    const auto it = line.find(name);
    if (it == line.end() || !it->is_string()) throw Bad{std::string("\"") + name + "\" must be 16 hex digits"};
    const std::string text = it->get<std::string>();
    // Exactly 16 lowercase digits are 64 bits, so the conversion below cannot overflow, and the
    // digit check keeps out the signs, spaces and 0x prefix that strtoull would accept.
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        throw Bad{std::string("\"") + name + "\" must be 16 hex digits, not \"" + text + "\""};
    return std::strtoull(text.c_str(), nullptr, 16);
}

RecordedInput InputAt(const Json& item)
{
    if (!item.is_array() || item.empty() || !item[0].is_string())
        throw Bad{"an input must be an array starting with its kind, like [\"down\",0,540,400]"};
    const std::string kind = item[0].get<std::string>();
    // Element 0 is the kind, so "down" with its 3 values is an array of 4. Each branch must call
    // this before it indexes the item: reading past the end of a const JSON array is undefined,
    // not an exception.
    const auto arity = [&](std::size_t n) {
        if (item.size() != n + 1) throw Bad{"\"" + kind + "\" takes " + std::to_string(n) + " values, not " + std::to_string(item.size() - 1)};
    };
    if (kind == "down" || kind == "move" || kind == "up") {
        arity(3);
        const PointerPhase phase = kind == "down" ? PointerPhase::Down : kind == "move" ? PointerPhase::Move : PointerPhase::Up;
        return RecordedInput::Pointer({IntAt(item[1], "a pointer id"), phase, FloatAt(item[2], "a pointer's x"), FloatAt(item[3], "a pointer's y")});
    }
    if (kind == "resize") {
        arity(2);
        return RecordedInput::Resize(IntAt(item[1], "a width"), IntAt(item[2], "a height"));
    }
    if (kind == "safearea") {
        arity(4);
        // As the host records them: from 0 to the most it takes, which a float holds exactly.
        const auto inset = [&](std::size_t i, const char* what) {
            const std::int32_t v = IntAt(item[i], what);
            if (v < 0 || v > GameHost::kMostSafeAreaInset) throw Bad{std::string(what) + " must be from 0 to 16777216"};
            return v;
        };
        return RecordedInput::SafeArea(inset(1, "a left inset"), inset(2, "a top inset"), inset(3, "a right inset"),
                                       inset(4, "a bottom inset"));
    }
    if (kind == "restart") {
        arity(0);
        return RecordedInput::Restart();
    }
    if (kind == "teleport") {
        arity(2);
        return RecordedInput::Teleport(FloatAt(item[1], "a teleport's x"), FloatAt(item[2], "a teleport's z"));
    }
    throw Bad{"unknown input \"" + kind + "\" (down, move, up, resize, safearea, restart or teleport)"};
}

// Fills the session from the header. A missing key reads as null and so fails the same type check
// as a wrong value; only "source" may be absent and is then empty. Keys not asked for here are
// ignored. The version is checked before the other fields, so a file of another version is
// reported as that and not as a broken field.
void ReadHeader(const Json& line, SessionRecording& r)
{
    if (!line.is_object() || line.value("replay", Json()) != Json(ReplayFile::kFormat))
        throw Bad{"not a replay file: the first line must be its header, {\"replay\":\"lasso-ranch\",...}"};
    const Json version = line.value("version", Json());
    if (version != Json(ReplayFile::kVersion))
        throw Bad{"version " + Dump(version) + " is not one this game reads (it reads " + std::to_string(ReplayFile::kVersion) + ")"};
    const Json seed = line.value("seed", Json());
    const std::string seedText = seed.is_string() ? seed.get<std::string>() : std::string();
    // strtoull reports overflow only through errno and leaves it alone on success, so an old
    // ERANGE must be cleared first. The length and digit tests run before the conversion inside
    // the condition. 18446744073709551615 has 20 digits and passes; 18446744073709551616 also has
    // 20 and is caught by ERANGE.
    errno = 0;
    if (seedText.empty() || seedText.size() > 20 || seedText.find_first_not_of("0123456789") != std::string::npos ||
        (r.seed = std::strtoull(seedText.c_str(), nullptr, 10), errno == ERANGE))
        throw Bad{"\"seed\" must be a whole number from 0 to 18446744073709551615 written as a string"};
    const Json screen = line.value("screen", Json());
    if (!screen.is_array() || screen.size() != 2) throw Bad{"\"screen\" must be [width, height]"};
    r.screenWidth = IntAt(screen[0], "the screen's width");
    r.screenHeight = IntAt(screen[1], "the screen's height");
    if (r.screenWidth <= 0 || r.screenHeight <= 0) throw Bad{"the screen's sides must be above 0"};
    const Json seeded = line.value("seededBytes", Json());
    if (!seeded.is_boolean()) throw Bad{"\"seededBytes\" must be true or false"};
    r.seededBytes = seeded.get<bool>();
    const Json source = line.value("source", Json(""));
    if (!source.is_string()) throw Bad{"\"source\" must be a string"};
    r.source = source.get<std::string>();
    const Json save = line.value("save", Json());
    if (!save.is_array()) throw Bad{"\"save\" must be a list of [key, type, value]"};
    // Entries are kept in file order and repeated keys are not looked for. The named type decides
    // how the value is read: 5 under "int" becomes an integer, under "float" a float, and under
    // "string" it is refused.
    for (const Json& entry : save) {
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string())
            throw Bad{"each saved entry must be [key, \"int\"|\"float\"|\"string\", value]"};
        const std::string key = entry[0].get<std::string>();
        const std::string type = entry[1].get<std::string>();
        const std::string what = "the saved value of \"" + key + "\"";
        if (type == "int") r.save.push_back({key, IntAt(entry[2], what.c_str())});
        else if (type == "float") r.save.push_back({key, FloatAt(entry[2], what.c_str())});
        else if (type == "string" && entry[2].is_string()) r.save.push_back({key, entry[2].get<std::string>()});
        else throw Bad{what + " must be an int, a float or a string as its type says"};
    }
}

}  // namespace

// The exception's own text carries the line number, while line_ and problem_ keep the two parts
// separately.
ReplayFileError::ReplayFileError(std::int64_t line, const std::string& problem)
    : std::runtime_error("replay file line " + std::to_string(line) + ": " + problem), line_(line), problem_(problem)
{
}

// Text that became a double and is then cast to float has been rounded twice, which can land one
// float beside the one that was written. The nearest float and its two neighbours are therefore
// tried.
float ReplayFile::FloatFromText(double value)
{
    const float nearest = static_cast<float>(value);
    if (!std::isfinite(nearest)) return nearest;
    // The float whose own shortest text reads back as the number we were given.
    const float candidates[] = {nearest, std::nextafter(nearest, std::numeric_limits<float>::infinity()),
                                std::nextafter(nearest, -std::numeric_limits<float>::infinity())};
    // The comparison goes through text because the double usually is not a float's exact value.
    // For 0.1 the nearest float is about 0.10000000149, which never equals the double 0.1, but its
    // text "0.1" reads back as exactly that double.
    for (const float candidate : candidates)
        if (std::strtod(engine::ShortestFloatText(candidate).c_str(), nullptr) == value) return candidate;
    return nearest;  // written by hand: the nearest float
}

void ReplayFile::Write(const SessionRecording& r, std::ostream& out)
{
    out << HeaderLine(r) << '\n';
    const auto& frames = r.frames();
    const auto& inputs = r.inputs();
    const auto& checkpoints = r.checkpoints();
    std::size_t nextCheckpoint = 0;
    std::string line;
    // Runs one step past the last frame. That extra step writes the inputs given after it, on a
    // line starting with null where a time step would be, and is left out when there are none.
    for (std::size_t f = 0; f <= frames.size(); ++f) {
        const bool trailing = f == frames.size();
        if (trailing && !r.HasTrailingInputs()) break;
        line = trailing ? "[null" : "[" + Dump(Json(frames[f].dt));
        for (std::uint32_t i = r.InputsBegin(f); i < r.InputsEnd(f); ++i) {
            line += ',';
            AppendInput(line, inputs[i]);
        }
        out << line << "]\n";
        // Once line f is out, f + 1 frames have been written, so a checkpoint at frame 60 follows
        // the line with f = 59. Parse demands exactly this place. The index only moves forward,
        // which relies on the checkpoints being in order of frame; several at one frame are
        // written one after another.
        while (nextCheckpoint < checkpoints.size() && checkpoints[nextCheckpoint].frame <= f + 1 && !trailing)
            out << CheckpointLine("frame", checkpoints[nextCheckpoint++]) << '\n';
    }
    if (r.end) out << CheckpointLine("end", *r.end) << '\n';
}

std::string ReplayFile::Write(const SessionRecording& recording)
{
    std::ostringstream out;
    Write(recording, out);
    return out.str();
}

// Reads line by line and throws ReplayFileError at the first problem, so the caller never gets a
// partly filled session. A file without an end line is accepted, and r.end then stays unset.
SessionRecording ReplayFile::Parse(std::istream& in)
{
    SessionRecording r;
    std::string text;
    std::int64_t number = 0;
    bool trailingSeen = false;
    while (std::getline(in, text)) {
        ++number;
        // Files with CRLF line ends leave a '\r' that getline keeps; without this a blank line
        // would not count as empty.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        try {
            // Blank lines are skipped but still counted, so reported numbers match a text
            // editor's. The first line is not skipped, because it has to be the header.
            if (number > 1 && text.empty()) continue;
            Json line;
            try {
                line = Json::parse(text);
            } catch (const Json::exception&) {
                // Thrown from inside the inner handler, this reaches the outer catch, which adds
                // the line number.
                throw Bad{number == 1 && text.empty() ? "the file is empty" : "not a JSON line"};
            }
            if (number == 1) {
                ReadHeader(line, r);
                continue;
            }
            if (r.end) throw Bad{"nothing may follow the end line"};
            if (line.is_array()) {
                if (line.empty() || !(line[0].is_number() || line[0].is_null()))
                    throw Bad{"a frame line must start with its time step, like [0.016666666666666666]"};
                if (trailingSeen) throw Bad{"no frame may follow the line of inputs given after the last frame"};
                // Inputs go in before AddFrame, which closes the frame they belong to. On a null
                // line no AddFrame follows, so they remain as the trailing inputs that Write puts
                // out again.
                for (std::size_t i = 1; i < line.size(); ++i) r.AddInput(InputAt(line[i]));
                if (line[0].is_null()) {
                    trailingSeen = true;
                    continue;
                }
                const double dt = line[0].get<double>();
                if (!std::isfinite(dt)) throw Bad{"a frame's time step must be finite"};
                r.AddFrame(dt);
            } else if (line.is_object() && (line.contains("frame") || line.contains("end"))) {
                // An object with both keys counts as the end line. The key is known to exist, so
                // the lookup below cannot insert a null.
                const bool end = line.contains("end");
                const Json& at = line[end ? "end" : "frame"];
                // After 60 frame lines only the number 60 is accepted here, so a lost or doubled
                // frame line shows up at the next checkpoint.
                if (!at.is_number_unsigned() || at.get<std::uint64_t>() != r.frameCount())
                    throw Bad{std::string(end ? "the end line" : "a checkpoint") + " must give the number of frames before it (" +
                              std::to_string(r.frameCount()) + ")"};
                const ReplayCheckpoint checkpoint{static_cast<std::uint32_t>(r.frameCount()), HashAt(line, "state"), HashAt(line, "store")};
                if (end) r.end = checkpoint;
                else if (!trailingSeen) r.AddCheckpoint(checkpoint);
                else throw Bad{"a checkpoint may not follow the line of inputs given after the last frame"};
            } else {
                throw Bad{"a line must be a frame [dt, inputs...], a checkpoint {\"frame\":N,...} or the end {\"end\":N,...}"};
            }
        } catch (const Bad& bad) {
            throw ReplayFileError(number, bad.what);
        }
    }
    // A read error also ends the getline loop, so it is tested before the empty case; otherwise a
    // failure on the first read would be reported as an empty file. The number is that of the line
    // which could not be read.
    if (in.bad()) throw ReplayFileError(number + 1, "the file could not be read to its end");
    if (number == 0) throw ReplayFileError(1, "the file is empty");
    return r;
}

SessionRecording ReplayFile::Parse(const std::string& text)
{
    std::istringstream in(text);
    return Parse(in);
}
