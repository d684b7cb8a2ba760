// ranchsim: runs the game without a window, at frames of 1/60 s.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "content/RanchContent.h"
#include "core/data/CashEntity.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace {

const char* kUsage = R"(usage: ranchsim [--save FILE | --memory] [--seed N] [--seconds S]

Runs Lasso Ranch headless at 60 frames a second and prints the player's state as one JSON line.
  --save FILE   the save file (default: $XDG_DATA_HOME/lasso-ranch/save.db,
                or ~/.local/share/lasso-ranch/save.db)
  --memory      keep progress in memory only (nothing is written)
  --seed N      seed of the game's random generator (default 1)
  --seconds S   seconds of game time to run (default 5)
  --help        this text
)";

std::string DefaultSavePath()
{
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "lasso-ranch" / "save.db").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "lasso-ranch" / "save.db").string();
    return "lasso-ranch-save.db";
}

bool ParseNumber(const std::string& text, double& out)
{
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string savePath = DefaultSavePath();
    bool memory = false;
    double seed = 1;
    double seconds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](double& out) {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], out)) {
                std::cerr << "ranchsim: " << arg << " needs a number\n" << kUsage;
                std::exit(2);
            }
            ++i;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--memory") {
            memory = true;
        } else if (arg == "--save" && i + 1 < argc) {
            savePath = argv[++i];
        } else if (arg == "--seed") {
            value(seed);
        } else if (arg == "--seconds") {
            value(seconds);
        } else {
            std::cerr << "ranchsim: unknown argument " << arg << "\n" << kUsage;
            return 2;
        }
    }

    std::unique_ptr<engine::KeyValueStore> store;
    if (memory) store = std::make_unique<engine::MemoryStore>();
    else store = engine::SqliteStore::Open(savePath);

    engine::Application app(std::move(store), static_cast<std::uint64_t>(seed));
    const RanchContent content = LoadRanchContent(app);
    app.LoadScene(content.bootScene);
    const int frames = static_cast<int>(seconds * 60.0);
    for (int f = 0; f < frames; ++f) app.Frame(1.0 / 60.0);

    PlayerData& data = *content.playerData;
    std::cout << "{\"time\":" << app.time().time() << ",\"frame\":" << app.time().frameCount()
              << ",\"level\":" << static_cast<int>(data.levelEntity->GetAmount())
              << ",\"cash\":" << static_cast<int>(data.cashEntity->GetAmount())
              << ",\"capacity\":" << static_cast<int>(data.huntCapacityEntity->GetAmount("Player")) << "}\n";
    return 0;
}
