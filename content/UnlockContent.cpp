#include "content/UnlockContent.h"

#include <functional>
#include <utility>

#include "content/HudContent.h"
#include "content/MarketContent.h"
#include "content/MoneyContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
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
#include "progression/unlock/PasturePriceSign.h"
#include "progression/unlock/PasturePriceSignHandler.h"
#include "progression/unlock/RanchStats.h"
#include "progression/unlock/Unlocker.h"
#include "progression/unlock/WorldExitHandler.h"
#include "progression/unlock/WorldExitInfoSign.h"
#include "progression/unlock/WorldExitPageHandler.h"
#include "ranch/money/CashArea.h"
#include "ranch/pasture/PastureHandler.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Every price the player pays on the ranch. The first pasture costs exactly the cash a new game
// starts with; each next one what the pastures open by then earn in a little longer than the level
// before took, so every level takes longer than the last and the whole ranch about fifty minutes
// (measured with the autopilot over several seeds: make balance).
const UnlockTuning kTuning{
    .pasturePads = {{"Unlocker_Pasture0", 10},   {"Unlocker_Pasture1", 50},   {"Unlocker_Pasture2", 180},
                    {"Unlocker_Pasture3", 400},  {"Unlocker_Pasture4", 600},  {"Unlocker_Pasture5", 880},
                    {"Unlocker_Pasture6", 1120}, {"Unlocker_Pasture7", 1500}},
    .worldExitPad = {"Unlocker_WorldExit", 2050},
    .worldExitLevel = 8,  // every pasture open
    .padTime = 0.12f,     // about eight notes a second
    .priceTagHeight = 2.5f,
};

// ---- HUD pieces (canvas units of the 1080 × 1920 reference screen) ----

using Box = HudBox;

const Vector2 kPriceSignSize{200.0f, 90.0f};  // a thumb-sized tag: four digits read at a glance
constexpr int kPriceFontSize = 44;  // four digits clear the coin at the tag's left end
const Vector2 kExitLevelSignSize{200.0f, 90.0f};  // the "LevelCounter" pill with the level needed
constexpr int kExitLevelFontSize = 52;

// The end page: a card of 900 × 1180 units, about 360 points wide on a 390-point phone.
const Box kEndCard{.size = {900.0f, 1180.0f}};
const Box kEndTitle{.anchor = {0.5f, 1.0f}, .position = {0.0f, -130.0f}, .size = {800.0f, 120.0f}};
const Box kEndSubtitle{.anchor = {0.5f, 1.0f}, .position = {0.0f, -240.0f}, .size = {800.0f, 80.0f}};
constexpr float kEndFirstRowY = -370.0f;  // from the card's top
constexpr float kEndRowGap = 130.0f;
const Vector2 kEndRowLabelSize{480.0f, 100.0f};
const Vector2 kEndRowValueSize{300.0f, 100.0f};
const Box kEndButton{.anchor = {0.5f, 0.0f}, .position = {0.0f, 140.0f}, .size = {560.0f, 150.0f}};
constexpr int kEndTitleFont = 72;
constexpr int kEndTextFont = 48;
constexpr int kEndButtonFont = 60;

engine::Image& AddPicture(engine::GameObject& object, std::string sprite, bool raycastTarget)
{
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = raycastTarget;
    return image;
}

