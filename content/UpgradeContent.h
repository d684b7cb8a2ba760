#pragma once
// The upgrade point: its price lists (designer data), the station on the market and the upgrade
// page on the HUD.
//
// Wiring, in the ranch scene builder, after the HUD's counters:
//   AddUpgradePoint(scene, hud, playerData, content.tutorial.upgrade, content.audio.clickSFX);
#include <vector>

namespace engine {
class Assets;
class Canvas;
class GameObject;
class Scene;
}  // namespace engine
class PlayerData;
class SimpleAudioEvent;
class TutorialHelper;
class UpgradeActionStation;
class UpgradeData;
class UpgradeHandler;
class UpgradePageHandler;

struct UpgradeTuning {
    const char* key;                          // stem of the station's shown flag
    std::vector<int> capacityUpgradePrices;   // one purchase per entry
    std::vector<int> speedUpgradePrices;
    float onStationStayTime;                  // seconds on the mat before the page opens
};

// The values the ranch ships with.
const UpgradeTuning& DefaultUpgradeTuning();

// The "UpgradeData" asset, filled from tuning (found when it exists already).
UpgradeData& CreateUpgradeData(engine::Assets& assets, const UpgradeTuning& tuning);

// The pieces AddUpgradePoint built.
struct UpgradePoint {
    UpgradeHandler* handler = nullptr;        // on "UpgradePoint", at the station's place
    engine::GameObject* station = nullptr;    // "UpgradeStation": the mat, hidden until level 2
    UpgradeActionStation* actionStation = nullptr;
    UpgradePageHandler* page = nullptr;       // on "UpgradePage", closed
};

// The upgrade point at RanchLayout::UpgradeStation() and its page under hud. upgradeStep (the
// tutorial's upgrade step) and click (the buttons' sound) may be null.
UpgradePoint AddUpgradePoint(engine::Scene& scene, engine::Canvas& hud, PlayerData& playerData,
                             TutorialHelper* upgradeStep, SimpleAudioEvent* click,
                             const UpgradeTuning& tuning = DefaultUpgradeTuning());
