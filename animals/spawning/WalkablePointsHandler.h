#pragma once
// The walk points of one area (the wild-hunt ground, a pasture). Each point is handed to one
// animal at a time: taking a point removes it from the free list, giving it back returns it.
//
// When no point is free (more animals than points, a designer slip), a point is still handed
// out: one of the area's points chosen by the same rule from all of them, lent a second time
// and written down as such. Giving back a point lent that way only crosses out the note, so
// the point stays with its other holder and is never free twice. Points given back twice, or
// that are not the area's, are ignored. An area without any point hands out its own node.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

class WalkablePointsHandler : public engine::Component {
public:
    std::vector<engine::Transform*> allWalkablePoints;  // designer data
    std::vector<engine::Transform*> currentPoints;      // the free points; all of them when created

    void Awake() override;

    // A free point chosen uniformly at random, taken from currentPoints.
    engine::Transform* GetInitialPos();
    // A free point p with sqrOffDis ≤ |p − origin|² ≤ sqrRange, any free point when none is,
    // chosen uniformly at random and taken from currentPoints.
    engine::Transform* GetPointInRange(const engine::Vector3& origin, float sqrRange, float sqrOffDis);
    void AddPointBack(engine::Transform* point);

    // Points handed out while none was free and not yet given back.
    std::size_t lentWhileFullCount() const { return lentWhileFull_.size(); }

private:
    std::vector<engine::Transform*> lentWhileFull_;  // one entry per extra loan
    std::vector<engine::Transform*> candidates_;     // scratch

    engine::Transform* TakeFrom(const std::vector<engine::Transform*>& pool, const engine::Vector3* origin, float sqrRange,
                                float sqrOffDis);
    engine::Transform* LendWhileFull(const engine::Vector3* origin, float sqrRange, float sqrOffDis);
};
