/*
 * Walks the pasture list by position to decide whose pay pads may appear and to start customers
 * pasture by pasture. The unlock test runs in two parts around the unlocked pasture: the ones
 * before it, then the ones up to the first pad it names. A position outside the list or holding
 * null counts as not unlocked, so a bad index keeps pads hidden.
 */
#include "ranch/pasture/PasturesHandler.h"

#include <algorithm>
#include <cstddef>

#include "ranch/pasture/PastureHandler.h"

engine::WeakRef<PasturesHandler> PasturesHandler::instance_;

void PasturesHandler::Awake()
{
    if (!instance_) instance_.Reset(this);
}

bool PasturesHandler::IsLastPastureAvailable(int index, int nxtPasturesCount) const
{
    // The bound is strict and there is no upper limit: for index 4 and count 2, any unlocked
    // pasture with myIndex 3 or more answers true.
    for (const PastureHandler* pasture : allPastures)
        if (pasture->IsThisAvailable() && pasture->MyIndex() > index - nxtPasturesCount) return true;
    return false;
}

namespace {

// A position the list does not have (a designer slip) names no pasture.
PastureHandler* At(const std::vector<PastureHandler*>& pastures, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= pastures.size()) return nullptr;
    return pastures[static_cast<std::size_t>(index)];
}

}  // namespace

bool PasturesHandler::IsAllPreviousPasturesUnlocked(int index) const
{
    for (int i = 0; i < index; ++i) {
        const PastureHandler* pasture = At(allPastures, i);
        if (!pasture || !pasture->IsThisAvailable()) return false;
    }
    return true;
}

void PasturesHandler::OnPastureUnlocked(int index, std::vector<int>& nxtPasturesIndex)
{
    if (nxtPasturesIndex.empty()) return;
    // Sorting makes the front the nearest named pasture, which bounds the gap check. With index 1
    // and names {4, 3}, pastures 0 and 2 must be unlocked before pads 3 and 4 show.
    std::sort(nxtPasturesIndex.begin(), nxtPasturesIndex.end());
    const int first = nxtPasturesIndex.front();
    if (!IsAllPreviousPasturesUnlocked(index)) return;
    // The pads wait for every pasture between this one and the first pad it names.
    for (int i = index + 1; i < first; ++i) {
        const PastureHandler* between = At(allPastures, i);
        if (!between || !between->IsThisAvailable()) return;
    }
    for (const int next : nxtPasturesIndex) {
        PastureHandler* pasture = At(allPastures, next);
        if (pasture && !pasture->IsThisAvailable()) pasture->OnLastPastureUnlocked();
    }
}

void PasturesHandler::StartSpawnCustomer(const std::vector<engine::Transform*>& spawnningPoints,
                                         engine::Transform* exitPoint)
{
    // The points are captured by value because the routine runs on after this call returns; next
    // keeps its place between waits.
    StartRoutine([this, spawnningPoints, exitPoint, next = std::size_t{0}]() mutable {
        if (next >= allPastures.size()) return engine::Wait::Done();
        allPastures[next++]->StartSpawnCustomer(spawnningPoints, exitPoint);
        return engine::Wait::Seconds(kSpawnCustomerWait);
    });
}
