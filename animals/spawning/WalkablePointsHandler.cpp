/*
 * Lends walk points and takes them back by means of two lists, the free points and the extra
 * loans. Both getters draw from the free list and erase what they drew; once it is empty they turn
 * to LendWhileFull, which draws from all points and notes the loan. AddPointBack settles such a
 * note before it frees anything, so a shared point becomes free only at its last return. Awake has
 * to run first, since it fills the free list.
 */
#include "animals/spawning/WalkablePointsHandler.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/random/Random.h"
#include "engine/scene/Transform.h"

namespace {

bool Contains(const std::vector<engine::Transform*>& list, const engine::Transform* point)
{
    return std::find(list.begin(), list.end(), point) != list.end();
}

}  // namespace

void WalkablePointsHandler::Awake() { currentPoints = allWalkablePoints; }

engine::Transform* WalkablePointsHandler::GetInitialPos()
{
    if (currentPoints.empty()) return LendWhileFull(nullptr, 0.0f, 0.0f);
    // Relies on the integer Range leaving out its upper bound: 4 free points give an index from 0
    // to 3.
    const int index = app().random().Range(0, static_cast<int>(currentPoints.size()));
    engine::Transform* point = currentPoints[static_cast<std::size_t>(index)];
    currentPoints.erase(currentPoints.begin() + index);
    return point;
}

engine::Transform* WalkablePointsHandler::GetPointInRange(const engine::Vector3& origin, float sqrRange,
                                                          float sqrOffDis)
{
    if (currentPoints.empty()) return LendWhileFull(&origin, sqrRange, sqrOffDis);
    engine::Transform* point = TakeFrom(currentPoints, &origin, sqrRange, sqrOffDis);
    // The point was picked from this same list, so find cannot return end(), which erase must not
    // be given.
    currentPoints.erase(std::find(currentPoints.begin(), currentPoints.end(), point));
    return point;
}

void WalkablePointsHandler::AddPointBack(engine::Transform* point)
{
    const auto lent = std::find(lentWhileFull_.begin(), lentWhileFull_.end(), point);
    if (lent != lentWhileFull_.end()) {
        lentWhileFull_.erase(lent);  // its other holder still has it
        return;
    }
    if (!Contains(allWalkablePoints, point) || Contains(currentPoints, point)) return;
    currentPoints.push_back(point);
}

// Picks from pool (not removed); the range rule applies when origin is given.
engine::Transform* WalkablePointsHandler::TakeFrom(const std::vector<engine::Transform*>& pool,
                                                   const engine::Vector3* origin, float sqrRange, float sqrOffDis)
{
    candidates_.clear();
    if (origin) {
        for (engine::Transform* p : pool) {
            // Distances are compared as squares, so both limits must be squared too: a ring from 2
            // to 5 units is passed as 4 and 25.
            const float d = (p->position() - *origin).SqrMagnitude();
            if (d <= sqrRange && d >= sqrOffDis) candidates_.push_back(p);
        }
    }
    // With no candidate the whole pool is used, so callers must keep an empty pool out: there
    // would be no element to index.
    const std::vector<engine::Transform*>& from = candidates_.empty() ? pool : candidates_;
    return from[static_cast<std::size_t>(app().random().Range(0, static_cast<int>(from.size())))];
}

engine::Transform* WalkablePointsHandler::LendWhileFull(const engine::Vector3* origin, float sqrRange,
                                                        float sqrOffDis)
{
    if (allWalkablePoints.empty()) return &transform();  // never written down: giving it back is a no-op
    engine::Transform* point = TakeFrom(allWalkablePoints, origin, sqrRange, sqrOffDis);
    lentWhileFull_.push_back(point);
    return point;
}
