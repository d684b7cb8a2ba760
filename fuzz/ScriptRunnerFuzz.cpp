// Fuzz target: any bytes as a driver script, run against a fresh game over a throwaway store.
// Whatever the lines say, the driver must not crash, hang, overflow or leave the player somewhere
// that is not a number. Each input gets a second of game time at most, so one stays fast.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/host/GameHost.h"
#include "app/ranchsim/ScriptRunner.h"
#include "engine/store/MemoryStore.h"
#include "fuzz/PlayerCheck.h"

namespace {

// A frame costs a few milliseconds under the sanitizers: one second of game time keeps an input
// under half a second.
constexpr double kGameSecondsPerInput = 1.0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 1, 390, 844);
    host.UseSeededBytes();
    std::ostringstream out;
    std::ostringstream errors;
    ScriptRunner runner(host, out, errors);
    runner.LimitGameTime(kGameSecondsPerInput);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    runner.RunScript(script);
    AbortUnlessPlayerIsFinite(host, "ScriptRunnerFuzz");
    return 0;
}
