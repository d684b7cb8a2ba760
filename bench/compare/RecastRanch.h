#pragma once
// The ranch map of RanchNavMap.h built by Recast and answered by Detour, for the compare bench.
//
// The ground goes in as triangles (two per painted rectangle: market, wild hunt, pastures, the
// muddy patch), is voxelised at the same cell size as ours, and then painted with Recast's area
// marking in the designer order, as our grid is: a walkable rectangle takes the cells whose
// centres lie inside it, a not-walkable region (fences, the gully, trees, the rock) blocks every
// cell it touches (boxes as they are, circles and the polygon grown by half a cell), and cells
// no region paints are cleared. So both sides walk the same cells. Detour's polygons carry our
// area as their flag bit (1 << area), so a query filter's include flags are our area mask; the
// muddy patch has an area id of its own for its cost. Each gully link becomes one off-mesh
// connection per crossing place, spread over the link's width as our lanes are.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshDescription.h"

namespace compare {

class RecastRanch {
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygons_ = 0;

public:
    static constexpr int kMaxPolys = 4096;
    static constexpr int kMaxCorners = 256;

    RecastRanch() = default;
    ~RecastRanch();
    RecastRanch(const RecastRanch&) = delete;
    RecastRanch& operator=(const RecastRanch&) = delete;

    // The whole pipeline, from triangles to a Detour mesh and query. False when a step fails.
    bool Build(const engine::NavMeshDescription& description);
    int polygonCount() const { return polygons_; }

    // A query filter that walks the areas of our mask at their designer costs.
    dtQueryFilter Filter(int areaMask, const engine::NavMeshDescription& description) const;

    // The nearest point on the filter's ground within halfExtent (x and z; 2 m up and down).
    bool Nearest(const engine::Vector3& p, float halfExtent, const dtQueryFilter& filter, float* found) const;

    // Start and end snapped (2 m and 5 m, as ours), findPath, then findStraightPath. Returns
    // the corner count (0 when an end finds no ground); partial tells a path that stops short.
    int Path(const engine::Vector3& from, const engine::Vector3& to, const dtQueryFilter& filter, float* corners,
             bool& partial) const;
};

float PathLength(const float* corners, int count);

}  // namespace compare
