/*
 * Builds the cash side of the ranch from code: shared assets and prefabs first, then HUD and scene
 * objects that hold pointers to them. CreateMoneyContent comes first, because AddCashierArea
 * passes its pointers on to the collector, the cash handler and, through them, to the notes and
 * stackers. The assets and prefabs made here are looked up by name before they are created, so a
 * repeated call returns the first instance with its values untouched. The Add functions have no
 * such lookup and add new objects or components at each call. Inside them, components are added in
 * dependency order, because later ones store the addresses of earlier ones.
 */
#include "content/MoneyContent.h"

#include <string>

#include "animals/splash/SplashData.h"
#include "content/AudioContent.h"
#include "content/HudContent.h"
#include "content/RanchLayers.h"
#include "content/SplashContent.h"
#include "content/TutorialContent.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/cashier/CashierActionsStation.h"
#include "ranch/cashier/MoneyStacker.h"
#include "ranch/money/CashArea.h"
#include "ranch/money/CollectedAnimData.h"
#include "ranch/money/CollectedAnimHandler.h"
#include "ranch/money/CollectedAnimObject.h"
#include "ranch/money/Money.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/money/MoneyCounter.h"
#include "ranch/money/MoneyStackData.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// 0 at both ends and 1 at peakTime: a rise and fall over a flight.
AnimationCurve Hump(float peakTime)
{
    // The end tangents are the straight-line slopes to and from the peak: a peakTime of 0.3 leaves
    // 0 at about 3.33 and comes back at about -1.43. peakTime has to lie strictly between 0 and 1,
    // because either end would divide by zero.
    return AnimationCurve({Keyframe{.time = 0.0f, .value = 0.0f, .outTangent = 1.0f / peakTime},
                           Keyframe{.time = peakTime, .value = 1.0f},
                           Keyframe{.time = 1.0f, .value = 0.0f, .inTangent = -1.0f / (1.0f - peakTime)}});
}

const MoneyStackTuning& MakeMoneyStackTuning()
{
    // Built on the first call and kept for the whole run, so callers may hold the reference, and
    // the table can be asked for even while other files' globals are still being initialised. The
    // designated initialisers have to follow the field order of MoneyStackTuning, so a field moved
    // there has to move here too.
    static const MoneyStackTuning tuning{
        // Orders cost one animal's price (10 for a cow up to 120 for a rhino): a cow's payment
        // comes in 5 notes of 2, a rhino's in 12 notes of 10.
        .animalMinMaxPrice = {10.0f, 120.0f},
        .customerCashValueMinMax = {1.0f, 9.0f},
        .instantCashValue = 10,
        // Paying into a pad: from 1 a note up to 25 a note after standing still about 3 s.
        .payingMoneyValueRange = {1.0f, 25.0f},
        .payingCashValueCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 3.0f, 1.0f),
        // Three notes side by side, four rows deep, piling up in layers.
        .stackingGridSize = {3.0f, 4.0f},
        .customerStackTimeGap = 0.3f,
        .stackTime = 0.45f,
        .stackRate = 0.08f,
        .collectRate = 0.06f,
        .gap = {0.06f, 0.0f, 0.08f},
        .finalCashRotationRange = {-6.0f, 6.0f},  // a slightly untidy pile
        .cashRotationOffset = 180.0f,             // half a turn on the way
        .cashRotationOffsetCurve = Hump(0.5f),
        .cashHeightPeak = 1.4f,
        .cashHeigthCurve = Hump(0.45f),
        .scalePeakValue = {0.5f, 0.5f, 0.5f},
        .scaleCurve = Hump(0.3f),
    };
    return tuning;
}

// The banknote model: 0.5 (x) × 0.05 (y) × 0.25 (z), centred on its origin.
constexpr engine::Vector3 kBanknoteExtents{0.25f, 0.025f, 0.125f};

