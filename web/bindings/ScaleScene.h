#pragma once
// The game at scale, the same scenes natively (bench/ScaleBench.cpp) and in wasm
// (web/scripts/scale-bench.mjs): the real ranch with its content, either
//   - a wild-hunt ground holding `animals` wild animals (the level's own spawn pass, topped up
//     through the spawner with every kind in turn) and the hunter walking a circle among them,
//     pushed by a thumb on the joystick, so that the animals near him flee; or
//   - the busiest ranch of the economy: the first `pastures` pastures unlocked and full and 90 s of
//     game time for the customers to come, buy, follow and fill the pay line.
// Frame() is one frame of the module's C++ side: the game's frame, then the render snapshot.
#include <memory>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshot.h"
#include "engine/store/MemoryStore.h"

class ScaleScene {
public:
    static constexpr int kAllPastures = 8;

    // The wild-hunt ground with `animals` animals (at least what the level's first pass brings,
    // up to 10).
    static std::unique_ptr<ScaleScene> WildHunt(int animals);
    // The busiest ranch with the first `pastures` pastures full.
    static std::unique_ptr<ScaleScene> BusiestRanch(int pastures = kAllPastures);

    // The store of the busiest ranch: pastures unlocked at capacity, the level past them, the
    // tutorial behind the player.
    static std::unique_ptr<engine::MemoryStore> BusyRanchStore(int pastures);

    void Frame();
    int liveAnimals() const;

    GameHost& host() { return *host_; }
    const RenderSnapshot& snapshot() const { return snapshot_; }

private:
    explicit ScaleScene(std::unique_ptr<engine::MemoryStore> store);
    void PushThumb();

    std::unique_ptr<GameHost> host_;
    RenderSnapshot snapshot_;
    bool walking_ = false;  // the hunter circles on the wild-hunt ground
    int thumbFrame_ = 0;
};