engine::Text& AddLabel(engine::GameObject& object, std::string text, int size,
                       engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter)
{
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

// A screen-space sign template: a picture of size with a label filling it.
engine::Text& AddSignFace(engine::GameObject& root, Vector2 size, const char* sprite, int fontSize)
{
    root.AddComponent<engine::RectTransform>().SetSizeDelta(size);
    AddPicture(root, sprite, false);  // the joystick lies underneath
    engine::GameObject& textObject = root.CreateChild("Text");
    AddFullRect(textObject);
    return AddLabel(textObject, "", fontSize);
}

engine::BoxCollider& AddPadShape(engine::GameObject& pad)
{
    pad.SetLayer(RanchLayers::Station);
    auto& shape = pad.AddComponent<engine::BoxCollider>();
    shape.size = {2.6f, 1.0f, 2.6f};
    shape.center = {0.0f, 0.5f, 0.0f};
    shape.isTrigger = true;
    shape.isStatic = true;
    return shape;
}

// The Unlocker and floor clips on a pad object (one drawing "PayPad" with its trigger shape).
Unlocker& MakeUnlocker(engine::GameObject& pad, const UnlockPadTuning& padTuning, const UnlockTuning& tuning,
                       PlayerData& playerData, const MoneyContent& money)
{
    engine::GameObject& tag = pad.CreateChild("PriceTag");
    tag.transform().SetLocalPosition({0.0f, tuning.priceTagHeight, 0.0f});
    CashArea& floor = AddCashArea(pad);
    auto& unlocker = pad.AddComponent<Unlocker>();
    unlocker.moneyStackData = money.stackData;
    unlocker.playerData = &playerData;
    unlocker.cashArea = &floor;
    unlocker.saveKey = padTuning.saveKey;
    unlocker.unlockPrice = padTuning.unlockPrice;
    unlocker.time = tuning.padTime;
    unlocker.priceTagTr = &tag.transform();
    return unlocker;
}

engine::GameObject& AddModel(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                             const std::string& model, Vector3 position)
{
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetPosition(position);
    object.AddComponent<engine::MeshRenderer>().model = model;
    return object;
}

// "EndPage": the totals card with its "Keep playing" button, closed.
WorldExitPageHandler& AddEndPage(engine::GameObject& hud, RanchStats& stats, SimpleAudioEvent* click)
{
    engine::GameObject& handlerObject = hud.CreateChild("WorldExitPageHandler");
    AddFullRect(handlerObject);
    auto& handler = handlerObject.AddComponent<WorldExitPageHandler>();
    handler.stats = &stats;

    engine::GameObject& page = handlerObject.CreateChild("EndPage");
    AddFullRect(page).SetIgnoresSafeArea(true);  // the dimming reaches past a notch; the card keeps centred
    AddPicture(page, "", true).color = engine::Color(0.0f, 0.0f, 0.0f, 0.55f);  // dims the ranch, takes the touches
    engine::GameObject& card = AddBox(page, "Card", kEndCard).gameObject();
    AddPicture(card, "EndPanel", true);
    AddLabel(AddBox(card, "Title", kEndTitle).gameObject(), "You made it!", kEndTitleFont);
    AddLabel(AddBox(card, "Subtitle", kEndSubtitle).gameObject(), "The ranch gate is open", kEndTextFont);

    struct Row {
        const char* name;
        const char* caption;
        engine::Text** value;
    };
    const Row rows[] = {{"Caught", "Animals caught", &handler.caughtText},
                        {"Sold", "Animals sold", &handler.soldText},
                        {"CashEarned", "Cash earned", &handler.cashText},
                        {"TimePlayed", "Time played", &handler.timeText}};
    float y = kEndFirstRowY;
    for (const Row& row : rows) {
        const float left = -(kEndRowLabelSize.x + kEndRowValueSize.x) * 0.5f;
        AddLabel(AddBox(card, std::string(row.name) + "Label",
                        {.anchor = {0.5f, 1.0f}, .pivot = {0.0f, 0.5f}, .position = {left, y}, .size = kEndRowLabelSize})
                     .gameObject(),
                 row.caption, kEndTextFont, engine::Text::Alignment::MiddleLeft);
        *row.value = &AddLabel(AddBox(card, std::string(row.name) + "Value",
                                      {.anchor = {0.5f, 1.0f}, .pivot = {1.0f, 0.5f}, .position = {-left, y},
                                       .size = kEndRowValueSize})
                                   .gameObject(),
                               "0", kEndTextFont, engine::Text::Alignment::MiddleRight);
        y -= kEndRowGap;
    }

    engine::GameObject& button = AddBox(card, "EndContinueButton", kEndButton).gameObject();
    AddPicture(button, "EndButton", true);
    engine::GameObject& buttonText = button.CreateChild("Text");
    AddFullRect(buttonText);
    AddLabel(buttonText, "Keep playing", kEndButtonFont);
    button.AddComponent<engine::Button>().onClick.AddListener([&handler, click] {
        handler.OnContinueClicked();
        if (click) click->Play();
    });

    page.SetActive(false);
    handler.page = &page;
    return handler;
}

}  // namespace

const UnlockTuning& DefaultUnlockTuning() { return kTuning; }

