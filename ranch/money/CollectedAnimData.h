#pragma once
// The floating "+ N$" label of collected money: its template, how long collected values are
// added up before one label shows their sum, and how far a label may land beside the spot.
#include "core/tools/RandomInRanges.h"
#include "engine/assets/Asset.h"

class CollectedAnimObject;

class CollectedAnimData : public engine::Asset {
public:
    CollectedAnimObject* collectedAnimObject = nullptr;  // pooled
    float timeRange = 0.5f;                              // seconds of one summing window
    RandomInRanges posOffsetMultiplier;                  // world units of random sideways offset
};
