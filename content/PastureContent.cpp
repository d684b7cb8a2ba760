/*
 * Turns a table with one row per pasture into assets, then wires a pasture and its unload station
 * to their row. CreatePastureContent makes a PastureData and a CustomerOrders for each row and
 * stores them in table order, so one index picks the matching tuning, data and order. The two
 * Apply functions rely on that shared index and on content that has already been created.
 */
#include "content/PastureContent.h"

#include <cstddef>
#include <string>

#include "animals/AnimalInfo.h"
#include "content/AnimalContent.h"
#include "content/AudioContent.h"
#include "content/TutorialContent.h"
#include "engine/assets/Assets.h"
#include "hunting/hunter/Hunter.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/pasture/PastureData.h"
#include "ranch/pasture/PastureHandler.h"
#include "ranch/pasture/UnloadActionsStation.h"

namespace {

// The first pasture must sell soon after it opens: its customers come every few seconds and the
// gate hands animals over briskly. Later pastures hold more, serve more customers at once and see
// them a little less often; the last kinds' customers take two animals (paying for one). Three
// cow customers can be out at once: the cashier lesson waits for a third payment in the pay line,
// and a customer only leaves once the player has been to the cashier.
const std::vector<PastureTuning> kPastures = {
    {AnimalKind::Cow, "PastureUnlocked_Cow", "PastureAnimals_", 10, 3.0f, {2.0f, 4.0f}, {1}, 1, 0.5f, 0.2f},
    {AnimalKind::Giraffe, "PastureUnlocked_Giraffe", "PastureAnimals_", 10, 2.0f, {3.0f, 5.0f}, {2}, 1, 0.5f, 0.2f},
    {AnimalKind::Zebra, "PastureUnlocked_Zebra", "PastureAnimals_", 12, 3.0f, {3.0f, 6.0f}, {3}, 1, 0.5f, 0.2f},
    {AnimalKind::Ostrich, "PastureUnlocked_Ostrich", "PastureAnimals_", 12, 3.0f, {4.0f, 6.0f}, {4}, 1, 0.5f, 0.2f},
    {AnimalKind::Elephant, "PastureUnlocked_Elephant", "PastureAnimals_", 12, 3.0f, {4.0f, 7.0f}, {5}, 1, 0.5f, 0.2f},
    {AnimalKind::Gemsbok, "PastureUnlocked_Gemsbok", "PastureAnimals_", 14, 3.0f, {4.0f, 7.0f}, {6}, 1, 0.5f, 0.2f},
    {AnimalKind::Peacock, "PastureUnlocked_Peacock", "PastureAnimals_", 14, 4.0f, {5.0f, 8.0f}, {7}, 2, 0.5f, 0.2f},
    {AnimalKind::Rhino, "PastureUnlocked_Rhino", "PastureAnimals_", 16, 4.0f, {5.0f, 8.0f}, {}, 2, 0.5f, 0.2f},
};

template <class T>
T& FindOrCreate(engine::Assets& assets, const std::string& name)
{
    // A repeated call finds the same object, and the caller then writes the table's values over
    // it. Pointers handed out earlier stay good and see the fresh values.
    if (auto* existing = assets.Find<T>(name)) return *existing;
    return assets.Create<T>(name);
}

}  // namespace

const std::vector<PastureTuning>& DefaultPastureTunings() { return kPastures; }

PastureContent CreatePastureContent(engine::Assets& assets, const AnimalContent& animals)
{
    PastureContent content;
    content.tunings = kPastures;
    for (const PastureTuning& tuning : kPastures) {
        AnimalInfo* info = animals.InfoOf(tuning.kind);
        // An animal without info still gets assets: its kind's number stands in for the name,
        // which keeps the asset names distinct between rows. The info pointer stored below is then
        // null.
        const std::string kindName = info ? info->animalName : std::to_string(static_cast<int>(tuning.kind));

        auto& order = FindOrCreate<CustomerOrders>(assets, "CustomerOrders_" + kindName);
        // Assigning the whole list, instead of appending, keeps a single order per pasture however
        // often this runs.
        order.orders = {CustomerOrder{.count = tuning.orderCount, .animalInfo = info}};

        auto& data = FindOrCreate<PastureData>(assets, "PastureData_" + kindName);
        data.saveKey = tuning.saveKey;
        data.animalInfo = info;
        data.maxCustomerCount = tuning.maxCustomerCount;
        data.customerSpawnRateRage = tuning.customerSpawnRateRage;
        // These numbers are positions in the same table: the cow row's {1} leads to the giraffe,
        // and the rhino's empty list ends the chain. Reordering the rows means renumbering them.
        data.nextUnlockPasturesIndex = tuning.nextUnlockPasturesIndex;
        data.pastureCapacity = tuning.pastureCapacity;

        content.datas.push_back(&data);
        content.orders.push_back(&order);
    }
    return content;
}

void ApplyPastureContent(PastureHandler& pasture, const PastureContent& content, int index, PlayerData& playerData,
                         const RanchAudio& audio, const TutorialSteps& tutorial)
{
    // The index has to be 0 to 7, one of the table's eight rows; a negative one would turn into a
    // huge position here.
    const auto i = static_cast<std::size_t>(index);
    pasture.myIndex = index;
    pasture.pastureKey = content.tunings[i].pastureKey;
    pasture.data = content.datas[i];
    pasture.order = content.orders[i];
    pasture.playerData = &playerData;
    pasture.pastureUnlockSFX = audio.pastureUnlockSFX;
    pasture.unlockVibrateMilliseconds = DefaultHapticTuning().unlockMilliseconds;
    // Just the first two pastures carry lessons. Both fill comeToPastureTutorialHelper, each with
    // its own lesson, while the other fields differ; for later pastures these pointers are left as
    // they were.
    if (index == 0) {
        pasture.unlockPasture0TutorialHelper = tutorial.unlockPasture0;
        pasture.comeToPastureTutorialHelper = tutorial.comeToPasture0;
        pasture.firstCatchTutorial = tutorial.firstCatch;
    } else if (index == 1) {
        pasture.unlockPasture1TutorialHelper = tutorial.unlockPasture1;
        pasture.comeToPastureTutorialHelper = tutorial.comeToPasture1;
        pasture.secondCatchTutorial = tutorial.secondCatch;
    }
}

void ApplyUnloadStationContent(UnloadActionsStation& station, PastureHandler& pasture, const PastureContent& content,
                               int index)
{
    const PastureTuning& tuning = content.tunings[static_cast<std::size_t>(index)];
    station.pasture = &pasture;
    station.stationActivationTime = tuning.stationActivationTime;
    station.stationActionStayTime = tuning.stationActionStayTime;
    // Replaces the whole callback list, so applying the content twice still unloads once per
    // action. The capture refers to the station that stores the callback, so the two share a
    // lifetime.
    station.onStationAction = {[&station](Hunter& hunter) { station.UnLoadAnimals(hunter); }};
}
