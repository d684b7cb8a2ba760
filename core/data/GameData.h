#pragma once
#include "engine/assets/Asset.h"

// An empty data asset type; nothing refers to it.
class GameData : public engine::Asset {};
