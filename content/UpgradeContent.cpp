/*
 * Builds the place where the player buys upgrades: a closed HUD page with two buy rows and a close
 * button, and a hidden station with a trigger box on the market. Button presses go straight to the
 * page handler. The station's action goes to its own action component, which is linked to the
 * upgrade handler, and that handler holds the page handler. Both handlers share one PlayerData and
 * one tutorial step. The page is built first because the upgrade handler needs it, and the action
 * station gets its link last because the upgrade handler is created after it.
 */
#include "content/UpgradeContent.h"

#include <functional>
#include <string>
#include <utility>

#include "content/HudContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "content/TutorialContent.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "progression/upgrade/UpgradeActionStation.h"
#include "progression/upgrade/UpgradeData.h"
#include "progression/upgrade/UpgradeHandler.h"
#include "progression/upgrade/UpgradePageHandler.h"

namespace {

// ---- The station ----

constexpr float kTriggerHeight = 2.0f;
// The mat and the signpost beside it.
const engine::Vector3 kStationModelCentre{0.0f, 0.8f, 0.0f};
// Extents are half sizes: with the centre at 0.8 the box runs from the ground to 1.6 and covers 3
// by 3 on the floor.
const engine::Vector3 kStationModelExtents{1.5f, 0.8f, 1.5f};

// ---- The page (HUD canvas units; a phone is about 980 wide) ----

using Box = HudBox;

const Box kPage{.position = {0.0f, 40.0f}, .size = {880.0f, 1080.0f}};
const Box kTitle{.anchor = {0.5f, 1.0f}, .position = {0.0f, -96.0f}, .size = {600.0f, 110.0f}};
const Box kCloseButton{.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f}, .position = {-28.0f, -28.0f}, .size = {112.0f, 112.0f}};
// The two rows sit 370 apart (150 to -220) and are 300 tall, which leaves a gap of 70 between
// them. A taller row needs the positions moved too.
const Box kCapacityRow{.position = {0.0f, 150.0f}, .size = {800.0f, 300.0f}};
const Box kSpeedRow{.position = {0.0f, -220.0f}, .size = {800.0f, 300.0f}};
// Inside a row: the name and the level on the left, the buy button on the right.
const Box kRowName{.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {24.0f, 50.0f}, .size = {420.0f, 90.0f}};
const Box kRowHint{.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {24.0f, -14.0f}, .size = {420.0f, 60.0f}};
const Box kRowLevel{.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {24.0f, -80.0f}, .size = {420.0f, 70.0f}};
const Box kButtonCoin{.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {18.0f, 0.0f}, .size = {72.0f, 64.0f}};
// Equals the coin's right edge, 18 + 72 = 90, so it has to change together with kButtonCoin.
constexpr float kPriceInset = 90.0f;  // the coin's room on the left of the price
// In a row 800 wide the button starts at 800 - 16 - 300 = 484, and the texts end at 24 + 420 =
// 444. Longer texts have only those 40 units to grow into.
const Box kBuyButton{.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f}, .position = {-16.0f, 0.0f}, .size = {300.0f, 150.0f}};

constexpr int kTitleFontSize = 68;
constexpr int kNameFontSize = 56;
constexpr int kHintFontSize = 38;
constexpr int kLevelFontSize = 44;
constexpr int kPriceFontSize = 60;

// objectName and buttonName become names of scene objects, while name and hint are what the player
// reads.
struct RowTexts {
    const char* objectName;
    const char* name;
    const char* hint;
    const char* buttonName;
};
// The gains in the hints are fixed text. Nothing here ties them to the real upgrade step, so a
// change of that step must be repeated by hand.
const RowTexts kCapacityTexts{"CapacityRow", "Backpack", "+1 animal", "CapacityUpgradeButton"};
const RowTexts kSpeedTexts{"SpeedRow", "Boots", "+0.2 speed", "SpeedUpgradeButton"};

engine::Text& AddLabel(engine::GameObject& parent, std::string name, const Box& box, std::string text, int fontSize,
                       engine::Text::Alignment alignment = engine::Text::Alignment::MiddleLeft)
{
    auto& label = AddBox(parent, std::move(name), box).gameObject().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    // Labels let touches through to whatever lies beneath them.
    label.raycastTarget = false;
    return label;
}

