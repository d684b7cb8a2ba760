#pragma once
// The ranch's pay pads and the world exit: an Unlocker (with its floor clips) on every pasture's
// pad, opening that pasture when paid; the price signs' layer on the HUD; the exit's gate, its
// information sign with the level it needs, its pad and the end page the pad opens; and the
// player's totals that page shows.
//
// Wiring, in the ranch scene builder, after the market trade (it needs the pastures' handlers):
//   AddUnlocks(scene, market, hud, mainCamera, playerData, content.money, content.audio.clickSFX);
#include <string>
#include <vector>

namespace engine {
class Assets;
class Camera;
class Canvas;
class GameObject;
class Scene;
}  // namespace engine
class PasturePriceSign;
class PasturePriceSignHandler;
class PlayerData;
class RanchStats;
class SimpleAudioEvent;
class Unlocker;
class WorldExitHandler;
class WorldExitPageHandler;
struct MarketScene;
struct MoneyContent;

// One pad's designer values.
struct UnlockPadTuning {
    std::string saveKey;  // the paid amount is saved under it
    int unlockPrice = 0;
};

struct UnlockTuning {
    std::vector<UnlockPadTuning> pasturePads;  // pasture i's pad
    UnlockPadTuning worldExitPad;
    int worldExitLevel = 1;     // the level from which the exit pad shows
    float padTime = 0.1f;       // seconds between two throws while the player stands still
    float priceTagHeight = 2.5f;  // metres above a pad where its price sign hangs
};

// The values the ranch ships with: every price in one table.
const UnlockTuning& DefaultUnlockTuning();

// The price sign template: a "PriceSign" tag with the remaining price in plain digits.
PasturePriceSign& CreatePasturePriceSignPrefab(engine::Assets& assets);

struct UnlockArea {
    std::vector<Unlocker*> pasturePads;  // in pasture order
    PasturePriceSignHandler* priceSigns = nullptr;
    Unlocker* worldExitPad = nullptr;
    engine::GameObject* worldExitInfo = nullptr;  // "WorldExitInfo": the sign shown below the level
    WorldExitHandler* worldExit = nullptr;
    WorldExitPageHandler* endPage = nullptr;  // its page is "EndPage"
    RanchStats* stats = nullptr;
};

UnlockArea AddUnlocks(engine::Scene& scene, const MarketScene& market, engine::Canvas& hud, engine::Camera& mainCamera,
                      PlayerData& playerData, const MoneyContent& money, SimpleAudioEvent* click = nullptr,
                      const UnlockTuning& tuning = DefaultUnlockTuning());
