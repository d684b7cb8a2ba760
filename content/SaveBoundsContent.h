#pragma once
// The saved numbers the ranch reads and the range each can reach, taken from the designer data:
// the entities' fresh-install values and limits, the upgrade price lists, the pastures' capacities,
// the pads' prices and the tutorial's steps.
//
// The ranch scene clamps the store with them before anything in it reads a saved value, so a
// game start and every restart see only reachable values.
#include "core/save/SaveBounds.h"

namespace engine {
class Application;
class KeyValueStore;
}
struct RanchContent;

// Every bounded key of the ranch with its range. The backpack holds at most its capacity of each
// kind, so the carried counts are bounded by the capacity the store holds (itself brought into
// its range first).
SaveBounds RanchSaveBounds(const RanchContent& content, const engine::KeyValueStore& store);

// Clamps the application's store to RanchSaveBounds, one line on std::cerr per clamped value.
void ClampSavedValues(engine::Application& app, const RanchContent& content);