// The money splash: a short hop off the grid, then straight into the counter.
const SplashTuning& MoneySplashTuning()
{
    // Both offset curves are humps that are back at 0 at time 1, so the sideways and upward
    // offsets have gone by the end and the flight finishes on its target. The move curve ends with
    // slope 2, twice its average of 1, so the note is still speeding up as it arrives. The scale
    // curve swells to 0.6 at a quarter of the way and ends below zero, at -0.3.
    static const SplashTuning tuning{
        .time = 0.7f,
        .moveCurve = AnimationCurve(
            {Keyframe{.time = 0.0f, .value = 0.0f}, Keyframe{.time = 1.0f, .value = 1.0f, .inTangent = 2.0f}}),
        .horizontalOffsetMultiplier = 80.0f,
        .horizontalOffsetCurve = Hump(0.35f),
        .verticalOffsetMultiplier = 160.0f,
        .verticalOffsetCurve = Hump(0.3f),
        .scaleMultiplier = 0.5f,
        .scaleCurve = AnimationCurve({Keyframe{.time = 0.0f, .value = 0.0f, .outTangent = 4.0f},
                                      Keyframe{.time = 0.25f, .value = 0.6f},
                                      Keyframe{.time = 1.0f, .value = -0.3f}}),
    };
    return tuning;
}
constexpr const char* kMoneySplashSprite = "MoneySplash";

// The floating label.
constexpr float kCollectedPopLength = 0.8f;
const engine::Vector2 kCollectedLabelSize{320.0f, 90.0f};
constexpr int kCollectedLabelFontSize = 54;
constexpr int kCollectedLabelPool = 3;
constexpr float kCollectedTimeRange = 0.4f;
const engine::Vector2 kCollectedOffset{0.2f, 0.7f};  // metres beside the collector

// The HUD cash pill: top-left, in the row over the animal counter, left of the carried /
// capacity pill at the top centre and clear of the settings gear at the top right.
// On a 390-point-wide phone the HUD is about 980 units wide, so the capacity pill starts near
// x = 310: the cash pill ends at 288, with room for six digits.
const engine::Vector2 kCounterPosition{32.0f, -76.0f};  // its top-left corner from the HUD's
const engine::Vector2 kCounterSize{256.0f, 96.0f};
const engine::Vector2 kCounterIconSize{80.0f, 72.0f};
constexpr float kCounterIconInset = 8.0f;
constexpr int kCounterFontSize = 48;
constexpr const char* kCounterIconName = "Icon";
constexpr float kSignBounceLength = 0.3f;

// The pad's floor.
constexpr float kCashAreaIdleLength = 1.6f;     // a slow breathing glow
constexpr float kCashAreaTriggerLength = 0.5f;  // a quicker pulse while paying
constexpr float kCashAreaBackToIdleLength = 0.3f;

// The cashier.
constexpr float kGapBetweenCustomers = 0.6f;
constexpr int kMaxCustomerCountInLine = 4;
constexpr float kStationActivationTime = 0.3f;
constexpr float kTriggerHeight = 2.0f;
// The booth turns a quarter so its customers' side faces along the pay line.
constexpr float kBoothYawInCashier = 90.0f;

template <class T>
T& FindOrCreate(engine::Assets& assets, const std::string& name)
{
    if (T* existing = assets.Find<T>(name)) return *existing;
    return assets.Create<T>(name);
}

// Null means that no prefab has this name yet, which the Create functions below take as their cue
// to build it. The component returned belongs to the prefab itself, so changing it changes the
// template and not one spawned copy.
template <class T>
T* FindPrefabComponent(engine::Assets& assets, const char* name)
{
    if (auto* prefab = assets.Find<engine::Prefab>(name)) return prefab->GetComponent<T>();
    return nullptr;
}

engine::MeshRenderer& AddModel(engine::GameObject& object, const char* model, const engine::Bounds& bounds)
{
    // The bounds are given in the model's own space, before the object's scale. Callers that
    // stretch a model therefore pass its unscaled size, as the mat and the collector's floor do
    // further down.
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.model = model;
    renderer.modelBounds = bounds;
    return renderer;
}

// A trigger box standing on the ground over size (x, z), on the stations' layer.
void AddGroundTrigger(engine::GameObject& object, engine::Vector2 size)
{
    object.SetLayer(RanchLayers::Station);
    auto& shape = object.AddComponent<engine::BoxCollider>();
    // The centre is raised by half the height, so the box stands on the object's origin: a height
    // of 2 centred at 1 spans 0 to 2. The size is a ground size, so its y becomes the depth along
    // z.
    shape.center = {0.0f, kTriggerHeight * 0.5f, 0.0f};
    shape.size = {size.x, kTriggerHeight, size.y};
    shape.isTrigger = true;
    shape.isStatic = true;
}

