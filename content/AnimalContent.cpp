#include "content/AnimalContent.h"

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/counter/AnimalCounter.h"
#include "animals/counter/AnimalCounterIcon.h"
#include "content/AudioContent.h"
#include "content/RanchLayers.h"
#include "engine/anim/Animation.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Vector2;

// A cow must be catchable by a new player within a minute: it walks slowly, flees at less
// than half the hunter's walking speed, never jumps and is caught after one second in the cone.
// Each later kind is dearer, quicker, harder to keep in the cone and takes longer to catch.
// Peacock and rhino customers take two animals for one order line, so their cost is that of two.
const std::vector<AnimalKindTuning> kKinds = {
    {AnimalKind::Cow, "Cow", 10, 1, 1.0f, 2.5f, 3.5f, 180.0f, 1.2f, 101, 1.0f, 1.0f},
    {AnimalKind::Giraffe, "Giraffe", 18, 2, 1.2f, 3.0f, 4.5f, 160.0f, 1.5f, 70, 1.4f, 0.9f},
    {AnimalKind::Zebra, "Zebra", 28, 3, 1.6f, 3.8f, 5.5f, 240.0f, 1.8f, 60, 1.7f, 1.0f},
    {AnimalKind::Ostrich, "Ostrich", 40, 4, 1.8f, 4.3f, 6.0f, 300.0f, 2.0f, 50, 2.0f, 1.0f},
    {AnimalKind::Elephant, "Elephant", 55, 5, 1.0f, 3.5f, 4.5f, 140.0f, 1.2f, 80, 2.4f, 0.8f},
    {AnimalKind::Gemsbok, "Gemsbok", 72, 6, 1.8f, 6.2f, 7.0f, 280.0f, 2.2f, 40, 2.6f, 1.0f},
    {AnimalKind::Peacock, "Peacock", 180, 7, 1.4f, 6.5f, 7.2f, 320.0f, 2.0f, 45, 2.8f, 1.1f},
    {AnimalKind::Rhino, "Rhino", 240, 8, 1.3f, 6.8f, 7.5f, 200.0f, 1.6f, 60, 3.2f, 0.85f},
};

// How a kind runs from the hunter beyond its speeds. The first kinds flee slower than the
// hunter's 6 m/s in gentle swerves: any steady chase ends in a catch. The last three run faster
// than the hunter and swerve wider: a hunter who runs in their footsteps falls behind and loses
// them out of the view cone, while one who runs straight at them cuts across each swerve, where
// their speed away from the hunter (speed × cos swerve) stays below 6 m/s.
struct EscapeStyle {
    float burstTime;       // seconds from startEscapeSpeed down to the cruising escape speed
    Vector2 swerve;        // degrees off the straight flight, either side
    Vector2 swerveHold;    // seconds a swerve is held before a new one may be drawn
    float turnBackChance;  // a close hunter makes it turn back when a 0..1 draw is at least this
};
const std::vector<EscapeStyle> kEscapeStyles = {
    {1.2f, {15.0f, 40.0f}, {0.8f, 1.8f}, 1.1f},   // Cow: never turns back
    {1.2f, {15.0f, 40.0f}, {0.8f, 1.8f}, 1.1f},   // Giraffe
    {1.2f, {15.0f, 40.0f}, {0.8f, 1.8f}, 0.85f},  // Zebra
    {1.2f, {15.0f, 40.0f}, {0.8f, 1.8f}, 0.85f},  // Ostrich
    {1.2f, {15.0f, 40.0f}, {0.8f, 1.8f}, 0.85f},  // Elephant
    {1.2f, {30.0f, 50.0f}, {0.8f, 1.8f}, 0.85f},  // Gemsbok
    {1.2f, {35.0f, 55.0f}, {0.8f, 1.8f}, 0.85f},  // Peacock
    {1.2f, {35.0f, 55.0f}, {0.8f, 1.8f}, 0.85f},  // Rhino
};

// 0 at both ends, 1 at the middle: the height of a jump or hop over its progress.
AnimationCurve Arc()
{
    return AnimationCurve({Keyframe{.time = 0.0f, .value = 0.0f, .outTangent = 4.0f},
                           Keyframe{.time = 0.5f, .value = 1.0f},
                           Keyframe{.time = 1.0f, .value = 0.0f, .inTangent = -4.0f}});
}

RandomInRanges Ranges(std::vector<Vector2> ranges)
{
    RandomInRanges r;
    r.ranges = std::move(ranges);
    return r;
}

