// The wasm module's JavaScript API (embind). One `Game` wraps one GameHost over the browser's
// localStorage, or over a read copy of it when another tab owns the save. Per frame the client
// calls frame(dt), then snapshot(): that builds and packs the render snapshot and returns the
// changes text; snapshotFloats() and snapshotIds() are views over wasm memory. Take them after
// snapshot() and read them before the next frame() or snapshot(): those may grow the memory,
// which leaves older views empty.
//
// The page's game records its session from the start (seeded shuffles, so it repeats), and
// replayText() exports it as a replay file. A game made from a replay file's text plays that
// session instead, over a fresh in-memory store from the file's save: replayStep() plays its
// next recorded frame, and the player's own save is never touched. With the autopilot on, each
// frame() first lets it queue its touches, as a finger would.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/autopilot/Autopilot.h"
#include "app/host/GameHost.h"
#include "app/host/RenderSnapshot.h"
#include "app/host/SaveFile.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "app/host/SkippedFrameEvents.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "core/game/GameManager.h"
#include "engine/store/LocalStorageStore.h"
#include "progression/unlock/RanchStats.h"
#include "web/bindings/ProbeObjects.h"
#include "web/bindings/ScaleScene.h"
#include "web/bindings/SnapshotPacker.h"

namespace {

using emscripten::val;

class Game {
public:
    Game(int width, int height, double seed) : Game(width, height, seed, false) {}
    // With `readCopy` the game plays on what the save holds and never writes it.
    Game(int width, int height, double seed, bool readCopy)
        : Game(std::make_unique<engine::LocalStorageStore>(
                   engine::LocalStorageStore::kDefaultPrefix,
                   readCopy ? engine::LocalStorageStore::Access::ReadCopy : engine::LocalStorageStore::Access::Owner),
               width, height, seed)
    {
    }
    // Plays a replay file's session (throws, with the line and what is wrong, for a bad file).
    explicit Game(const std::string& replayText)
        : store_(nullptr), player_(std::make_unique<ReplayPlayer>(ReplayFile::Parse(replayText))), host_(&player_->host())
    {
    }

    void frame(double dt)
    {
        if (player_) return;  // a replay's frames come from its file (replayStep)
        if (autopilot_) autopilot_->BeforeFrame();
        skipped_.BeforeFrame(*host_);
        host_->Frame(dt);
    }
    void pointerDown(int id, float x, float y) { host_->PointerDown(id, x, y); }
    void pointerMove(int id, float x, float y) { host_->PointerMove(id, x, y); }
    void pointerUp(int id, float x, float y) { host_->PointerUp(id, x, y); }
    void resize(int width, int height) { host_->Resize(width, height); }
    // The safe area: the page's notch and bars, in host pixels (a replay plays the ones it recorded).
    void setSafeArea(int left, int top, int right, int bottom)
    {
        if (!player_) host_->SetSafeArea(left, top, right, bottom);
    }
    bool teleport(float x, float z) { return host_->Teleport(x, z); }

    std::string stateJson() const { return host_->StateJson(); }
    std::string storeJson() const { return host_->StoreJson(); }
    std::string keysJson() const { return host_->KeysJson(); }
    std::string placesJson() const { return host_->PlacesJson(); }
    std::string animalsJson() const { return host_->AnimalsJson(); }
    InputCounters input() const { return host_->input(); }

    // Between frames: the value lands at once, as a frame of its own.
    void setStoreInt(const std::string& key, int value)
    {
        host_->app().store().SetInt(key, value);
        host_->app().store().EndFrame();
    }
    // The value lands with whatever the next frame writes, in the same journal.
    void stageStoreInt(const std::string& key, int value) { host_->app().store().SetInt(key, value); }
    // Lands what is staged now, as the end of a frame does.
    void endStoreFrame() { host_->app().store().EndFrame(); }
    int getStoreInt(const std::string& key, int defaultValue) const { return host_->app().store().GetInt(key, defaultValue); }
    bool storePersistent() const { return store_ && store_->isPersistent(); }
    bool storeReadCopy() const { return !store_ || store_->isReadCopy(); }