Money& CreateBanknotePrefab(engine::Assets& assets)
{
    // The template has to be unique, because the settings asset and MoneyContent both point at
    // this one Money. A second call therefore hands back the first template instead of building
    // another.
    if (auto* existing = FindPrefabComponent<Money>(assets, "Banknote")) return *existing;
    engine::Prefab& prefab = assets.CreatePrefab("Banknote", [](engine::GameObject& root) {
        engine::GameObject& model = root.CreateChild("Model");
        auto& renderer =
            AddModel(model, "Banknote", engine::Bounds::FromCenterExtents(engine::Vector3::zero(), kBanknoteExtents));
        auto& money = root.AddComponent<Money>();
        // Money sits on the root while the mesh is drawn by the child, so it needs both pointers
        // to reach the visible note: the renderer and the object that carries it.
        money.myRenderer = &renderer;
        money.moneyObject = &model;
    });
    return *prefab.GetComponent<Money>();
}

MoneyStacker& CreateStackerPrefab(engine::Assets& assets, MoneyStackData& data)
{
    // When the prefab exists already, the data argument is ignored and the stackers keep the
    // settings they were first built with.
    if (auto* existing = FindPrefabComponent<MoneyStacker>(assets, "MoneyStacker")) return *existing;
    engine::Prefab& prefab = assets.CreatePrefab("MoneyStacker", [&data](engine::GameObject& root) {
        // Stores the address of the settings asset and not a copy, so stackers see later changes
        // to it, such as the banknote template that CreateMoneyContent fills in. The asset has to
        // outlive the prefab.
        root.AddComponent<MoneyStacker>().data = &data;
    });
    return *prefab.GetComponent<MoneyStacker>();
}

CollectedAnimObject& CreateCollectedLabelPrefab(engine::Assets& assets)
{
    if (auto* existing = FindPrefabComponent<CollectedAnimObject>(assets, "CollectedAnimObject")) return *existing;
    engine::Prefab& prefab = assets.CreatePrefab("CollectedAnimObject", [](engine::GameObject& root) {
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta(kCollectedLabelSize);
        auto& text = root.AddComponent<engine::Text>();
        text.fontSize = kCollectedLabelFontSize;
        text.alignment = engine::Text::Alignment::MiddleCenter;
        text.color = {0.55f, 1.0f, 0.45f, 1.0f};  // money green
        text.raycastTarget = false;               // the joystick lies underneath
        auto& pop = root.AddComponent<engine::Animation>();
        // Rises and fades, then puts the label away.
        pop.clip = {.name = "CollectedPop",
                    .length = kCollectedPopLength,
                    .events = {{.time = kCollectedPopLength, .functionName = CollectedAnimObject::kAfterAnimPlayed}}};
        // The clip starts without a call from code. Its event is placed at the clip's full length,
        // 0.8 s, and both read kCollectedPopLength, so changing the duration keeps the put-away
        // step at the end of the animation.
        pop.playAutomatically = true;
        auto& label = root.AddComponent<CollectedAnimObject>();
        label.initialPoolSize = kCollectedLabelPool;
        label.text = &text;
    });
    return *prefab.GetComponent<CollectedAnimObject>();
}

CollectedAnimData& CreateCollectedAnimData(engine::Assets& assets)
{
    if (auto* existing = assets.Find<CollectedAnimData>("CollectedAnimData")) return *existing;
    auto& data = assets.Create<CollectedAnimData>("CollectedAnimData");
    data.collectedAnimObject = &CreateCollectedLabelPrefab(assets);
    data.timeRange = kCollectedTimeRange;
    // Assigning a list with one entry replaces whatever ranges the field held, leaving {0.2, 0.7}
    // as the sole choice.
    data.posOffsetMultiplier.ranges = {kCollectedOffset};
    return data;
}

SplashData& CreateMoneySplashData(engine::Assets& assets)
{
    if (auto* existing = assets.Find<SplashData>("MoneySplashData")) return *existing;
    // MoneySplashTuning covers the motion and scale but names no picture, so the sprite is set on
    // the asset afterwards. Without that step the splash would keep whatever sprite
    // CreateSplashData left on it.
    SplashData& data =
        CreateSplashData(assets, "MoneySplashData", CreateSplashObjectPrefab(assets), MoneySplashTuning());
    data.splashSprite = kMoneySplashSprite;
    return data;
}

}  // namespace

const MoneyStackTuning& DefaultMoneyStackTuning() { return MakeMoneyStackTuning(); }