PasturePriceSign& CreatePasturePriceSignPrefab(engine::Assets& assets)
{
    if (auto* existing = assets.Find<engine::Prefab>("PasturePriceSign"))
        if (auto* sign = existing->GetComponent<PasturePriceSign>()) return *sign;
    engine::Prefab& prefab = assets.CreatePrefab("PasturePriceSign", [](engine::GameObject& root) {
        engine::Text& price = AddSignFace(root, kPriceSignSize, "PriceSign", kPriceFontSize);
        auto& sign = root.AddComponent<PasturePriceSign>();
        sign.initialPoolSize = 1;
        sign.priceText = &price;
    });
    return *prefab.GetComponent<PasturePriceSign>();
}

UnlockArea AddUnlocks(engine::Scene& scene, const MarketScene& market, engine::Canvas& hud, engine::Camera& mainCamera,
                      PlayerData& playerData, const MoneyContent& money, SimpleAudioEvent* click,
                      const UnlockTuning& tuning)
{
    UnlockArea area;
    engine::GameObject& hudObject = hud.gameObject();

    // The price signs ride over the world, under every other HUD piece but the joystick's touch area.
    engine::GameObject& signs = hudObject.CreateChild("PasturePriceSignHandler");
    AddFullRect(signs);
    if (hudObject.transform().childCount() > 1) signs.transform().SetSiblingIndex(1);
    area.priceSigns = &signs.AddComponent<PasturePriceSignHandler>();
    area.priceSigns->pasturePriceSign = &CreatePasturePriceSignPrefab(scene.app().assets());
    area.priceSigns->cam = &mainCamera;

    // Each pasture's pad opens its pasture.
    for (std::size_t i = 0; i < market.pastures.size() && i < tuning.pasturePads.size(); ++i) {
        const MarketPasture& place = market.pastures[i];
        if (!place.pad) continue;
        Unlocker& pad = MakeUnlocker(*place.pad, tuning.pasturePads[i], tuning, playerData, money);
        if (PastureHandler* pasture = place.root ? place.root->GetComponent<PastureHandler>() : nullptr)
            pad.onUnlockEvent.push_back([pasture] { pasture->UnLock(); });
        area.pasturePads.push_back(&pad);
    }

    // The totals, after the cashier: they hear of its bookings.
    area.stats = &scene.CreateObject("RanchStats").AddComponent<RanchStats>();

    // The world exit: the gate facing the aisle, the information sign until the level is reached,
    // then the pad, which opens the end page.
    engine::Transform& parent = market.root ? *market.root : scene.CreateObject("WorldExitArea").transform();
    engine::GameObject& exitRoot = scene.CreateObject("WorldExit", &parent);
    AddModel(scene, exitRoot.transform(), "WorldExitGate", "WorldExitGate", RanchLayout::WorldExitGate());

    engine::GameObject& levelLabel = hudObject.CreateChild("WorldExitLevelSign");
    engine::Text& levelText = AddSignFace(levelLabel, kExitLevelSignSize, "LevelCounter", kExitLevelFontSize);
    levelText.text = std::to_string(tuning.worldExitLevel);
    levelLabel.SetActive(false);
    if (hudObject.transform().childCount() > 2) levelLabel.transform().SetSiblingIndex(2);  // beside the price signs
    engine::GameObject& info = AddModel(scene, exitRoot.transform(), "WorldExitInfo", "WorldExitInfo",
                                        RanchLayout::WorldExitPad() + Vector3(0.0f, 0.0f, -1.5f));
    engine::GameObject& board = info.CreateChild("LevelBoard");
    board.transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
    auto& infoSign = info.AddComponent<WorldExitInfoSign>();
    infoSign.cam = &mainCamera;
    infoSign.label = &levelLabel;
    infoSign.labelAnchor = &board.transform();
    area.worldExitInfo = &info;

    engine::GameObject& pad = AddModel(scene, exitRoot.transform(), "WorldExitPad", "PayPad", RanchLayout::WorldExitPad());
    pad.SetActive(false);  // shown from the exit's level on
    AddPadShape(pad);
    area.worldExitPad = &MakeUnlocker(pad, tuning.worldExitPad, tuning, playerData, money);

    area.endPage = &AddEndPage(hudObject, *area.stats, click);
    WorldExitPageHandler* endPage = area.endPage;
    area.worldExitPad->onUnlockEvent.push_back([endPage] { endPage->OpenEndPage(); });

    area.worldExit = &exitRoot.AddComponent<WorldExitHandler>();
    area.worldExit->playerData = &playerData;
    area.worldExit->unlckLevel = tuning.worldExitLevel;
    area.worldExit->infoStuff = &info;
    area.worldExit->unlocker = &pad;
    return area;
}
