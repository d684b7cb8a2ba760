/*
 * Runs a line-based JSON protocol against a game host. RunLine parses a line, finds its command in
 * one table, refuses fields the table does not list, and calls the handler with a Call that
 * bundles the line, the host and the runner's tallies. Handlers read their values through the
 * field readers, which throw Rejected for anything unfit; RunLine turns that into a message with
 * the line number and remembers that a line was rejected. The same table supplies the help text,
 * so parsing and help share one list of commands.
 */
#include "app/ranchsim/ScriptRunner.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "app/host/GameHost.h"
#include "engine/store/KeyValueStore.h"

namespace {

using Json = nlohmann::json;

// Thrown while reading a line; the line is then rejected with this text and nothing of it runs.
struct Rejected {
    std::string what;
};

// One line being run: its parsed object, where its replies go and the runner's running tallies.
struct Call {
    // The members are references, so a Call must not outlive the RunLine that built it. The last
    // two refer to the runner's own fields, which is how a spent time budget and a reported output
    // failure carry over to later lines.
    const Json& line;
    GameHost& host;
    std::ostream& out;
    std::ostream& errors;
    std::int64_t lineNumber;
    bool& outputFailed;
    double& gameSecondsLeft;

    // A reply that cannot be written (standard output closed or full) is said once on `errors`;
    // the script goes on, so the game and its save end up as the script makes them.
    void Print(const std::string& text) const
    {
        out << text << '\n' << std::flush;
        // Once the failure has been reported, later replies return here without another message. A
        // stream that has failed stays failed until it is cleared, so this would otherwise repeat
        // for every reply.
        if (out || outputFailed) return;
        outputFailed = true;
        Note("the reply could not be written (the output is closed or full)");
    }
    // A remark about the line that does not reject it.
    void Note(const std::string& text) const
    {
        errors << "ranchsim: line " << lineNumber << ": " << text << '\n' << std::flush;
    }
    // Takes up to `seconds` of game time from what the runner may still run; returns what it may run.
    double TakeGameTime(double seconds) const
    {
        // With 5 seconds left and 8 asked for, this grants 5 and leaves 0, and later calls get 0.
        // An infinite budget grants every finite request in full and stays infinite.
        const double granted = std::min(seconds, gameSecondsLeft);
        gameSecondsLeft -= granted;
        return granted;
    }
};

std::string Quote(std::string_view name)
{
    std::string quoted;  // built piece by piece: GCC 12 at -O3 warns wrongly about "\"" + name + "\""
    quoted.reserve(name.size() + 2);
    quoted.append(1, '"').append(name).append(1, '"');
    return quoted;
}

// Field readers: each checks one field of the line and throws Rejected when it is unfit.

const Json& Field(const Call& call, const char* name)
{
    // The result refers into the parsed line and is valid only as long as that line is.
    const auto it = call.line.find(name);
    if (it == call.line.end()) throw Rejected{Quote(name) + " is missing"};
    return *it;
}

double NumberOf(const Json& value, const std::string& what)
{
    if (!value.is_number()) throw Rejected{what + " must be a number"};
    const double v = value.get<double>();
    if (!std::isfinite(v)) throw Rejected{what + " must be a finite number"};
    return v;
}

float FloatOf(const Json& value, const std::string& what)
{
    const double v = NumberOf(value, what);
    // Tested while still a double, because converting a value beyond the float range is undefined
    // behaviour.
    if (std::fabs(v) > FLT_MAX) throw Rejected{what + " is too large for a float"};
    return static_cast<float>(v);
}

float FloatField(const Call& call, const char* name) { return FloatOf(Field(call, name), Quote(name)); }

// A number from -limit to limit, as a float.
float BoundedFloatOf(const Json& value, const std::string& what, double limit, const char* unit)
{
    // The limit is applied to the narrowed value, the one the game receives. With a limit of
    // 1000000, an input of 1000000.01 becomes exactly 1000000 as a float and passes.
    const float v = FloatOf(value, what);
    if (std::fabs(static_cast<double>(v)) > limit) {
        // Cast to a whole number so that the message reads 1000000 and not 1000000.000000, which
        // to_string would give for a double.
        const std::string bound = std::to_string(static_cast<long long>(limit));
        throw Rejected{what + " must be from -" + bound + " to " + bound + " (" + unit + ")"};
    }
    return v;
}

float TouchField(const Call& call, const char* name)
{
    return BoundedFloatOf(Field(call, name), Quote(name), ScriptRunner::kFarthestTouch, "pixels");
}

double SecondsField(const Call& call)
{
    const double seconds = NumberOf(Field(call, "seconds"), Quote("seconds"));
    if (seconds < 0.0 || seconds > ScriptRunner::kMostSeconds)
        throw Rejected{"\"seconds\" must be from 0 to 86400 (24 h of game time a line)"};
    return seconds;
}

std::string TextField(const Call& call, const char* name)
{
    const Json& value = Field(call, name);
    if (!value.is_string()) throw Rejected{Quote(name) + " must be a string"};
    return value.get<std::string>();
}

struct Point {
    float x;
    float y;
};

Point PointField(const Call& call, const char* name)
{
    const Json& value = Field(call, name);
    if (!value.is_array() || value.size() != 2) throw Rejected{Quote(name) + " must be [x, y]"};
    // The axis goes into the message, so a bad first coordinate of a drag's start is reported as
    // "from" x. The braces below evaluate in order, so x is reported before y when both are wrong.
    const auto coordinate = [&](const Json& v, const char* axis) {
        return BoundedFloatOf(v, Quote(name) + " " + axis, ScriptRunner::kFarthestTouch, "pixels");
    };
    return {coordinate(value[0], "x"), coordinate(value[1], "y")};
}

int IntField(const Call& call, const char* name)
{
    const Json& value = Field(call, name);
    const std::string wrong = Quote(name) + " must be a whole number from -2147483648 to 2147483647";
    // The library stores non-negative whole numbers as unsigned, and is_number_integer is true for
    // those as well, so this case must come first. Read as signed, 18446744073709551615 would turn
    // into -1 and pass the range test. A number written with a fraction, even 3.0, is a float to
    // the library and is refused.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) throw Rejected{wrong};
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) throw Rejected{wrong};
    } else {
        throw Rejected{wrong};
    }
    return value.get<int>();
}