// A picture that calls action, then clicks.
engine::Button& AddButton(engine::GameObject& parent, std::string name, const Box& box, std::string sprite,
                          SimpleAudioEvent* click, std::function<void()> action)
{
    engine::GameObject& object = AddBox(parent, std::move(name), box).gameObject();
    object.AddComponent<engine::Image>().sprite = std::move(sprite);
    auto& button = object.AddComponent<engine::Button>();
    // The listener owns its copy of action, so the caller's function may go away. The sound comes
    // after the action, and a null click just leaves the button silent.
    button.onClick.AddListener([click, action = std::move(action)] {
        action();
        if (click) click->Play();
    });
    return button;
}

// The parts of a row that change during play, handed to the page handler once the row is built.
// The pointers own nothing.
struct Row {
    engine::Text* level = nullptr;
    engine::Text* price = nullptr;
    engine::Button* button = nullptr;
};

Row AddRow(engine::GameObject& page, const Box& box, const RowTexts& texts, SimpleAudioEvent* click,
           std::function<void()> buy)
{
    engine::GameObject& row = AddBox(page, texts.objectName, box).gameObject();
    AddLabel(row, "Name", kRowName, texts.name, kNameFontSize);
    AddLabel(row, "Hint", kRowHint, texts.hint, kHintFontSize);
    Row built;
    // Left empty here, as is the price below: the row shows no numbers until the page handler
    // writes them.
    built.level = &AddLabel(row, "Level", kRowLevel, "", kLevelFontSize);
    built.button = &AddButton(row, texts.buttonName, kBuyButton, "UpgradeButton", click, std::move(buy));
    // The coin on the button's left, the price beside it.
    auto& coin = AddBox(built.button->gameObject(), "Coin", kButtonCoin).gameObject().AddComponent<engine::Image>();
    coin.sprite = "Money";
    coin.raycastTarget = false;
    engine::GameObject& priceObject = built.button->gameObject().CreateChild("Price");
    auto& priceRect = priceObject.AddComponent<engine::RectTransform>();
    // Stretched over the whole button and then narrowed by the inset, so the price follows the
    // button's size. With a centred pivot, a button 300 wide gives a text 210 wide, shifted 45 to
    // the right: it spans 90 to 300, clear of the coin.
    priceRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    priceRect.SetSizeDelta({-kPriceInset, 0.0f});
    priceRect.SetAnchoredPosition({kPriceInset * 0.5f, 0.0f});
    built.price = &priceObject.AddComponent<engine::Text>();
    built.price->fontSize = kPriceFontSize;
    built.price->alignment = engine::Text::Alignment::MiddleCenter;
    built.price->raycastTarget = false;
    return built;
}

}  // namespace

const UpgradeTuning& DefaultUpgradeTuning()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Each list holds five rising prices, 2745 in total for capacity and 2075 for speed.
    static const UpgradeTuning tuning{
        .key = "UpgradeStation",
        .capacityUpgradePrices = {100, 250, 380, 740, 1275},
        .speedUpgradePrices = {80, 200, 300, 560, 935},
        .onStationStayTime = 0.8f,
    };
    return tuning;
}

UpgradeData& CreateUpgradeData(engine::Assets& assets, const UpgradeTuning& tuning)
{
    // An asset already in the registry wins and tuning is then ignored, so a second call with
    // other prices still returns the first ones.
    if (auto* existing = assets.Find<UpgradeData>("UpgradeData")) return *existing;
    auto& data = assets.Create<UpgradeData>("UpgradeData");
    data.capacityUpgradePrices = tuning.capacityUpgradePrices;
    data.speedUpgradePrices = tuning.speedUpgradePrices;
    return data;
}