void Fill(AnimalData& d, const AnimalKindTuning& k, const EscapeStyle& style)
{
    d.animalWalkSpeed = k.walkSpeed;
    d.animalWalkAcceleration = 6.0f;
    d.animalWalkAngularSpeed = 200.0f;
    d.animalEscapeTurnSpeed = k.escapeTurnSpeed;
    d.idleStateSafeTimeRange = {1.5f, 4.0f};
    d.idleToWalkChanceRange = {0.0f, 1.0f};
    d.idleToWalkChance = 0.4f;
    d.offDistanceWalkRange = 3.0f;
    d.walkRange = {4.0f, 10.0f};
    d.walkRangeOnPasture = {1.0f, 3.5f};
    d.walkToIdleStateChanceRange = {0.0f, 1.0f};
    d.walkToIdleStateChance = 0.5f;
    d.maxWalkStateTime = 10.0f;

    d.JumpTimer = 0.0f;
    d.jumpChance = k.jumpChance;
    d.jumpChanceRange = Ranges({{0.0f, 100.0f}});
    d.jumpTime = 0.8f;
    d.jumpCurve = AnimationCurve::Linear01();
    d.jumpHeight = k.jumpHeight;
    d.jumpHeightCurve = Arc();

    d.escapeNormalSpeed = k.escapeSpeed;
    d.startEscapeSpeed = k.startEscapeSpeed;
    d.deAccelerationEscapeTime = style.burstTime;
    d.escapeDirOffetRange = Ranges({{-style.swerve.y, -style.swerve.x}, {style.swerve.x, style.swerve.y}});
    d.escapeRandonDirChance = 0.6f;
    d.escapeRandomDirChanceRange = {0.0f, 1.0f};
    d.escape180turnChanceRange = {0.0f, 1.0f};
    d.edgeSpeedCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    d.escapeEdgeTurnTime = 0.7f;
    // The first kinds never turn back (a first catch must not feel like a chase).
    d.escape180turnChance = style.turnBackChance;
    d.animalEscape180TurnSqrDistance = 16.0f;
    d.escape180TurnDegreeRange = Ranges({{-200.0f, -150.0f}, {150.0f, 200.0f}});
    d.escapeNormalOffsetDirTimeRange = style.swerveHold;
    d.escape180OffsetDirTimeRange = {1.5f, 2.5f};
    d.escapeEdgeturnRange = Ranges({{-150.0f, -100.0f}, {100.0f, 150.0f}});
    d.jumpPointCheckerDis = 1.5f;
    d.jumpPointCheckerLayer = engine::LayerMask::Layer(RanchLayers::JumpPoint);
    d.nonLinkJumpM = 4.0f;
    d.afterJumpWalkRange = {2.0f, 4.0f};
    d.edgeCheckerDistance = 1.5f;
    d.edgeLayerMask = engine::LayerMask::Layer(RanchLayers::WildEdge);

    d.catchTime = k.catchTime;
    d.coughtAnimTime = 0.6f;
    d.coughtAnimHeight = 2.5f;
    d.aoughtAnimHeightCurve = Arc();
    // A quick swell, then shrinking into the backpack.
    d.aoughtAnimScaleCurve = AnimationCurve({Keyframe{.time = 0.0f, .value = 0.0f, .outTangent = 2.0f},
                                             Keyframe{.time = 0.3f, .value = 0.25f},
                                             Keyframe{.time = 1.0f, .value = -0.4f}});
    d.coughtTweenType = engine::Ease::InOutQuad;
    d.minWaitTimeToAccelerate = 0.0f;

    d.pastureEnteringTime = 0.7f;
    d.pastureEnteringHeight = 1.5f;
    d.pastureEnteringScale = 0.15f;
    d.pastureEnteringHeightCurve = Arc();
    d.pastureEnteringTweenType = engine::Ease::Linear;

    d.animalDistanceToCustomer = 1.6f;
    // the market and the pastures; never the wild ground's jump links, which a follower can't take
    d.followCustomerAreas = NavMeshAreas::Walkable | NavMeshAreas::Pasture;
}

template <class T>
T& FindOrCreate(engine::Assets& assets, const std::string& name)
{
    if (auto* existing = assets.Find<T>(name)) return *existing;
    return assets.Create<T>(name);
}

constexpr float kIconSize = 96.0f;  // design pixels
constexpr float kIconGap = 24.0f;
constexpr float kTextHeight = 48.0f;

}  // namespace

const std::vector<AnimalKindTuning>& AnimalKindTunings() { return kKinds; }

std::string AnimalIconSprite(const AnimalKindTuning& kind) { return std::string("Icon_") + kind.name; }
std::string AnimalFullIconSprite(const AnimalKindTuning& kind) { return std::string("FullIcon_") + kind.name; }
std::string AnimalModelName(const AnimalKindTuning& kind) { return kind.name; }