MoneyStackData& CreateMoneyStackData(engine::Assets& assets, const MoneyStackTuning& tuning)
{
    // An existing asset is returned as it is and tuning is not read. Custom values therefore take
    // effect only if this runs before CreateMoneyContent, which asks for the same name with the
    // default tuning.
    if (auto* existing = assets.Find<MoneyStackData>("MoneyStackData")) return *existing;
    auto& data = assets.Create<MoneyStackData>("MoneyStackData");
    // The fields are copied one by one, so a field added to MoneyStackTuning has no effect until
    // it gets a line here. The banknote template is not part of the tuning and is left for
    // CreateMoneyContent to set.
    data.animalMinMaxPrice = tuning.animalMinMaxPrice;
    data.customerCashValueMinMax = tuning.customerCashValueMinMax;
    data.instantCashValue = tuning.instantCashValue;
    data.payingMoneyValueRange = tuning.payingMoneyValueRange;
    data.payingCashValueCurve = tuning.payingCashValueCurve;
    data.stackingGridSize = tuning.stackingGridSize;
    data.customerStackTimeGap = tuning.customerStackTimeGap;
    data.stackTime = tuning.stackTime;
    data.stackRate = tuning.stackRate;
    data.collectRate = tuning.collectRate;
    data.gap = tuning.gap;
    // The tuning holds a single range while the asset holds a list, so the range is wrapped: {-6,
    // 6} becomes a list with that one entry.
    data.finalCashRotationRange.ranges = {tuning.finalCashRotationRange};
    data.cashRotationOffset = tuning.cashRotationOffset;
    data.cashRotationOffsetCurve = tuning.cashRotationOffsetCurve;
    data.cashHeightPeak = tuning.cashHeightPeak;
    data.cashHeigthCurve = tuning.cashHeigthCurve;
    data.scalePeakValue = tuning.scalePeakValue;
    data.scaleCurve = tuning.scaleCurve;
    return data;
}

MoneyContent CreateMoneyContent(engine::Assets& assets)
{
    MoneyContent content;
    content.stackData = &CreateMoneyStackData(assets, DefaultMoneyStackTuning());
    content.banknote = &CreateBanknotePrefab(assets);
    // Joins the two once both exist. A caller that uses CreateMoneyStackData alone gets settings
    // without this link and has to set moneyPrefab itself.
    content.stackData->moneyPrefab = content.banknote;
    content.stacker = &CreateStackerPrefab(assets, *content.stackData);
    content.collectedAnimData = &CreateCollectedAnimData(assets);
    // Taken from the data asset and not looked up again, so the label in MoneyContent and the one
    // the handler uses are the same template.
    content.collectedLabel = content.collectedAnimData->collectedAnimObject;
    content.moneySplash = &CreateMoneySplashData(assets);
    content.coinSFX = CreateRanchAudio(assets).coinSFX;
    return content;
}

MoneyCounter& AddMoneyCounter(engine::Scene& /*scene*/, engine::Canvas& hud, PlayerData& playerData)
{
    engine::GameObject& object = hud.gameObject().CreateChild("MoneyCounter");
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    // Pivoted on its centre, so that a splash sent to the counter itself lands in its middle.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(kCounterSize);
    // The constants give the pill's top-left corner but the pivot is its centre, so half the size
    // is added to the right and down: x = 32 + 128 = 160 and y = -76 - 48 = -124. Changing the
    // pivot means changing this sum too.
    rect.SetAnchoredPosition({kCounterPosition.x + kCounterSize.x * 0.5f, kCounterPosition.y - kCounterSize.y * 0.5f});
    auto& pill = object.AddComponent<engine::Image>();
    pill.sprite = "MoneyCounter";
    pill.raycastTarget = false;  // the joystick lies underneath
    auto& bounce = object.AddComponent<engine::Animation>();
    bounce.clip = {.name = MoneyCounter::kBounceClip, .length = kSignBounceLength};
    // Off, so that the pill stays still when the HUD appears; the counter receives this Animation
    // below as myAnimation.
    bounce.playAutomatically = false;

    // MoneySplashTarget finds this child by the same constant, so the name is part of the contract
    // between the two functions.
    engine::GameObject& iconObject = object.CreateChild(kCounterIconName);
    auto& iconRect = iconObject.AddComponent<engine::RectTransform>();
    iconRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    iconRect.SetPivot({0.5f, 0.5f});  // the splashes land on its centre
    iconRect.SetSizeDelta(kCounterIconSize);
    // Anchored to the middle of the pill's left edge and pivoted on its centre: x = 8 + 40 = 48,
    // so the icon covers 8 to 88 of the pill's 256 units.
    iconRect.SetAnchoredPosition({kCounterIconInset + kCounterIconSize.x * 0.5f, 0.0f});
    auto& icon = iconObject.AddComponent<engine::Image>();
    icon.sprite = "Money";
    icon.preserveAspect = true;
    icon.raycastTarget = false;

    // The amount fills the pill right of the icon.
    engine::GameObject& textObject = object.CreateChild("Amount");
    auto& textRect = textObject.AddComponent<engine::RectTransform>();
    // The icon and its inset take 8 + 80 = 88 units. With anchors stretched over the pill, the
    // size delta is relative to the parent, so -88 leaves 256 - 88 = 168 units, and the shift of
    // 44 moves that strip to 88 to 256, clear of the icon.
    const float iconSpace = kCounterIconInset + kCounterIconSize.x;
    textRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    textRect.SetSizeDelta({-iconSpace, 0.0f});
    textRect.SetAnchoredPosition({iconSpace * 0.5f, 0.0f});
    auto& text = textObject.AddComponent<engine::Text>();
    text.fontSize = kCounterFontSize;
    text.alignment = engine::Text::Alignment::MiddleCenter;
    text.raycastTarget = false;
    text.text = "0";

    // Added last because it stores the addresses of the animation and the text built above.
    auto& counter = object.AddComponent<MoneyCounter>();
    counter.playerData = &playerData;
    counter.myAnimation = &bounce;
    counter.moneyText = &text;
    return counter;
}