UpgradePoint AddUpgradePoint(engine::Scene& scene, engine::Canvas& hud, PlayerData& playerData,
                             TutorialHelper* upgradeStep, SimpleAudioEvent* click, const UpgradeTuning& tuning)
{
    engine::Assets& assets = scene.app().assets();
    UpgradePoint point;

    // The page, closed. Its handler sits on its root, so every showing refreshes it.
    engine::GameObject& page = AddBox(hud.gameObject(), "UpgradePage", kPage).gameObject();
    page.AddComponent<engine::Image>().sprite = "UpgradePanel";
    auto& pageHandler = page.AddComponent<UpgradePageHandler>();
    point.page = &pageHandler;
    pageHandler.upgradeData = &CreateUpgradeData(assets, tuning);
    pageHandler.playerData = &playerData;
    pageHandler.upgradeTutorialHelper = upgradeStep;
    // The hand takes the default tutorial values, whatever tuning was passed in. If its template
    // already exists, that one is used unchanged.
    pageHandler.handPrefab = &CreateHandTutorialPrefab(assets, DefaultTutorialTuning());
    AddLabel(page, "Title", kTitle, "Upgrades", kTitleFontSize, engine::Text::Alignment::MiddleCenter);
    // The lambdas capture a reference, which binds to the component itself and not to this
    // function's local name. They stay valid after the return for as long as the page's handler
    // exists.
    const Row capacity =
        AddRow(page, kCapacityRow, kCapacityTexts, click, [&pageHandler] { pageHandler.OnCapactityUpgrade(); });
    const Row speed = AddRow(page, kSpeedRow, kSpeedTexts, click, [&pageHandler] { pageHandler.OnSpeedUpgarde(); });
    pageHandler.capacityUpgradeLevelTxt = capacity.level;
    pageHandler.capacityUpgradePriceTxt = capacity.price;
    pageHandler.capacityButton = capacity.button;
    pageHandler.speedUpgradeLevelTxt = speed.level;
    pageHandler.speedUpgradePriceTxt = speed.price;
    pageHandler.speedButton = speed.button;
    pageHandler.exitButtonObject = &AddButton(page, "UpgradeCloseButton", kCloseButton, "UpgradeClose", click,
                                              [&pageHandler] { pageHandler.OnCloseButton(); })
                                        .gameObject();
    // Closed only now, when the texts, buttons and data are all in place, so the first showing
    // finds a complete page.
    page.SetActive(false);

    // The point on the market, and its mat (hidden until the handler shows it).
    engine::GameObject& root = scene.CreateObject("UpgradePoint");
    root.transform().SetPosition(RanchLayout::UpgradeStation());
    // The station is a child so that it can be switched off alone, while the root with the upgrade
    // handler stays active to switch it on again.
    engine::GameObject& station = root.CreateChild("UpgradeStation");
    auto& model = station.AddComponent<engine::MeshRenderer>();
    model.model = "UpgradeStation";
    model.modelBounds = engine::Bounds::FromCenterExtents(kStationModelCentre, kStationModelExtents);
    station.SetLayer(RanchLayers::Station);
    auto& trigger = station.AddComponent<engine::BoxCollider>();
    // Raised by half its height, so the box stands on the ground and reaches up to 2.
    trigger.center = {0.0f, kTriggerHeight * 0.5f, 0.0f};
    trigger.size = {RanchLayout::kUpgradeStationSize, kTriggerHeight, RanchLayout::kUpgradeStationSize};
    trigger.isTrigger = true;
    trigger.isStatic = true;
    auto& actionStation = station.AddComponent<UpgradeActionStation>();
    actionStation.onStationStayTime = tuning.onStationStayTime;
    // The component subscribes to its own action list, so a completed stay ends in its own
    // OnUpgradeActivate.
    actionStation.onStationAction.push_back([&actionStation] { actionStation.OnUpgradeActivate(); });
    station.SetActive(false);

    auto& handler = root.AddComponent<UpgradeHandler>();
    handler.key = tuning.key;
    handler.playerData = &playerData;
    handler.station = &station;
    handler.upgradePageHandler = &pageHandler;
    handler.upgradeTutorialHelper = upgradeStep;
    // Closes the circle: the handler knows the station object, and the station's action component
    // now knows the handler.
    actionStation.upgradeHandler = &handler;

    point.handler = &handler;
    point.station = &station;
    point.actionStation = &actionStation;
    return point;
}
