// ranchsim: runs the game without a window, at frames of 1/60 s, driven by a script of JSON lines.
#include <cerrno>
#include <cstdint>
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
#include "app/ranchsim/ScriptRunner.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace {

const char* const kUsage = "usage: ranchsim [--save FILE | --memory] [--seed N] [--screen WxH] [--script FILE]\n";

std::string Help()
{
    return std::string(kUsage) + R"(
Runs Lasso Ranch without a window, at frames of 1/60 s of game time, and carries out a script:
one JSON command a line, from --script FILE or else from standard input. Lines run as they
arrive and every reply is one JSON line on standard output, flushed at once, so a program can
drive ranchsim through a pipe. The same seed, save and script give the same output byte for byte.

Options:
  --save FILE    the save file (SQLite). Default: $XDG_DATA_HOME/lasso-ranch/save.db, or
                 ~/.local/share/lasso-ranch/save.db without XDG_DATA_HOME
  --memory       keep progress in memory only: start from a fresh store, write no file
  --seed N       seed of the game's random numbers, 0 to 18446744073709551615 (default 1)
  --screen WxH   screen size in pixels (default 1080x1920)
  --script FILE  read the commands from FILE instead of standard input
  --help         this text

Commands:
)" + ScriptRunner::CommandHelp() +
           R"(
A line that is not one JSON object with a known "do", or whose fields are missing, unknown,
of the wrong type or out of range, is skipped with one line "ranchsim: line N: <what is wrong>"
on standard error; the script goes on. Blank lines are skipped.

Exit status: 0 when every line ran, 2 when a line was rejected or the arguments are wrong.

Example:
  printf '%s\n' '{"do":"run","seconds":1}' '{"do":"state"}' | ranchsim --memory
)";
}

[[noreturn]] void BadArguments(const std::string& problem)
{
    std::cerr << "ranchsim: " << problem << "\n" << kUsage << "Try 'ranchsim --help' for more.\n";
    std::exit(2);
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
    // Arguments
    std::optional<std::string> savePath;
    bool memory = false;
    std::uint64_t seed = 1;
    engine::ScreenSize screen;
    std::optional<std::string> scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) BadArguments(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << Help();
            return 0;
        } else if (arg == "--memory") {
            memory = true;
        } else if (arg == "--save") {
            savePath = value();
            if (savePath->empty()) BadArguments("--save needs a file name");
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
        } else {
            BadArguments("unknown argument '" + arg + "'");
        }
    }
    if (memory && savePath) BadArguments("--save and --memory exclude each other");

    std::ifstream scriptFile;
    if (scriptPath) {
        scriptFile.open(*scriptPath);
        if (!scriptFile) BadArguments("cannot read the script " + *scriptPath);
    }

    // The store: a throwaway one, or the save file (its folder made for the default place).
    std::unique_ptr<engine::KeyValueStore> store;
    if (memory) {
        store = std::make_unique<engine::MemoryStore>();
    } else {
        if (!savePath) {
            savePath = DefaultSavePath();
            std::error_code ignored;  // a folder that cannot be made: the store says so when it opens
            std::filesystem::create_directories(std::filesystem::path(*savePath).parent_path(), ignored);
        }
        store = engine::SqliteStore::Open(*savePath, std::cerr);
    }

    // The game and its script
    GameHost host(std::move(store), seed, screen.width, screen.height);
    host.UseSeededBytes();  // shuffles repeat with the seed
    ScriptRunner runner(host, std::cout, std::cerr);
    if (!scriptPath && isatty(STDIN_FILENO))
        std::cerr << "ranchsim: reading commands from the terminal, one JSON object a line (--help lists them)\n";
    runner.RunScript(scriptPath ? static_cast<std::istream&>(scriptFile) : std::cin);
    return runner.anyRejected() ? 2 : 0;
}