// Rounds to the nearest frame, which also absorbs the division's small error: 0.5 s gives 30
// frames, 0.01 s gives 1 and 0.008 s gives 0.
long FramesFor(double seconds) { return static_cast<long>(std::llround(seconds / GameHost::kFrameSeconds)); }

// The commands. Each handler reads every field it needs before it touches the game, so a rejected
// line changes nothing.

void RunCommand(Call& call) { call.host.Run(call.TakeGameTime(SecondsField(call))); }

void TouchCommand(Call& call)
{
    // The phase is checked against all three names up front, so the last else below can only mean
    // "up".
    const std::string phase = TextField(call, "phase");
    if (phase != "down" && phase != "move" && phase != "up")
        throw Rejected{"\"phase\" must be \"down\", \"move\" or \"up\""};
    const float x = TouchField(call, "x");
    const float y = TouchField(call, "y");
    if (phase == "down") call.host.PointerDown(0, x, y);
    else if (phase == "move") call.host.PointerMove(0, x, y);
    else call.host.PointerUp(0, x, y);
}

void DragCommand(Call& call)
{
    const Point from = PointField(call, "from");
    const Point to = PointField(call, "to");
    // At least one frame, which keeps the division by frames below away from zero. A drag of 0
    // seconds therefore presses and moves straight to its end point within a single frame.
    const long frames = std::max(1L, FramesFor(SecondsField(call)));
    // The press arrives with the first step; one step a frame, the last exactly on `to`.
    call.host.PointerDown(0, from.x, from.y);
    // The budget is kept in seconds, so the frames are converted, charged and converted back. If
    // less is granted the drag stops on its way: with 60 frames wanted and 30 granted the pointer
    // ends halfway, since the step size still follows the full length. The press has been sent by
    // then, even when no frame is granted.
    const long granted = FramesFor(call.TakeGameTime(static_cast<double>(frames) * GameHost::kFrameSeconds));
    for (long i = 1; i <= std::min(frames, granted); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        // The last step takes the target itself, because interpolating in floating point could
        // miss it by a rounding error. Before that, step 15 of 30 has t = 0.5 and lies midway.
        const float x = i == frames ? to.x : static_cast<float>(from.x + (to.x - from.x) * t);
        const float y = i == frames ? to.y : static_cast<float>(from.y + (to.y - from.y) * t);
        // The move has to come before the frame, so that each frame runs with its own new
        // position.
        call.host.PointerMove(0, x, y);
        call.host.Frame(GameHost::kFrameSeconds);
    }
}

