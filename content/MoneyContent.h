#pragma once
// The money side of the ranch: the money settings, the banknote and stacker templates, the
// floating "+ N$" label, the money splash, and builders for the HUD cash counter, the label
// handler and the cashier's corner of the market (booth, pay line, station mat, cash grid and
// collector).
//
// Wiring, in the ranch scene builder:
//   MoneyContent money = CreateMoneyContent(assets);           // once, with the other content
//   MoneyCounter& counter = AddMoneyCounter(scene, hud, playerData);
//   AddCollectedAnimHandler(scene, hud, mainCamera);
//   CashierArea cashier = AddCashierArea(scene, market, placement, playerData, money, tutorial,
//                                        &MoneySplashTarget(counter));
//   cashier.collector->pasture1Transform = &pasture1.transform();  // once the pastures stand
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Assets;
class Camera;
class Canvas;
class GameObject;
class Scene;
class Transform;
}  // namespace engine
class CashArea;
class CashStackHandler;
class CashierActionsStation;
class CollectedAnimData;
class CollectedAnimHandler;
class CollectedAnimObject;
class Money;
class MoneyCollector;
class MoneyCounter;
class MoneyStackData;
class MoneyStacker;
class PlayerData;
class SimpleAudioEvent;
class SplashData;
struct TutorialSteps;

// The designer values of the MoneyStackData (the banknote template is added by the builder).
struct MoneyStackTuning {
    engine::Vector2 animalMinMaxPrice;
    engine::Vector2 customerCashValueMinMax;
    int instantCashValue;
    engine::Vector2 payingMoneyValueRange;
    engine::AnimationCurve payingCashValueCurve;
    engine::Vector2 stackingGridSize;
    float customerStackTimeGap;
    float stackTime;
    float stackRate;
    float collectRate;
    engine::Vector3 gap;
    engine::Vector2 finalCashRotationRange;  // one range, degrees
    float cashRotationOffset;
    engine::AnimationCurve cashRotationOffsetCurve;
    float cashHeightPeak;
    engine::AnimationCurve cashHeigthCurve;  // 0 at both ends: the note lands in its slot
    engine::Vector3 scalePeakValue;
    engine::AnimationCurve scaleCurve;
};

// The values the ranch ships with.
const MoneyStackTuning& DefaultMoneyStackTuning();

struct MoneyContent {
    MoneyStackData* stackData = nullptr;  // "MoneyStackData"
    Money* banknote = nullptr;            // the pooled note template
    MoneyStacker* stacker = nullptr;      // the pooled per-payment stacker template
    CollectedAnimData* collectedAnimData = nullptr;
    CollectedAnimObject* collectedLabel = nullptr;  // the pooled "+ N$" label template
    SplashData* moneySplash = nullptr;              // "MoneySplashData": a note flying to the counter
    SimpleAudioEvent* coinSFX = nullptr;            // played as notes are collected
};

// Makes the money assets and templates in the registry (finds them when they exist already).
MoneyContent CreateMoneyContent(engine::Assets& assets);
// The settings asset alone, filled from tuning (found when it exists already).
MoneyStackData& CreateMoneyStackData(engine::Assets& assets, const MoneyStackTuning& tuning);

// "MoneyCounter": the cash pill at the top-left of the HUD (its "Money" icon and the amount),
// bouncing with "SignBounce" when the amount changes. The money splashes fly to it.
MoneyCounter& AddMoneyCounter(engine::Scene& scene, engine::Canvas& hud, PlayerData& playerData);
// Where the money splashes land on a counter AddMoneyCounter built: the centre of its icon.
engine::Transform& MoneySplashTarget(const MoneyCounter& counter);

// "CollectedAnimHandler": the full-screen layer under hud whose "+ N$" labels float up where
// money was collected. Add it after the counters, so the labels show over them.
CollectedAnimHandler& AddCollectedAnimHandler(engine::Scene& scene, engine::Canvas& hud, engine::Camera& mainCamera);

// The clips and CashArea on an unlock pad's floor (the object drawing "PayPad"): it idles, pulses
// while the player stands on it and eases back to idle. The pad calls OnEnteredCashArea and
// OnExitCashArea.
CashArea& AddCashArea(engine::GameObject& padFloor);

// Where the cashier's pieces stand, in the parent's space.
struct CashierPlacement {
    // The booth's origin and yaw (degrees). The pay line runs along its right axis, place 1 next
    // to the counter, whose customers' side faces along the line.
    engine::Vector3 cashierPosition;
    float cashierYaw = 0.0f;
    engine::Vector3 stationPosition;  // the mat's centre on the ground
    engine::Vector2 stationSize{2.0f, 2.0f};  // x, z
    // The cash grid's first slot; columns run along world +x, rows along world -z.
    engine::Vector3 gridCorner;
    engine::Vector3 collectorCenter;  // on the ground, under the grid
    engine::Vector2 collectorSize{2.5f, 2.0f};  // x, z
};

// The pieces AddCashierArea built.
struct CashierArea {
    engine::GameObject* cashier = nullptr;  // "Cashier": the booth
    CashStackHandler* cashStackHandler = nullptr;
    engine::GameObject* station = nullptr;  // "CashierStation": the mat
    CashierActionsStation* actionsStation = nullptr;
    engine::GameObject* effect = nullptr;        // "CashierEffect", hidden until a payment waits
    engine::Transform* gridCorner = nullptr;     // "CashGrid": parent of the landed notes
    engine::GameObject* collectArea = nullptr;   // "CollectArea"
    MoneyCollector* collector = nullptr;         // its pasture1Transform is for the scene to set
};

// The cashier's corner under parent. moneySplashTarget is where the collected notes' splashes
// fly (the HUD money counter); without one, set collector->moneySplashTarget before the first frame.
CashierArea AddCashierArea(engine::Scene& scene, engine::Transform& parent, const CashierPlacement& placement,
                           PlayerData& playerData, const MoneyContent& content, const TutorialSteps& tutorial,
                           engine::Transform* moneySplashTarget = nullptr);
