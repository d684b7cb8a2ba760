#pragma once
// The ranch's ordered list of pastures. Decides which pay pads appear when a pasture is
// unlocked (a pasture's named pads show only once it is the last pasture still missing in front
// of them), answers the fallback pad test a locked pasture asks on its first frame, and starts
// customer spawning on every unlocked pasture, 0.75 s apart.
//
// Set-up: allPastures holds every pasture, position i the one whose myIndex is i.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}  // namespace engine

class PastureHandler;

class PasturesHandler : public engine::Component {
public:
    static constexpr float kSpawnCustomerWait = 0.75f;  // game seconds between two pastures

    std::vector<PastureHandler*> allPastures;

    // The live list (the first created wins); null when none is alive.
    static PasturesHandler* Instance() { return instance_.Get(); }

    // True when some unlocked pasture has a myIndex above index - nxtPasturesCount.
    bool IsLastPastureAvailable(int index, int nxtPasturesCount) const;
    // Sorts nxtPasturesIndex in place (the caller's data keeps that order), then shows the pads of
    // the named locked pastures when every pasture before index and between index and the first
    // named one is unlocked.
    void OnPastureUnlocked(int index, std::vector<int>& nxtPasturesIndex);
    // Every pasture in list order gets StartSpawnCustomer (locked ones ignore it), 0.75 s apart.
    void StartSpawnCustomer(const std::vector<engine::Transform*>& spawnningPoints, engine::Transform* exitPoint);
    bool IsAllPreviousPasturesUnlocked(int index) const;  // true for index 0

    void Awake() override;

private:
    static engine::WeakRef<PasturesHandler> instance_;
};
