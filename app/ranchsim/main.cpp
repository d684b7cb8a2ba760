// ranchsim: runs the game without a window, at frames of 1/60 s, driven by a script of JSON lines.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/host/GameHost.h"
#include "app/ranchsim/AutopilotRun.h"
#include "app/ranchsim/ReplayRun.h"
#include "app/ranchsim/ScriptRunner.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace {

const char* const kUsage =
    "usage: ranchsim [--save FILE [--copy-if-in-use] | --memory] [--seed N] [--screen WxH] [--script FILE]\n"
    "               [--autopilot [--until GOAL] [--most S] [--emit-script FILE] [--telemetry FILE]]\n"
    "               [--record FILE] | --replay FILE\n";

// Exit statuses; when several apply, the first in this order: bad arguments or an unreadable
// script, an unusable save, unwritable replies, progress in memory only, a rejected line.
enum ExitStatus {
    kDone = 0,
    kBadInput = 2,       // bad arguments, an unreadable script, or a rejected line
    kSaveUnusable = 3,   // the save is not a save, is empty, or another process holds it
    kRepliesLost = 4,    // the replies could not be written
    kProgressUnsaved = 5,  // the game ran, but its progress is in memory only at the end
};

std::string Help()
{
    return std::string(kUsage) + R"(
Runs Lasso Ranch without a window, at frames of 1/60 s of game time, and carries out a script:
one JSON command a line, from --script FILE or else from standard input. Lines run as they
arrive and every reply is one JSON line on standard output, flushed at once, so a program can
drive ranchsim through a pipe. The same seed, save and script give the same output byte for byte.

Options:
  --save FILE    the save file (SQLite). Default: $XDG_DATA_HOME/lasso-ranch/save.db, or
                 ~/.local/share/lasso-ranch/save.db without XDG_DATA_HOME. A missing file is
                 made; a file that is not a save (or is empty) is refused and left as it is; a
                 damaged save is moved aside. One game at a time owns a save
  --copy-if-in-use  when another game holds the save, play on a copy of it in memory instead
                 of stopping (the copy is never written)
  --memory       keep progress in memory only: start from a fresh store, write no file
  --seed N       seed of the game's random numbers, 0 to 18446744073709551615 (default 1)
  --screen WxH   screen size in pixels (default 1080x1920)
  --script FILE  read the commands from FILE instead of standard input
  --help         this text
)" + AutopilotRun::Help() + ReplayRun::Help() + R"(

Commands:
)" + ScriptRunner::CommandHelp() +
           R"(
A line that is not one JSON object with a known "do", or whose fields are missing, unknown,
of the wrong type or out of range, is skipped with one line "ranchsim: line N: <what is wrong>"
on standard error; the script goes on. Blank lines are skipped.

Exit status (when several apply, the first in this list that applies, a rejected line last):
  0  every line ran and all progress is in the save file (or --memory)
  2  bad arguments, or the script cannot be read (missing, a folder, a read error)
  3  the save cannot be used: not a save, an empty file, or in use by another game (without
     --copy-if-in-use); nothing runs and the file is left as it is
  4  the replies could not be written (standard output closed or full)
  5  the game ran, but its progress could not be written to the save and is lost at exit
  6  the autopilot did not reach its goal within --most seconds of game time
  7  a replay went another way: a checkpoint's hashes did not match
  2  a line was rejected

Example:
  printf '%s\n' '{"do":"run","seconds":1}' '{"do":"state"}' | ranchsim --memory
)";
}

[[noreturn]] void BadArguments(const std::string& problem)
{
    std::cerr << "ranchsim: " << problem << "\n" << kUsage << "Try 'ranchsim --help' for more.\n";
    std::exit(kBadInput);
}

std::string DefaultSavePath()
{
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "lasso-ranch" / "save.db").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "lasso-ranch" / "save.db").string();
    return "lasso-ranch-save.db";
}

std::optional<std::uint64_t> ParseSeed(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// "WxH" with both sides from 1 to 16384.
std::optional<engine::ScreenSize> ParseScreen(const std::string& text)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto side = [](const std::string& digits) -> int {
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
        const int v = std::stoi(digits);
        return v <= 16384 ? v : 0;
    };
    const int width = side(text.substr(0, x));
    const int height = side(text.substr(x + 1));
    if (width <= 0 || height <= 0) return std::nullopt;
    return engine::ScreenSize{width, height};
}

}  // namespace

