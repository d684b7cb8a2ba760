#pragma once
// The upgrade page: each upgrade's level and price, its buy button enabled only while the cash
// covers the price, and "Maxed" once the price list is used up. While the tutorial's upgrade
// step is still to do, a hand points at the capacity button for the first two purchases and the
// close button stays hidden until the player buys. The joystick is switched off while the page
// shows, so a tap on the page never walks the hunter away.
//
// Set-up: the handler sits on the page's root object (inactive while closed; every showing
// recomputes the texts and buttons); upgradeData; playerData; the four texts; the two buy
// buttons bound to OnCapactityUpgrade and OnSpeedUpgarde; exitButtonObject, the close button,
// bound to OnCloseButton; handPrefab; upgradeTutorialHelper (may be left empty: no hand).
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class HandTutorial;
class PlayerData;
class TutorialHelper;
class UpgradeData;

class UpgradePageHandler : public engine::Component {
public:
    static inline const std::string kMaxedText = "Maxed";
    static inline const std::string kLevelText = "* Level ";
    static constexpr float kCapacityAmount = 1.0f;  // animals a capacity purchase adds
    static constexpr float kSpeedAmount = 0.2f;     // speed a speed purchase adds
    static constexpr int kHandLevels = 2;           // the hand points while the level is at most this
    static constexpr engine::Vector3 kHandOffset{0.0f, -50.0f, 0.0f};  // from the button's centre

    UpgradeData* upgradeData = nullptr;
    PlayerData* playerData = nullptr;
    engine::Text* capacityUpgradePriceTxt = nullptr;
    engine::Text* speedUpgradePriceTxt = nullptr;
    engine::Text* capacityUpgradeLevelTxt = nullptr;
    engine::Text* speedUpgradeLevelTxt = nullptr;
    engine::Button* capacityButton = nullptr;
    engine::Button* speedButton = nullptr;
    engine::GameObject* exitButtonObject = nullptr;
    HandTutorial* handPrefab = nullptr;
    TutorialHelper* upgradeTutorialHelper = nullptr;
    HandTutorial* handTutorialObject = nullptr;  // the hand shown, if any

    // Shows or hides the page (and switches the joystick off or back on).
    void SetActivationState(bool active);
    void SetTextes();
    void OnCapactityUpgrade();
    void OnSpeedUpgarde();
    void OnCloseButton();

    void OnEnable() override;

private:
    // The price of the purchase at upgrade level `level`, or -1 when the list is used up.
    static int PriceAt(const std::vector<int>& prices, int level);
    int Cash() const;  // the cash as an integer
    void ShowHand();
    void HideHand();
};
