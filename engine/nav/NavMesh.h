#pragma once
// The scene's navigation mesh and the home of its agents.
//
// The ground is a grid of square cells (NavMeshDescription::cellSize, 0.25 m by default) on
// the ground plane. Each cell holds one area index, a cost per metre and a height: one layer of
// ground, no floors above one another. Area masks have bit i for area index i. The engine knows
// three areas: walkable (0), not walkable (1, never walked whatever the mask) and jump (2, the
// default area of links); the others are the game's.
//
// Over the cells lies a graph of polygons: cells of the same area, cost and height merged into
// rectangles (convex, so a straight line between two points of one stays on it; at most 8 m a
// side, so that a search step measured from the one point where the way entered a rectangle
// stays close to the truth), each cell knowing its rectangle. Neighbouring rectangles meet at
// portals (the stretch of border they share); link lanes join the rectangles under their ends.
// Paths: A* over the rectangles and the lanes whose area is in the mask, then string pulling (a
// funnel) through the portals of the corridor found, so the corners hug the corners of the
// ground, half a cell off them. Where the cost of the ground changes the path crosses where the
// search did, so it never cuts across dear ground the search went round. A straight line that
// crosses only the cheapest ground is taken without a search. Which pieces of ground a mask
// joins (over links, one-way ones included) is worked out once per mask, so a goal out of reach
// is known at once and replaced by the reachable point nearest to it.
//
// Written by hand: the ground, areas, costs, masks and links are this engine's own, and no
// navigation library building for both native and WebAssembly takes them as they are.
//
// Agents (NavMeshAgent) register here while enabled. Every frame, in the AfterUpdate hook at
// order kHookOrder (after the frame's Updates, before routines and LateUpdate), each moves its
// object by the frame time, in the order they were enabled (a leaving agent's place goes to
// the last one).
//
// Queries are const but share scratch buffers: one query at a time, on the main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshDescription.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/scene/SceneService.h"

namespace engine {

class NavMeshAgent;
class Scene;

class NavMesh : public SceneService {
    static constexpr std::uint8_t kNoGround = 0xff;

    // A link as built: one lane per crossing place (a wide link has one about every metre).
    struct Lane {
        Vector3 start;
        Vector3 end;
        int startCell = -1;
        int endCell = -1;
        int link = -1;  // designer link index
        float cost = 0.0f;
    };
    struct LaneEdge {
        int cell;
        int lane;
        bool forward;  // start -> end
    };
    // A rectangle of cells [x0, x1) x [z0, z1) of one area, cost and height.
    struct Poly {
        int x0, z0, x1, z1;
        std::uint8_t area;
        float cost;
        float height;
        int firstEdge = 0;
        int edgeCount = 0;
    };
    // A way out of a rectangle: a portal to a neighbour (lane < 0) or a link lane.
    struct PolyEdge {
        int to;       // rectangle reached
        int lane;     // -1 for a portal
        bool forward; // lanes: start -> end
        float ax, az, bx, bz;  // portal ends in world x, z (a is the lower one)
        // Rectangles (or -1) of the cells just past the lower end, on the portal's lower and
        // higher side (west/east or south/north), then the same past the higher end.
        int beyond[4];
    };
    // What the search reads of a PolyEdge (same index), packed: a portal's crossing span on
    // its line (half a cell in from each end, at most half the portal) and the line, or a
    // lane's ends and cost; the area bits a mask needs for the way.
    struct SearchEdge {
        float p[5];  // portal: lo, hi, fixed; lane: start x, z, end x, z, cost
        int to;
        std::uint32_t need;
        std::uint8_t kind;  // kPortalAlongX, kPortalAlongZ, kLaneEdge or kNeverEdge
    };
    static constexpr std::uint8_t kPortalAlongX = 0;  // the portal runs along x (z fixed)
    static constexpr std::uint8_t kPortalAlongZ = 1;
    static constexpr std::uint8_t kLaneEdge = 2;
    static constexpr std::uint8_t kNeverEdge = 3;  // a lane of a link without a usable area
    // Connected ground of one mask.
    struct Pieces {
        int mask = 0;
        std::vector<int> piece;              // per rectangle, -1 off the mask
        std::vector<std::vector<int>> next;  // per piece: pieces reached over a link
        // per bucket: bit (piece % 64) of each piece with a rectangle in it
        std::vector<std::uint64_t> bucketPieces;
    };
    struct Scratch;