    // The session so far as a replay file ('' for a replay being played).
    std::string replayText() { return player_ ? std::string() : host_->ReplayText(); }
    // The hashes a replay compares, as 16 hex digits each: {"state":HEX,"store":HEX}.
    std::string hashesJson() const
    {
        return "{\"state\":\"" + SessionRecording::HashText(host_->StateHash()) + "\",\"store\":\"" +
               SessionRecording::HashText(host_->StoreHash()) + "\"}";
    }

    bool isReplay() const { return player_ != nullptr; }
    // Plays the replay's next frame; false once it has ended.
    bool replayStep()
    {
        if (!player_ || player_->finished()) return false;
        skipped_.BeforeFrame(*host_);
        for (const ReplayPlayer::Check& check : player_->Step()) {
            ++checks_;
            if (!check.matches() && mismatchAt_ < 0) mismatchAt_ = static_cast<double>(check.reached.frame);
        }
        return true;
    }
    // {"frame","frames","finished","checks","mismatch" (the first frame that differed, or null)}.
    std::string replayStatusJson() const
    {
        if (!player_) return "null";
        return "{\"frame\":" + std::to_string(player_->frame()) + ",\"frames\":" + std::to_string(player_->replay().frameCount()) +
               ",\"finished\":" + (player_->finished() ? "true" : "false") + ",\"checks\":" + std::to_string(checks_) +
               ",\"mismatch\":" + (mismatchAt_ < 0 ? std::string("null") : std::to_string(static_cast<long long>(mismatchAt_))) + "}";
    }

    // The game plays itself from the next frame on, until the goal: "exit", "tutorial" or
    // "level" (with the level to reach). False for a replay.
    bool startAutopilot(const std::string& goal, int level)
    {
        if (player_ || autopilot_) return false;
        AutopilotGoal g;
        g.kind = goal == "tutorial" ? AutopilotGoal::Kind::Tutorial : goal == "level" ? AutopilotGoal::Kind::Level : AutopilotGoal::Kind::Exit;
        g.level = level;
        autopilot_ = std::make_unique<Autopilot>(*host_, g);
        return true;
    }
    // null without the autopilot, else {"done","milestones":[{"milestone",...}, ...]} (all so far).
    std::string autopilotJson() const
    {
        if (!autopilot_) return "null";
        std::string text = std::string("{\"done\":") + (autopilot_->done() ? "true" : "false") + ",\"milestones\":[";
        const auto& milestones = autopilot_->telemetry().milestones;
        for (std::size_t i = 0; i < milestones.size(); ++i)
            text += (i ? "," : "") + AutopilotTelemetry::MilestoneJson(milestones[i]);
        return text + "]}";
    }

    std::string snapshot()
    {
        BuildRenderSnapshot(*host_, snapshot_);
        skipped_.AddTo(snapshot_);  // several frames a picture: their sounds and buzzes too
        packer_.Pack(snapshot_);
        return packer_.changes();
    }
    val snapshotFloats() const
    {
        return val(emscripten::typed_memory_view(packer_.floats().size(), packer_.floats().data()));
    }
    val snapshotIds() const { return val(emscripten::typed_memory_view(packer_.ids().size(), packer_.ids().data())); }
    void resetSnapshot() { packer_.Reset(); }

    int spawnProbes(int count) { return SpawnProbeObjects(*host_, count); }