int main(int argc, char** argv)
{
    // A reader that went away makes a write fail (and the exit status say so) instead of killing us.
    std::signal(SIGPIPE, SIG_IGN);

    // Arguments
    std::optional<std::string> savePath;
    bool memory = false;
    bool copyIfInUse = false;
    std::uint64_t seed = 1;
    engine::ScreenSize screen;
    std::optional<std::string> scriptPath;
    std::optional<std::string> recordPath;
    AutopilotRun::Options autopilot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) BadArguments(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << Help() << std::flush;
            return std::cout ? kDone : kRepliesLost;
        } else if (arg == "--memory") {
            memory = true;
        } else if (arg == "--save") {
            savePath = value();
            if (savePath->empty()) BadArguments("--save needs a file name");
        } else if (arg == "--copy-if-in-use") {
            copyIfInUse = true;
        } else if (arg == "--seed") {
            const std::string text = value();
            const auto parsed = ParseSeed(text);
            if (!parsed) BadArguments("--seed needs a whole number from 0 to 18446744073709551615, not '" + text + "'");
            seed = *parsed;
        } else if (arg == "--screen") {
            const std::string text = value();
            const auto parsed = ParseScreen(text);
            if (!parsed) BadArguments("--screen needs WxH in pixels (each 1 to 16384), like 1080x1920, not '" + text + "'");
            screen = *parsed;
        } else if (arg == "--script") {
            scriptPath = value();
        } else if (arg == "--record") {
            recordPath = value();
        } else if (arg == "--replay") {
            if (argc != 3) BadArguments("--replay FILE takes no other option");
            return ReplayRun::Play(value(), std::cout, std::cerr);
        } else if (std::string problem; AutopilotRun::TakeArgument(arg, value, autopilot, problem)) {
            if (!problem.empty()) BadArguments(problem);
        } else {
            BadArguments("unknown argument '" + arg + "'");
        }
    }
    if (memory && savePath) BadArguments("--save and --memory exclude each other");
    if (memory && copyIfInUse) BadArguments("--copy-if-in-use is for a save file, not --memory");

    // The script is checked before the save is touched.
    std::ifstream scriptFile;
    if (scriptPath) {
        std::error_code error;
        if (std::filesystem::is_directory(*scriptPath, error)) BadArguments("cannot read the script " + *scriptPath + ": it is a folder");
        scriptFile.open(*scriptPath);
        if (!scriptFile) BadArguments("cannot read the script " + *scriptPath);
    }

    // The store: a throwaway one, or the save file (its folder made for the default place). The
    // save's own line on standard error says what is wrong with a save that cannot be used.
    std::unique_ptr<engine::KeyValueStore> store;
    engine::SqliteStore* saveFile = nullptr;  // the store writing the save file, when there is one
    if (memory) {
        store = std::make_unique<engine::MemoryStore>();
    } else {
        if (!savePath) {
            savePath = DefaultSavePath();
            std::error_code ignored;  // a folder that cannot be made: the store says so when it opens
            std::filesystem::create_directories(std::filesystem::path(*savePath).parent_path(), ignored);
        }
        engine::SqliteStoreOptions options;
        options.copyIfInUse = copyIfInUse;
        engine::SqliteStoreOpen opened = engine::SqliteStore::OpenSave(*savePath, std::cerr, options);
        if (!opened.store) return kSaveUnusable;
        if (opened.outcome != engine::SaveOpenOutcome::Copy) saveFile = opened.store.get();
        store = std::move(opened.store);
    }

    // The game and its script
    GameHost host(std::move(store), seed, screen.width, screen.height);
    host.UseSeededBytes();  // shuffles repeat with the seed
    if (recordPath) host.StartRecording("ranchsim");
    ScriptRunner runner(host, std::cout, std::cerr);
    if (!scriptPath && !autopilot.on && isatty(STDIN_FILENO))
        std::cerr << "ranchsim: reading commands from the terminal, one JSON object a line (--help lists them)\n";
    std::istream& script = scriptPath ? static_cast<std::istream&>(scriptFile) : std::cin;
    const int autopilotStatus = autopilot.on ? AutopilotRun::Run(host, seed, autopilot, std::cout, std::cerr) : 0;
    if (!autopilot.on) runner.RunScript(script);

    // The end: what the last lines wrote goes to the file now, so its state is known.
    host.app().store().EndFrame();
    std::cout.flush();
    if (recordPath && !ReplayRun::Write(host, *recordPath, std::cerr)) return kBadInput;
    // std::cin reads through C's stdin, whose read errors (standard input a folder, say) look like
    // its end to the stream.
    const bool unread = !autopilot.on && (script.bad() || (!scriptPath && std::ferror(stdin)));
    if (unread) {
        std::cerr << "ranchsim: cannot read " << (scriptPath ? "the script " + *scriptPath : std::string("standard input"))
                  << " to its end\n";
        return kBadInput;
    }
    if (runner.outputFailed() || !std::cout) return kRepliesLost;
    if (saveFile && !saveFile->IsPersistent()) {
        std::cerr << "ranchsim: progress is in memory only; the save file " << *savePath << " does not have it all\n";
        return kProgressUnsaved;
    }
    if (autopilotStatus != 0) return autopilotStatus;
    return runner.anyRejected() ? kBadInput : kDone;
}