AnimalInfo* AnimalContent::InfoOf(AnimalKind kind) const
{
    auto it = infos.find(kind);
    return it == infos.end() ? nullptr : it->second;
}

AnimalContent CreateAnimalContent(engine::Assets& assets)
{
    AnimalContent content;
    SimpleAudioEvent* catchSound = CreateRanchAudio(assets).animalCatchSFX;  // every kind sounds the same
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        const AnimalKindTuning& k = kKinds[i];
        auto& data = FindOrCreate<AnimalData>(assets, std::string("AnimalData_") + k.name);
        Fill(data, k, kEscapeStyles[i]);
        auto& info = FindOrCreate<AnimalInfo>(assets, std::string("AnimalInfo_") + k.name);
        info.animalName = k.name;
        info.animalFullIcon = AnimalFullIconSprite(k);
        info.animalIcon = AnimalIconSprite(k);
        info.cost = k.cost;
        info.availabilityLevel = k.availabilityLevel;
        info.animalKind = k.kind;
        info.wildHuntArea = NavMeshAreas::Walkable | NavMeshAreas::Jump | NavMeshAreas::WildHunt;
        info.pastureScale = engine::Vector3(k.pastureScale, k.pastureScale, k.pastureScale);
        info.animalData = &data;
        info.onAnimalCatchSFX = catchSound;
        content.infos[k.kind] = &info;
        content.datas[k.kind] = &data;
    }
    content.counterIcon = &CreateAnimalCounterIconPrefab(assets);
    return content;
}

AnimalCounterIcon& CreateAnimalCounterIconPrefab(engine::Assets& assets)
{
    if (auto* existing = assets.Find<engine::Prefab>("AnimalCounterIcon"))
        if (auto* icon = existing->GetComponent<AnimalCounterIcon>()) return *icon;
    engine::Prefab& prefab = assets.CreatePrefab("AnimalCounterIcon", [](engine::GameObject& root) {
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({kIconSize, kIconSize + kTextHeight});

        auto& bounce = root.AddComponent<engine::Animation>();
        bounce.clip = engine::AnimationClip{.name = "AnimalIcon_Bounce", .length = 0.25f};
        bounce.playAutomatically = false;

        engine::GameObject& iconObject = root.CreateChild("Icon");
        auto& iconRect = iconObject.AddComponent<engine::RectTransform>();
        iconRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        iconRect.SetPivot({0.5f, 1.0f});
        iconRect.SetSizeDelta({kIconSize, kIconSize});
        iconRect.SetAnchoredPosition({0.0f, 0.0f});  // a new rect keeps where it stood: seat it on its anchors
        auto& image = iconObject.AddComponent<engine::Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;  // the joystick's touch area is underneath

        engine::GameObject& textObject = root.CreateChild("Count");
        auto& textRect = textObject.AddComponent<engine::RectTransform>();
        textRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        textRect.SetPivot({0.5f, 0.0f});
        textRect.SetSizeDelta({0.0f, kTextHeight});
        textRect.SetAnchoredPosition({0.0f, 0.0f});
        auto& text = textObject.AddComponent<engine::Text>();
        text.fontSize = 40;
        text.alignment = engine::Text::Alignment::MiddleCenter;
        text.raycastTarget = false;
        text.text = "0";

        auto& icon = root.AddComponent<AnimalCounterIcon>();
        icon.initialPoolSize = 8;  // one per kind
        icon.myAnimation = &bounce;
        icon.myText = &text;
        icon.iconRect = &iconRect;
        icon.myIcon = &image;
    });
    return *prefab.GetComponent<AnimalCounterIcon>();
}

AnimalCounter& AddAnimalCounter(engine::Scene& /*scene*/, engine::Canvas& hud, PlayerData& playerData,
                                WildHuntData& wildHuntData, const AnimalContent& content)
{
    engine::GameObject& object = hud.gameObject().CreateChild("AnimalCounter");
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Top-left, below the money counter's row.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetAnchoredPosition({40.0f, -300.0f});  // under the money and level counters
    rect.SetSizeDelta({8.0f * (kIconSize + kIconGap), kIconSize + kTextHeight});
    auto& counter = object.AddComponent<AnimalCounter>();
    counter.playerData = &playerData;
    counter.wildHuntData = &wildHuntData;
    counter.animalCounterPerfab = content.counterIcon;
    counter.iconSpacing = {kIconSize + kIconGap, 0.0f};
    return counter;
}