    // Save files: the whole store as a file the player keeps, and back. An import replaces the
    // store in one landed frame, or refuses with the reason and changes nothing; the page then
    // reloads, so no running game writes over what was imported.
    std::string exportSave() const { return SaveFile::Write(host_->app().store()); }
    std::string importSave(const std::string& text)
    {
        if (player_) return "a replay is playing: its save is not yours to replace";
        if (storeReadCopy()) return "Lasso Ranch is open in another tab, which holds the save: import it there, or close that tab first";
        try {
            SaveFile::Import(host_->app().store(), text);
        } catch (const SaveFileError& error) {
            return error.what();
        }
        if (!store_->isPersistent()) return "the browser did not let the game keep the save (storage is full or off)";
        return {};
    }
    // The player has something to lose: the ranch has earned money.
    bool hasProgress() const { return host_->app().store().GetInt(GameManager::GetSaveKey(RanchStats::kCashEarnedKey), 0) > 0; }

private:
    Game(std::unique_ptr<engine::LocalStorageStore> store, int width, int height, double seed)
        : store_(store.get()),
          ownHost_(std::make_unique<GameHost>(std::move(store), static_cast<std::uint64_t>(seed), width, height)),
          host_(ownHost_.get())
    {
        host_->UseSeededBytes();  // shuffles repeat with the seed, as in ranchsim
        host_->StartRecording("browser");
    }

    engine::LocalStorageStore* store_;  // owned by the host's application; null for a replay
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<GameHost> ownHost_;
    GameHost* host_;  // ownHost_, or the replay player's
    std::unique_ptr<Autopilot> autopilot_;
    int checks_ = 0;
    double mismatchAt_ = -1.0;
    RenderSnapshot snapshot_;
    SnapshotPacker packer_;
    // Sounds and vibrations: the frames run since the last snapshot keep theirs for the next one.
    SkippedFrameEvents skipped_;
};

// A C++ exception never leaves the module as it is: the module unwinds with wasm's own exception
// handling, whose exceptions reach JS as opaque objects. Every bound call catches it instead and
// throws the page a number, the address of a copy of the exception that lives until the next one
// (exceptionMessage reads it).
[[noreturn]] void ThrowToPage(const std::exception& error)
{
    static std::runtime_error last("");
    last = std::runtime_error(error.what());
    val(reinterpret_cast<std::intptr_t>(static_cast<const std::exception*>(&last))).throw_();
}

template <auto Method>
struct Guarded;
template <typename R, typename... A, R (Game::*Method)(A...)>
struct Guarded<Method> {
    static R Call(Game& game, A... args)
    {
        try {
            return (game.*Method)(std::forward<A>(args)...);
        } catch (const std::exception& error) {
            ThrowToPage(error);
        }
    }
};
template <typename R, typename... A, R (Game::*Method)(A...) const>
struct Guarded<Method> {
    static R Call(const Game& game, A... args)
    {
        try {
            return (game.*Method)(std::forward<A>(args)...);
        } catch (const std::exception& error) {
            ThrowToPage(error);
        }
    }
};

template <typename... A>
Game* NewGame(A... args)
{
    try {
        return new Game(std::forward<A>(args)...);
    } catch (const std::exception& error) {
        ThrowToPage(error);
    }
}

std::string ExceptionMessage(std::intptr_t address)
{
    if (address == 0) return "unknown error";
    return reinterpret_cast<const std::exception*>(address)->what();
}

// Lets the client (and its test) check that a thrown message gets through.
void ThrowTestError(const std::string& message)
{
    try {
        throw std::runtime_error(message);
    } catch (const std::exception& error) {
        ThrowToPage(error);
    }
}

}  // namespace

