#pragma once
// The money settings shared by the cashier, its stackers, the banknotes, the money collector and
// the unlock pads. All designer data; ranges are (minimum, maximum) pairs, times are seconds.
#include "core/tools/RandomInRanges.h"
#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"

class Money;

class MoneyStackData : public engine::Asset {
public:
    // Note values of a customer's payment: the amount's place in animalMinMaxPrice picks the
    // value in customerCashValueMinMax (never negative, so every note is worth at least 1).
    engine::Vector2 animalMinMaxPrice;
    engine::Vector2 customerCashValueMinMax;
    int instantCashValue = 1;  // one splash of a payment handed straight to a collecting collector
    // Paying into an unlock pad: the note value blends from x to y over the seconds stood still.
    engine::Vector2 payingMoneyValueRange;
    engine::AnimationCurve payingCashValueCurve;

    // The cash grid and its timing.
    engine::Vector2 stackingGridSize{1.0f, 1.0f};  // columns (x) and rows (y) of one layer
    float customerStackTimeGap = 0.0f;  // between the starts of two customers' stacking
    float stackTime = 0.5f;             // flight of one note
    float stackRate = 0.1f;             // between two notes of one payment
    float collectRate = 0.1f;           // between two collected notes
    engine::Vector3 gap;                // x between columns, y between layers, z between rows

    // The look of a flight, each curve read over its progress 0..1.
    RandomInRanges finalCashRotationRange;  // landed yaw, degrees
    float cashRotationOffset = 0.0f;        // degrees of extra yaw swing
    engine::AnimationCurve cashRotationOffsetCurve;
    float cashHeightPeak = 0.0f;  // world units of lift
    engine::AnimationCurve cashHeigthCurve;
    engine::Vector3 scalePeakValue;
    engine::AnimationCurve scaleCurve;

    Money* moneyPrefab = nullptr;  // the banknote template, pooled
};