void StateCommand(Call& call) { call.Print(call.host.StateJson()); }
void StoreCommand(Call& call) { call.Print(call.host.StoreJson()); }
void KeysCommand(Call& call) { call.Print(call.host.KeysJson()); }
void PlacesCommand(Call& call) { call.Print(call.host.PlacesJson()); }
void AnimalsCommand(Call& call) { call.Print(call.host.AnimalsJson()); }
void UiCommand(Call& call) { call.Print(call.host.UiJson()); }
void RestartCommand(Call& call) { call.host.Restart(); }

void SetCommand(Call& call)
{
    const std::string key = TextField(call, "key");
    if (key.empty()) throw Rejected{"\"key\" must not be empty"};
    // Each contains adds 0 or 1, so the sum is the number of value fields present. Both none and
    // two are refused; a field holding null counts as given and is then refused by its reader.
    const int given = static_cast<int>(call.line.contains("int")) + static_cast<int>(call.line.contains("float")) +
                      static_cast<int>(call.line.contains("string"));
    if (given != 1) throw Rejected{"give exactly one of \"int\", \"float\" and \"string\""};
    engine::KeyValueStore& store = call.host.app().store();
    // The value is read as an argument, so a wrong type throws before the store is called and the
    // old entry stays. The field's name picks the stored type: 1.5 under "int" is refused, not
    // stored as a float.
    if (call.line.contains("int")) store.SetInt(key, IntField(call, "int"));
    else if (call.line.contains("float")) store.SetFloat(key, FloatField(call, "float"));
    else store.SetString(key, TextField(call, "string"));
}

void TeleportCommand(Call& call)
{
    const auto coordinate = [&](const char* name) {
        return BoundedFloatOf(Field(call, name), Quote(name), ScriptRunner::kFarthestPlace, "metres");
    };
    const float x = coordinate("x");
    const float z = coordinate("z");
    // Having no character is a remark and not a rejection: the line still counts as run and
    // RunLine returns true.
    if (!call.host.Teleport(x, z)) call.Note("no active character yet");
}

void SafeAreaCommand(Call& call)
{
    // IntField has already refused fractions and values outside int; this narrows the range
    // further. All four insets are read before the host is called, so one bad edge leaves the
    // whole safe area as it was.
    const auto inset = [&](const char* name) {
        const int v = IntField(call, name);
        if (v < 0 || v > GameHost::kMostSafeAreaInset) throw Rejected{Quote(name) + " must be from 0 to 16777216 (pixels)"};
        return v;
    };
    const int left = inset("left");
    const int top = inset("top");
    const int right = inset("right");
    const int bottom = inset("bottom");
    call.host.SetSafeArea(left, top, right, bottom);
}

// The views point at string literals in the table below, which last for the whole program. RunLine
// compares a line's keys with fields to catch unknown ones; a missing one is noticed by the
// handler when it reads it.
struct Command {
    std::string_view name;
    std::vector<std::string_view> fields;  // what it takes besides "do"
    std::string_view synopsis;
    std::string_view meaning;
    void (*run)(Call&);
};

