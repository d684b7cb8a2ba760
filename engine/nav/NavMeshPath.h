#pragma once
// A path over the navigation mesh: its corners from the start point to the end point.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vector3> corners;  // corners[0] is the start, the last one the end
    // segmentLinks[i]: the link crossed from corners[i] to corners[i + 1] (an index into
    // NavMesh::links(), the designer links), or -1 for ground. One entry per segment.
    std::vector<int> segmentLinks;

    void Clear()
    {
        status = NavMeshPathStatus::Invalid;
        corners.clear();
        segmentLinks.clear();
    }
};

}  // namespace engine