    Scene* scene_;
    int version_ = 0;
    float cellSize_ = 0.25f;
    float originX_ = 0.0f;  // the grid's south-west corner
    float originZ_ = 0.0f;
    int width_ = 0;  // cells along x
    int depth_ = 0;  // cells along z
    float linkSnapDistance_ = 1.0f;
    std::vector<std::uint8_t> area_;  // per cell
    std::vector<float> cost_;
    std::vector<float> height_;
    float areaMinCost_[32] = {};
    mutable int minCostMask_ = 0;       // the mask MinCost last worked out, when minCost_ >= 0
    mutable float minCost_ = -1.0f;
    std::vector<NavMeshLink> links_;
    std::vector<Lane> lanes_;
    std::vector<LaneEdge> laneEdges_;  // sorted by cell
    std::vector<int> cellPoly_;  // per cell, -1 off the ground
    // Per cell and heading (bit 0 west, bit 1 south): the side in cells of the largest square
    // of ground like the cell's (area and cost) with the cell at its corner, spreading that way
    // (at most 255; 0 off the ground). Straight walks cross open ground a square at a time.
    std::vector<std::uint8_t> squares_;
    std::vector<Poly> polys_;
    std::vector<PolyEdge> polyEdges_;  // grouped by rectangle
    std::vector<SearchEdge> searchEdges_;  // per PolyEdge
    // Rectangles by square buckets of bucketCells_ cells a side (each rectangle in every bucket
    // it overlaps, by index), with the area bits of each bucket's rectangles: the nearest
    // ground looks at the buckets near the point only and skips those without the mask's areas.
    int bucketCells_ = 8;
    int bucketsX_ = 0;
    int bucketsZ_ = 0;
    std::vector<int> bucketFirst_;  // per bucket, into bucketPolys_; one more at the end
    std::vector<int> bucketPolys_;
    std::vector<std::uint32_t> bucketAreas_;
    mutable std::vector<Pieces> pieces_;  // the last few masks asked for
    std::unique_ptr<Scratch> scratch_;
    std::vector<NavMeshAgent*> agents_;
    // Path buffers of agents gone, handed to agents coming, so that a scene where animals come
    // and go plans its paths without allocating once warm.
    std::vector<NavMeshPath> sparePaths_;

public:
    static constexpr int kWalkableArea = 0;
    static constexpr int kNotWalkableArea = 1;
    static constexpr int kJumpArea = 2;
    static constexpr int kAllAreas = -1;
    static constexpr int kHookOrder = 100;  // within AfterUpdate

    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    // Replaces the mesh. Agents stand on the new ground and plan again at their next step.
    void Build(const NavMeshDescription& description);
    bool isBuilt() const { return width_ > 0; }
    int version() const { return version_; }  // changes with every Build
    float cellSize() const { return cellSize_; }
    const std::vector<NavMeshLink>& links() const { return links_; }

    // The nearest point of the mesh on areaMask within maxDistance of point (3D distance; the
    // ground's height counts). False, and hit.hit false, when there is none.
    bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const;
    // A path from the ground nearest `from` (within 2 m) to the ground nearest `to` (within
    // 5 m). Complete when it gets there, partial when `to` is out of reach and the path ends at
    // the reachable point nearest to it; both return true. Invalid (false) when either end finds
    // no ground on the mask.
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;
    // Walks the ground from `from` straight toward `to`. True when the walk leaves the mask on
    // the way: hit.position is the last point on the mask (just inside), hit.normal the border
    // crossed. False when it gets to `to` (hit.position = `to` on the ground). A `from` off the
    // mask is blocked at once.
    bool Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit) const;
    int AreaAt(const Vector3& p) const;  // area index of the ground under p, -1 off the mesh
    bool IsOnMask(const Vector3& p, int areaMask) const;
    float HeightAt(const Vector3& p) const;  // p.y off the mesh

    std::size_t agentCount() const { return agents_.size(); }

private:
    friend class NavMeshAgent;
    struct TraceResult {
        bool clear = false;    // got to the end on the mask
        float t = 0.0f;        // fraction of the line walked before the border
        float cost = 0.0f;     // cost of the part walked
        float maxCost = 0.0f;  // dearest cell crossed
        Vector3 normal;        // the border crossed, toward the start
        int cell = -1;         // clear: the last cell walked
    };

    void RegisterAgent(NavMeshAgent& agent);
    void UnregisterAgent(NavMeshAgent& agent);
    void StepAgents(float dt);

    void Rasterise(const NavMeshRegion& region);
    void Erode(float radius);
    void BuildLanes();
    void BuildRects();
    void BuildPortals();
    void BuildBuckets();
    void BuildSquares();
    int CellIndex(int cx, int cz) const { return cz * width_ + cx; }
    int CellAt(float x, float z) const;  // -1 outside the grid
    Vector3 CellCenter(int cell) const;
    bool Passable(int cell, int areaMask) const
    {
        const std::uint8_t a = area_[cell];
        return a != kNoGround && a != kNotWalkableArea && ((static_cast<std::uint32_t>(areaMask) >> a) & 1u);
    }
    float MinCost(int areaMask) const;
    int NearestPoly(const Vector3& point, float maxDistance, int areaMask, Vector3& found, float& distance) const;
    // Likewise among the rectangles on the mask that `keep(rectangle)` also takes, looking only
    // in the buckets `keepBucket(bucket)` takes (it must take every bucket holding one).
    template <class KeepBucket, class Keep>
    int NearestPolyWhere(const Vector3& point, float maxDistance, int areaMask, KeepBucket keepBucket, Keep keep,
                         Vector3& found, float& distance) const;
    const Pieces& PiecesOf(int areaMask) const;
    TraceResult Trace(const Vector3& a, const Vector3& b, int areaMask) const;
    bool Search(int startPoly, int goalPoly, const Vector3& startPoint, const Vector3& goalPoint, int areaMask) const;
    void Funnel(const Vector3& from, const Vector3& to, std::size_t first, std::size_t last, int areaMask,
                std::vector<Vector3>& out) const;
};

}  // namespace engine