// Every command of the protocol. A new command is one more entry here (its --help text included).
const std::vector<Command>& Commands()
{
    // Built on the first call and constant afterwards, so the pointers FindCommand returns into it
    // stay valid. Help lists the commands in this order.
    static const std::vector<Command> commands = {
        {"run", {"seconds"}, R"({"do":"run","seconds":S})",
         "advance S seconds of game time in whole frames of 1/60 s; S from 0 to 86400 (24 h) a line", RunCommand},
        {"touch", {"phase", "x", "y"}, R"({"do":"touch","phase":"down"|"move"|"up","x":X,"y":Y})",
         "one pointer event (pointer 0) in screen pixels, origin bottom left, X and Y from -1000000\n"
         "to 1000000; delivered with the next frame",
         TouchCommand},
        {"drag", {"from", "to", "seconds"}, R"({"do":"drag","from":[X,Y],"to":[X,Y],"seconds":S})",
         "press at `from`, then one straight step a frame over S seconds (S as for run; at least one\n"
         "frame), the last exactly on `to`; the press arrives with the first step; no release; points\n"
         "as for touch",
         DragCommand},
        {"state", {}, R"({"do":"state"})",
         "print the game's state: time, frame, level, cash, capacity, carried, player, pastures,\n"
         "tutorialStep, page, exit, wild, customers, notes, tutorial, upgrade, stable, camera (fields of\n"
         "systems not in the game yet are absent). pastures, by index: {\"index\",\"kind\",\"unlocked\",\n"
         "\"pad\" (its pay pad shows),\"count\" (the saved count),\"capacity\",\"queued\" (arrived, waiting for sale),\"customers\"\n"
         "(alive),\"price\" (what its pad still asks)}; page: the open page, \"end\", \"levelUp\",\n"
         "\"upgrade\", \"settings\" or null; exit: {\"shown\" (its pad shows),\"price\",\"reached\"};\n"
         "customers, the live ones: {\"pasture\" (its index),\"state\" (the state's name),\"x\",\"z\"};\n"
         "notes: the banknotes waiting at the money collector; tutorial: {\"step\",\"key\" (the step's\n"
         "save key, null once every step is done),\"guide\" ([x, z] where its guide points, or null)};\n"
         "upgrade: {\"shown\" (the upgrade point stands),\"capacity\",\"speed\" (the prices its page asks,\n"
         "null when bought out)}; stable: {\"shown\"}; camera: {\"forward\",\"right\"} (the screen's up and\n"
         "right on the ground, [x, z] of unit length)",
         StateCommand},
        {"store", {}, R"({"do":"store"})", "print the whole key-value store as one JSON object", StoreCommand},
        {"set", {"key", "int", "float", "string"}, R"({"do":"set","key":K,"int":N} (or "float":F, or "string":S))",
         "write one store key; exactly one of int, float and string", SetCommand},
        {"safearea", {"left", "top", "right", "bottom"}, R"({"do":"safearea","left":L,"top":T,"right":R,"bottom":B})",
         "the screen's safe area: how far in from each edge (whole pixels, 0 to 16777216) a notch or a\n"
         "status bar reaches; the HUD's counters and buttons move inside it, shades and the joystick's\n"
         "touch area still reach the edges, touches and the world keep the whole screen. All 0 at the\n"
         "start; kept in a --record file",
         SafeAreaCommand},
        {"restart", {}, R"({"do":"restart"})",
         "build the game again from its first scene, as on closing and reopening the app; the store\n"
         "is kept and the clock runs on",
         RestartCommand},
        {"teleport", {"x", "z"}, R"({"do":"teleport","x":X,"z":Z})",
         "put the active character at (X, Z), each from -10000 to 10000 (metres); says so on stderr\n"
         "while there is none",
         TeleportCommand},
        {"places", {}, R"({"do":"places"})",
         "print the scene's key places as [x, z]: wild, pastures, cashier, collector, upgrade, stable,\n"
         "exit (places not in the scene yet are absent). pastures, by index: {\"index\",\"kind\",\"gate\"\n"
         "(the unload station),\"pad\" (the pay pad, showing or not)}; cashier: the station where the\n"
         "player stands to take payments; collector: the middle of the volume where notes are picked up",
         PlacesCommand},
        {"keys", {}, R"({"do":"keys"})",
         "print the store keys of the player's entities: cash, level, capacity, capacityUpgrade, speed,\n"
         "speedUpgrade, animals (the stem before each kind's name), and pastures, by index:\n"
         "{\"index\",\"unlocked\",\"count\",\"pad\",\"paid\" (what its pad has taken)}, upgrade (the\n"
         "upgrade point shown), stable (the stable shown), exit: {\"paid\",\"reached\"} (set them before\n"
         "a restart to start from there)",
         KeysCommand},
        {"animals", {}, R"({"do":"animals"})",
         "print the live animals: {\"animals\":[{\"kind\",\"x\",\"y\",\"z\",\"state\",\"wild\"}]}", AnimalsCommand},
        {"ui", {}, R"({"do":"ui"})",
         "print what a player can tap on the HUD, in draw order (topmost last):\n"
         "{\"ui\":[{\"name\",\"kind\":\"button\"|\"page\",\"rect\":[X,Y,W,H],\"page\":NAME|null}]}: each drawn\n"
         "button and each page something is drawn in, the rectangle in screen pixels from the bottom\n"
         "left, \"page\" the page the entry sits on; a page is a full panel (the settings panel, ...):\n"
         "a UI object whose name ends in \"Page\" or \"Panel\". Tap a button at its rectangle's middle",
         UiCommand},
    };
    return commands;
}

