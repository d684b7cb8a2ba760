#pragma once
// The host facade: owns one running game and is all a front end (the headless driver, the browser
// client, tests, benchmarks) talks to. Screen space is pixels with the origin at the bottom left.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/RanchContent.h"
#include "engine/app/Application.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"

class CharacterMovment;
class SessionRecording;

enum class PointerPhase : std::uint8_t { Down, Move, Up };

struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    float x = 0.0f;
    float y = 0.0f;
};

// What the input side has seen, for front ends and tests to read back.
struct InputCounters {
    int downs = 0;
    int moves = 0;
    int ups = 0;
    float lastX = 0.0f;
    float lastY = 0.0f;
};

class GameHost {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    GameHost(std::unique_ptr<engine::KeyValueStore> store, std::uint64_t seed, int screenWidth, int screenHeight);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Runs one frame of dt seconds of game time (clamped by the engine).
    void Frame(double dt);
    // Runs whole frames of kFrameSeconds until `seconds` of game time have passed.
    void Run(double seconds);
    // Closes and reopens the game: the scene is built again from the boot scene, the store kept.
    // The application itself (its clock, generator and data assets) runs on.
    void Restart();
    // Shuffles draw their bytes from a generator seeded from the game's seed instead of the OS, so
    // that runs repeat exactly.
    void UseSeededBytes();

    // Pointer input in screen pixels (origin bottom left), delivered at the next frame.
    void PointerDown(int pointerId, float x, float y) { Queue({pointerId, PointerPhase::Down, x, y}); }
    void PointerMove(int pointerId, float x, float y) { Queue({pointerId, PointerPhase::Move, x, y}); }
    void PointerUp(int pointerId, float x, float y) { Queue({pointerId, PointerPhase::Up, x, y}); }
    void Resize(int width, int height);
    // The part of the screen a player fully sees: how far in from each edge (screen pixels) a notch,
    // a status bar or a home indicator reaches. The HUD keeps its counters and buttons inside it;
    // the world and the pointer positions keep the whole screen. Each inset is taken within 0 to
    // kMostSafeAreaInset (and recorded so).
    void SetSafeArea(int left, int top, int right, int bottom);
    static constexpr int kMostSafeAreaInset = 1 << 24;  // far beyond any screen; a float holds it exactly
    // Puts the active character (hunter on foot or rider) at (x, z) on the ground. False while the
    // scene has no active character. A place that is not finite leaves the character where it is.
    bool Teleport(float x, float z);

    // Each query is one JSON line; fields of systems that do not exist yet are absent. Floats are
    // written in their shortest form that reads back as the same float, so output repeats byte
    // for byte.
    // The player's state: time, frame, level, cash, capacity, carried, player, pastures
    // ({"index","kind","unlocked","pad","count","capacity","queued","customers","price"} by index;
    // price: what its pad still asks), tutorialStep, page (the open page: "end", "levelUp",
    // "upgrade", "settings" or null), paused (true while the settings panel stops the world; absent
    // otherwise), exit ({"shown","price","reached"}), wild, customers
    // ({"pasture","state","x","z"}), notes (banknotes waiting at the money collector).
    std::string StateJson() const;
    // The whole store as one JSON object, keys in byte order.
    std::string StoreJson() const;
    // The store keys of the player's entities, each pasture's {"index","unlocked","count","pad","paid"}
    // (paid: what its pad has taken so far), then upgrade (the upgrade point shown), stable (the
    // stable shown) and exit ({"paid","reached"}).
    std::string KeysJson() const;
    // The scene's key places as [x, z]: wild, pastures ({"index","kind","gate","pad"}: the unload
    // station and the pay pad), cashier (its station), collector (the centre of its volume),
    // upgrade, stable, exit.
    std::string PlacesJson() const;
    // The live animals: {"animals":[{"kind","x","y","z","state","wild"}]}.
    std::string AnimalsJson() const;
    // What a player can tap on the HUD: {"ui":[{"name","kind","rect","page"}]}, in draw order (the
    // topmost last). Each drawn button ("kind":"button", the object's name) and each page the
    // drawn pieces sit in ("kind":"page"); "rect" is [x, y, width, height] in screen pixels from
    // the bottom left; "page" names the nearest page above the entry, or null.
    // A page is a full panel of the HUD (the settings panel, ...): a UI object whose name ends in
    // kPageSuffix or kPanelSuffix, so content marks a page by naming it.
    std::string UiJson() const;
    static constexpr const char* kPageSuffix = "Page";
    static constexpr const char* kPanelSuffix = "Panel";

    // Replays. From StartRecording on, the host keeps the seed, the screen and the store as they
    // are then, and every frame's dt with the inputs given before it (pointers, resizes, safe areas,
    // restarts, teleports; a safe area set before the start is kept as the first input), with the state's hashes every 60 frames. Only a game that has not run a frame
    // yet can be recorded (the scene is not in the store): false otherwise, or when recording
    // already. Store writes made from outside (a script's "set") are not inputs and are not kept.
    bool StartRecording(const std::string& source);
    const SessionRecording* recording() const { return recording_.get(); }
    // The recording so far as a replay file (ReplayFile), ending with the state now; empty when
    // not recording.
    std::string ReplayText();
    // The hashes a replay's checkpoints compare: the scene (StateJson and AnimalsJson) and the store.
    std::uint64_t StateHash() const;
    std::uint64_t StoreHash() const;

    const InputCounters& input() const { return input_; }
    engine::Application& app() { return *app_; }
    const engine::Application& app() const { return *app_; }
    const RanchContent& content() const { return content_; }

private:
    CharacterMovment* ActiveCharacter() const;  // the character now on the ranch, if any
    void Queue(const PointerEvent& e);
    void DeliverInput();

    std::uint64_t seed_;
    engine::Random byteRandom_;  // the shuffles' bytes once UseSeededBytes is on
    std::unique_ptr<engine::Application> app_;
    RanchContent content_;
    std::vector<PointerEvent> pending_;
    InputCounters input_;
    bool seededBytes_ = false;
    std::unique_ptr<SessionRecording> recording_;
};
