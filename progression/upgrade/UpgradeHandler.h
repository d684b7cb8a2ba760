#pragma once
// The upgrade point on the market. Its station stays hidden until the player first reaches
// level 2, then shows for good (a saved flag). It points the tutorial's upgrade step at itself
// once the station shows and the cash reaches 100, and looks again whenever money is collected
// or spent. Standing on the station opens the upgrade page through OnAboutToUpgradePlayer.
//
// Set-up: key (the flag's stem); playerData; station (a child object, inactive until the handler
// shows it); upgradePageHandler; upgradeTutorialHelper (may be left empty: no tutorial hooks).
#include <string>

#include "core/data/ISavable.h"
#include "core/events/LegacyGameEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}
class PlayerData;
class TutorialHelper;
class UpgradePageHandler;

class UpgradeHandler final : public engine::Component, public ISavable<bool> {
public:
    static constexpr int kStationLevel = 2;          // the station shows from this level on
    static constexpr int kTutorialCashAmount = 100;  // the upgrade step starts at this much cash

    std::string key;
    PlayerData* playerData = nullptr;
    engine::GameObject* station = nullptr;
    UpgradePageHandler* upgradePageHandler = nullptr;
    TutorialHelper* upgradeTutorialHelper = nullptr;

    // The station has been shown (stored under GetSaveKey(key), false until level 2).
    bool IsThisAvailable() const override;
    void SetIsThisAvailable(bool value) override;
    void Save(const std::string& storeKey, bool value) override;
    bool LoadSave(const std::string& storeKey, bool defaultValue) override;

    void OnAboutToUpgradePlayer();  // opens the page
    void CheckForUpgradeActivation();
    void OnUpgradeTutorialAction(const LegacyGameEvent::Parameters& parameters);

    void Start() override;
    void OnDestroy() override;

private:
    void RaiseUpgradeActions();  // asks the upgrade step's hooks to look again

    LegacyGameEvent* upgradeActions_ = nullptr;  // where OnUpgradeTutorialAction listens
    bool registered_ = false;
};