const Command* FindCommand(std::string_view name)
{
    // Names are compared exactly, case included. An unknown name gives null, which the caller must
    // test before use.
    for (const Command& command : Commands())
        if (command.name == name) return &command;
    return nullptr;
}

Json ParseLine(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library counts lines inside the text, always line 1 here: keep what follows it.
        const std::string message = e.what();
        // The library's text puts its own error code and position before the first ": ". That part
        // is cut off and replaced by the column; a message without the separator is kept whole.
        const std::size_t reason = message.find(": ");
        throw Rejected{"not valid JSON at column " + std::to_string(e.byte) + ": " +
                       (reason == std::string::npos ? message : message.substr(reason + 2))};
    } catch (const Json::exception& e) {
        // Errors other than syntax arrive here, such as a number too large for a double like
        // 1e999. Their text starts with a bracketed code, which is dropped up to "] ".
        const std::string message = e.what();
        const std::size_t reason = message.find("] ");
        throw Rejected{"not valid JSON: " + (reason == std::string::npos ? message : message.substr(reason + 2))};
    }
}

bool IsBlank(std::string_view text)
{
    // True for an empty line as well. The carriage return is included because getline removes only
    // the newline, so an empty line of a file with Windows line ends still holds one.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

}  // namespace

// The runner keeps plain pointers and owns none of the three, so the host and both streams must
// outlive it. Game time starts out unlimited.
ScriptRunner::ScriptRunner(GameHost& host, std::ostream& out, std::ostream& errors)
    : host_(&host), out_(&out), errors_(&errors), gameSecondsLeft_(std::numeric_limits<double>::infinity())
{
}

bool ScriptRunner::RunLine(std::string_view text, std::int64_t lineNumber)
{
    // A blank line counts as success: it prints nothing and does not mark the script as rejected.
    if (IsBlank(text)) return true;
    try {
        const Json line = ParseLine(text);
        if (!line.is_object()) throw Rejected{std::string("a line must be one JSON object, not ") + line.type_name()};
        const auto name = line.find("do");
        if (name == line.end()) throw Rejected{"\"do\" is missing (the command's name)"};
        if (!name->is_string()) throw Rejected{"\"do\" must be a string"};
        // The temporary string lives until the end of this statement, which is enough because the
        // result points into the command table and not into the name.
        const Command* command = FindCommand(name->get<std::string>());
        if (!command) throw Rejected{"unknown command " + Quote(name->get<std::string>()) + " (see ranchsim --help)"};
        // Unknown fields are refused before the handler looks for missing ones, so a misspelt
        // "second" for run is reported by that name and not as a missing "seconds".
        for (const auto& item : line.items()) {
            if (item.key() == "do") continue;
            if (std::find(command->fields.begin(), command->fields.end(), item.key()) == command->fields.end())
                throw Rejected{"unknown field " + Quote(item.key()) + " for " + Quote(command->name)};
        }
        Call call{line, *host_, *out_, *errors_, lineNumber, outputFailed_, gameSecondsLeft_};
        command->run(call);
        return true;
    } catch (const Rejected& rejected) {
        *errors_ << "ranchsim: line " << lineNumber << ": " << rejected.what << '\n' << std::flush;
        // Set here and not reset by later good lines, so it records whether any line so far was
        // rejected.
        anyRejected_ = true;
        return false;
    }
}

void ScriptRunner::RunScript(std::istream& in)
{
    std::string text;
    // The result is ignored on purpose of the loop: a rejected line does not stop the ones after
    // it. Blank lines are counted too, so the numbers in messages match the lines of the file.
    for (std::int64_t lineNumber = 1; std::getline(in, text); ++lineNumber) RunLine(text, lineNumber);
}

std::string ScriptRunner::CommandHelp()
{
    std::string help;
    for (const Command& command : Commands()) {
        help.append("  ").append(command.synopsis).append("\n      ");
        for (const char c : command.meaning) {
            help.push_back(c);
            // Each line break inside a meaning is followed by the same six spaces as its first
            // line, so the table's texts hold no indentation of their own.
            if (c == '\n') help.append("      ");
        }
        help.push_back('\n');
    }
    return help;
}
