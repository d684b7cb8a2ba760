#pragma once
// Designer data of the ranch's eight pastures, one per kind in the order the kinds become
// huntable: their store stems, capacity, customers and what every customer of each orders, the
// pads each unlock may open, and the unload station's timing. Builders make the data assets
// and fill the pasture and station components the market scene places.
#include <vector>

#include "animals/AnimalKind.h"
#include "engine/math/Vector2.h"

namespace engine {
class Assets;
}  // namespace engine
struct AnimalContent;
struct RanchAudio;
struct TutorialSteps;
class CustomerOrders;
class PastureData;
class PastureHandler;
class PlayerData;
class UnloadActionsStation;

struct PastureTuning {
    AnimalKind kind;
    const char* saveKey;     // stem of the unlocked flag's key
    const char* pastureKey;  // stem of the animal-count and pad keys (the index follows it)
    int pastureCapacity;
    float maxCustomerCount;
    engine::Vector2 customerSpawnRateRage;  // seconds between two customers (min, max)
    std::vector<int> nextUnlockPasturesIndex;
    int orderCount;  // animals a customer takes (paid as one: an order line costs one animal)
    float stationActivationTime;  // standing at the gate before the first unload
    float stationActionStayTime;  // between two unloads
};

// The values the ranch ships with, by pasture index (myIndex).
const std::vector<PastureTuning>& DefaultPastureTunings();

struct PastureContent {
    std::vector<PastureData*> datas;       // "PastureData_Cow" ..., by pasture index
    std::vector<CustomerOrders*> orders;   // "CustomerOrders_Cow" ..., by pasture index
    std::vector<PastureTuning> tunings;    // what they were made from
};

// Makes (or reuses, by name) every pasture's data and order asset. Each order has one line of its
// pasture's kind. customerPrefab is left for the scene to set, once the customer template exists.
PastureContent CreatePastureContent(engine::Assets& assets, const AnimalContent& animals);

// Fills pasture index's designer values: myIndex, pastureKey, data, order, playerData, the unlock
// sound and vibration, and the tutorial steps pastures 0 and 1 report to. Scene references
// (standing points, walk points, looks, pad, sign) stay the caller's.
void ApplyPastureContent(PastureHandler& pasture, const PastureContent& content, int index, PlayerData& playerData,
                         const RanchAudio& audio, const TutorialSteps& tutorial);

// The gate's station of that pasture: its pasture, its two times and its action bound to UnLoadAnimals.
void ApplyUnloadStationContent(UnloadActionsStation& station, PastureHandler& pasture, const PastureContent& content,
                               int index);