engine::Transform& MoneySplashTarget(const MoneyCounter& counter)
{
    // Searched by name at each call, so callers should keep the result instead of asking every
    // frame. If the icon has been renamed or removed, the splashes go to the pill itself.
    engine::Transform* icon = counter.transform().Find(kCounterIconName);
    return icon ? *icon : counter.transform();
}

CollectedAnimHandler& AddCollectedAnimHandler(engine::Scene& scene, engine::Canvas& hud, engine::Camera& mainCamera)
{
    engine::Assets& assets = scene.app().assets();
    engine::GameObject& object = hud.gameObject().CreateChild("CollectedAnimHandler");
    AddFullRect(object);
    auto& handler = object.AddComponent<CollectedAnimHandler>();
    // Creates the label data if needed, so this line works whether or not CreateMoneyContent has
    // run.
    handler.data = &CreateCollectedAnimData(assets);
    // Just a lookup, unlike the line above: if the settings asset has not been created by now, the
    // handler is left with a null pointer.
    handler.moneyStackData = assets.Find<MoneyStackData>("MoneyStackData");
    handler.mainCamera = &mainCamera;
    return handler;
}

CashArea& AddCashArea(engine::GameObject& padFloor)
{
    auto& clips = padFloor.AddComponent<engine::Animation>();
    clips.playAutomatically = false;  // the floor picks its clip
    clips.clip = {.name = CashArea::kIdle, .length = kCashAreaIdleLength, .loop = true};
    clips.clips.push_back({.name = CashArea::kTrigger, .length = kCashAreaTriggerLength, .loop = true});
    // The one clip of the three that does not ask to loop: it eases out once, and its event at the
    // last moment, 0.3 s, calls kBackToIdleEnd. The event shares the length constant, so the two
    // stay together when the timing changes.
    clips.clips.push_back({.name = CashArea::kBackToIdle,
                           .length = kCashAreaBackToIdleLength,
                           .events = {{.time = kCashAreaBackToIdleLength, .functionName = CashArea::kBackToIdleEnd}}});
    auto& area = padFloor.AddComponent<CashArea>();
    area.myAnimation = &clips;
    return area;
}

