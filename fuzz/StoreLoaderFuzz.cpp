// Fuzz target: any bytes as the store a game starts from. The game checks every saved value it
// reads against the range it can reach, so whatever the store holds (huge, negative or
// non-finite numbers, text where a number belongs) the game starts and plays quickly, across a
// restart too, without crashing and with the player somewhere finite.
//
// Input: one entry a line, "<type><key>=<value>" with type i (int), f (float) or s (string), e.g.
// "i#SAVE_KEY#_Cash=2147483647". Lines that do not parse are skipped.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/host/GameHost.h"
#include "engine/store/MemoryStore.h"
#include "fuzz/PlayerCheck.h"

namespace {

void Load(const std::string& text, engine::MemoryStore& store)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (line.size() < 2 || equals == std::string::npos || equals < 2) continue;
        const std::string key = line.substr(1, equals - 1);
        const std::string value = line.substr(equals + 1);
        errno = 0;
        char* end = nullptr;
        switch (line[0]) {
            case 'i': {
                const long long v = std::strtoll(value.c_str(), &end, 10);
                if (errno == 0 && end != value.c_str() && v >= INT_MIN && v <= INT_MAX) store.SetInt(key, static_cast<int>(v));
                break;
            }
            case 'f': {
                const float v = std::strtof(value.c_str(), &end);  // "nan", "inf" and 1e39 included
                if (end != value.c_str()) store.SetFloat(key, v);
                break;
            }
            case 's': store.SetString(key, value); break;
            default: break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto store = std::make_unique<engine::MemoryStore>();
    Load(std::string(reinterpret_cast<const char*>(data), size), *store);
    GameHost host(std::move(store), 1, 390, 844);
    host.UseSeededBytes();
    host.Run(0.5);
    host.PointerDown(0, 195, 200);  // walk a little: saved speeds and capacities come into play
    host.Run(0.1);
    host.PointerMove(0, 195, 400);
    host.Run(0.25);
    host.PointerUp(0, 195, 400);
    host.Restart();
    host.Run(0.5);
    AbortUnlessPlayerIsFinite(host, "StoreLoaderFuzz");
    return 0;
}
