#pragma once
// The upgrade point's price lists. Entry i is the price of the purchase made at upgrade level
// i + 1, so a list of n prices allows n purchases; past its end the upgrade is maxed.
#include <vector>

#include "engine/assets/Asset.h"

class UpgradeData : public engine::Asset {
public:
    using engine::Asset::Asset;

    std::vector<int> capacityUpgradePrices;  // the backpack: +1 animal a purchase
    std::vector<int> speedUpgradePrices;     // the walk: +0.2 a purchase
};