EMSCRIPTEN_BINDINGS(lasso)
{
    using namespace emscripten;

    value_object<InputCounters>("InputCounters")
        .field("downs", &InputCounters::downs)
        .field("moves", &InputCounters::moves)
        .field("ups", &InputCounters::ups)
        .field("lastX", &InputCounters::lastX)
        .field("lastY", &InputCounters::lastY);

    constant("headerFloats", SnapshotPacker::kHeaderFloats);
    constant("objectFloats", SnapshotPacker::kObjectFloats);

    class_<Game>("Game")
        .constructor(&NewGame<int, int, double>)
        .constructor(&NewGame<int, int, double, bool>)
        .constructor(&NewGame<const std::string&>)
        .function("frame", &Guarded<&Game::frame>::Call)
        .function("pointerDown", &Guarded<&Game::pointerDown>::Call)
        .function("pointerMove", &Guarded<&Game::pointerMove>::Call)
        .function("pointerUp", &Guarded<&Game::pointerUp>::Call)
        .function("resize", &Guarded<&Game::resize>::Call)
        // The safe area
        .function("setSafeArea", &Guarded<&Game::setSafeArea>::Call)
        .function("teleport", &Guarded<&Game::teleport>::Call)
        .function("stateJson", &Guarded<&Game::stateJson>::Call)
        .function("storeJson", &Guarded<&Game::storeJson>::Call)
        .function("keysJson", &Guarded<&Game::keysJson>::Call)
        .function("placesJson", &Guarded<&Game::placesJson>::Call)
        .function("animalsJson", &Guarded<&Game::animalsJson>::Call)
        .function("input", &Guarded<&Game::input>::Call)
        .function("setStoreInt", &Guarded<&Game::setStoreInt>::Call)
        .function("stageStoreInt", &Guarded<&Game::stageStoreInt>::Call)
        .function("endStoreFrame", &Guarded<&Game::endStoreFrame>::Call)
        .function("getStoreInt", &Guarded<&Game::getStoreInt>::Call)
        .function("storePersistent", &Guarded<&Game::storePersistent>::Call)
        .function("storeReadCopy", &Guarded<&Game::storeReadCopy>::Call)
        .function("snapshot", &Guarded<&Game::snapshot>::Call)
        .function("snapshotFloats", &Guarded<&Game::snapshotFloats>::Call)
        .function("snapshotIds", &Guarded<&Game::snapshotIds>::Call)
        .function("resetSnapshot", &Guarded<&Game::resetSnapshot>::Call)
        .function("spawnProbes", &Guarded<&Game::spawnProbes>::Call)
        .function("replayText", &Guarded<&Game::replayText>::Call)
        .function("hashesJson", &Guarded<&Game::hashesJson>::Call)
        .function("isReplay", &Guarded<&Game::isReplay>::Call)
        .function("replayStep", &Guarded<&Game::replayStep>::Call)
        .function("replayStatusJson", &Guarded<&Game::replayStatusJson>::Call)
        .function("startAutopilot", &Guarded<&Game::startAutopilot>::Call)
        .function("autopilotJson", &Guarded<&Game::autopilotJson>::Call)
        // save files
        .function("exportSave", &Guarded<&Game::exportSave>::Call)
        .function("importSave", &Guarded<&Game::importSave>::Call)
        .function("hasProgress", &Guarded<&Game::hasProgress>::Call);

    function("exceptionMessage", &ExceptionMessage);
    function("throwTestError", &ThrowTestError);
}

// The scaling benchmark's scenes (web/scripts/scale-bench.mjs; bench/ScaleBench.cpp natively):
// new ScaleScene(n) is the wild-hunt ground with n animals and the hunter circling among them,
// new ScaleScene(0) the busiest ranch; frame() runs one game frame and builds its snapshot.
namespace {

ScaleScene* NewScaleScene(int animals)
{
    return (animals > 0 ? ScaleScene::WildHunt(animals) : ScaleScene::BusiestRanch()).release();
}

int ScaleSceneObjects(const ScaleScene& scene) { return static_cast<int>(scene.snapshot().objects.size()); }

}  // namespace

EMSCRIPTEN_BINDINGS(lasso_scale)
{
    using namespace emscripten;
    class_<ScaleScene>("ScaleScene")
        .constructor(&NewScaleScene)
        .function("frame", &ScaleScene::Frame)
        .function("animals", &ScaleScene::liveAnimals)
        .function("objects", &ScaleSceneObjects);
}