CashierArea AddCashierArea(engine::Scene& /*scene*/, engine::Transform& parent, const CashierPlacement& placement,
                           PlayerData& playerData, const MoneyContent& content, const TutorialSteps& tutorial,
                           engine::Transform* moneySplashTarget)
{
    CashierArea area;
    // Everything below becomes a child of parent, which is why the placement's positions are local
    // to it and the whole corner moves along with it.
    engine::GameObject& root = parent.gameObject();

    // The booth; its own origin is the head of the pay line.
    engine::GameObject& cashier = root.CreateChild("Cashier");
    cashier.transform().SetLocalPosition(placement.cashierPosition);
    cashier.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, placement.cashierYaw, 0.0f));
    engine::GameObject& booth = cashier.CreateChild("Booth");
    // The quarter turn is on a child, so it turns the model and not the cashier object that
    // carries the CashStackHandler. With cashierYaw 0 the model stands at 90 degrees while the
    // cashier's own axes, which the pay line follows, stay at 0.
    booth.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, kBoothYawInCashier, 0.0f));
    AddModel(booth, "Cashier", engine::Bounds::FromCenterExtents({0.0f, 0.55f, 0.0f}, {1.2f, 0.55f, 0.5f}));
    area.cashier = &cashier;

    // The mat and the sign over it that shows while payments wait.
    engine::GameObject& station = root.CreateChild("CashierStation");
    station.transform().SetLocalPosition(placement.stationPosition);
    engine::GameObject& mat = station.CreateChild("Mat");
    // The mat's mesh reaches 1 unit each way from its centre, so it is scaled by half the wanted
    // size: a side of 2 gives a scale of 1. The scale is on the child because on the station it
    // would stretch the effect as well.
    mat.transform().SetLocalScale({placement.stationSize.x * 0.5f, 1.0f, placement.stationSize.y * 0.5f});
    AddModel(mat, "CashierStation", engine::Bounds::FromCenterExtents({0.0f, 0.015f, 0.0f}, {1.0f, 0.015f, 1.0f}));
    AddGroundTrigger(station, placement.stationSize);
    area.station = &station;

    engine::GameObject& effect = station.CreateChild("CashierEffect");
    AddModel(effect, "CashierEffect", engine::Bounds::FromCenterExtents({0.0f, 2.2f, 0.0f}, {0.6f, 0.3f, 0.6f}));
    // Starts hidden. The CashStackHandler gets this object as cashierEffect further down, and
    // through that pointer it can be shown.
    effect.SetActive(false);
    area.effect = &effect;

    // The grid and the collector over it.
    engine::GameObject& grid = root.CreateChild("CashGrid");
    grid.transform().SetLocalPosition(placement.gridCorner);
    area.gridCorner = &grid.transform();

    engine::GameObject& collectArea = root.CreateChild("CollectArea");
    collectArea.transform().SetLocalPosition(placement.collectorCenter);
    engine::GameObject& floor = collectArea.CreateChild("Floor");
    // This mesh reaches only 0.5 each way, so the full size is the scale, unlike the mat above:
    // 2.5 gives a floor 2.5 wide.
    floor.transform().SetLocalScale({placement.collectorSize.x, 1.0f, placement.collectorSize.y});
    AddModel(floor, "CollectArea", engine::Bounds::FromCenterExtents({0.0f, 0.01f, 0.0f}, {0.5f, 0.01f, 0.5f}));
    AddGroundTrigger(collectArea, placement.collectorSize);
    area.collectArea = &collectArea;

    // Built before the CashStackHandler, which needs its address. pasture1Transform is not set
    // here, because the pastures may not stand yet.
    auto& collector = collectArea.AddComponent<MoneyCollector>();
    collector.data = content.stackData;
    collector.moneySplashData = content.moneySplash;
    collector.moneySplashTarget = moneySplashTarget;
    collector.unlockPasture1Tutorial = tutorial.unlockPasture1;
    collector.collectMoneyTutorial = tutorial.collectMoney;
    collector.coinSFX = content.coinSFX;
    area.collector = &collector;

    auto& handler = cashier.AddComponent<CashStackHandler>();
    handler.playerData = &playerData;
    handler.gapBetweenCustomers = kGapBetweenCustomers;
    handler.moneyStackerPrefab = content.stacker;
    // The same transform is returned as area.gridCorner, so moving the grid object moves the place
    // where the stacking starts.
    handler.stackingStartPos = &grid.transform();
    handler.data = content.stackData;
    handler.moneyCollector = &collector;
    handler.maxCustomerCountInLine = kMaxCustomerCountInLine;
    handler.cashierEffect = &effect;
    handler.cashierTutorial = tutorial.cashier;
    // The collector above holds this same lesson object, so both components work on one shared
    // tutorial state.
    handler.collectMoneyTutorial = tutorial.collectMoney;
    area.cashStackHandler = &handler;

    auto& actions = station.AddComponent<CashierActionsStation>();
    actions.cashStackHandler = &handler;
    actions.stationActivationTime = kStationActivationTime;
    // The capture refers to the component and not to the local name, so it stays valid after this
    // function returns. The callback is stored in that same component and so does not outlive it.
    actions.onStationAction.push_back([&actions] { actions.StackTheCash(); });
    area.actionsStation = &actions;
    return area;
}
