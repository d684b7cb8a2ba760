#pragma once
// The scene's navigation mesh and the home of its agents.
//
// The ground is a grid of square cells (NavMeshDescription::cellSize, 0.25 m by default) over
// the ground plane. Each cell holds one area index, a cost per metre and a height: one layer
// of ground, no floors above one another. Areas are masks of bits, bit i for area index i;
// the engine knows three areas: walkable (0), not walkable (1, never walked whatever the
// mask) and jump (2, the default area of links). Everything else is the game's.
//
// Paths: A* over the cells (8 neighbours, no cutting past a blocked corner) plus the links
// whose area is in the mask, then line-of-sight smoothing: a stretch of path is replaced by a
// straight line when the line stays on the mask and costs no more. A straight line that only
// crosses the cheapest ground is taken without a search.
//
// Agents (NavMeshAgent) register here while enabled. Every frame, in the AfterUpdate hook at
// order kHookOrder (after the frame's Updates, before routines and LateUpdate), they move
// their objects by the frame time, in the order they were enabled (a disabled agent's slot is
// taken by the last one).
//
// Queries are const but share scratch buffers: one thread, one query at a time.
#include <cstdint>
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
public:
    static constexpr int kWalkableArea = 0;
    static constexpr int kNotWalkableArea = 1;
    static constexpr int kJumpArea = 2;
    static constexpr int kAllAreas = -1;
    static constexpr int kHookOrder = 100;  // within AfterUpdate: tweens before, animation after

    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    // Replaces the mesh. Agents already on the old mesh are placed again at their next step.
    void Build(const NavMeshDescription& description);
    bool isBuilt() const { return width_ > 0; }
    int version() const { return version_; }  // changes with every Build
    float cellSize() const { return cellSize_; }
    const std::vector<NavMeshLink>& links() const { return links_; }

    // The nearest point of the mesh on areaMask within maxDistance of point (3D distance; the
    // ground's height counts). False, and hit.hit false, when there is none.
    bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const;
    // A path from the mesh point nearest `from` (within 2 m) to the one nearest `to` (within
    // 5 m). Complete when it reaches `to`, partial when it ends at the reachable point nearest
    // to it; both return true. Invalid (false) when either end finds no ground on the mask.
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;
    // Walks the ground from `from` straight toward `to`. True when the walk leaves the mask on
    // the way: hit.position is the last point on the mask (just inside), hit.normal the border
    // crossed. False when it reaches `to` (hit.position = to on the ground). `from` off the mask
    // counts as blocked at once.
    bool Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit) const;
    // Area index of the ground under p, or -1 off the mesh.
    int AreaAt(const Vector3& p) const;
    // Whether p stands on ground of areaMask (not-walkable ground never does).
    bool IsOnMask(const Vector3& p, int areaMask) const;
    // Height of the ground under p (p.y off the mesh).
    float HeightAt(const Vector3& p) const;

    std::size_t agentCount() const { return agents_.size(); }

private:
    friend class NavMeshAgent;
    static constexpr std::uint8_t kNoGround = 0xff;

    // A link as built: one per crossing lane (a wide link has several, about 1 m apart).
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
    struct OpenEntry {
        float f;
        int cell;
    };
    struct TraceResult {
        bool clear = false;    // reached the end on the mask
        float t = 0.0f;        // fraction of the line walked before the border
        float cost = 0.0f;     // cost of the part walked
        float maxCost = 0.0f;  // dearest cell crossed
        Vector3 normal;        // the border crossed, toward the start
    };

    void RegisterAgent(NavMeshAgent& agent);
    void UnregisterAgent(NavMeshAgent& agent);
    void StepAgents(float dt);

    int CellIndex(int cx, int cz) const { return cz * width_ + cx; }
    int CellAt(float x, float z) const;  // -1 outside the grid
    Vector3 CellCenter(int cell) const;
    bool Passable(int cell, int areaMask) const
    {
        const std::uint8_t a = area_[cell];
        return a != kNoGround && a != kNotWalkableArea && ((static_cast<std::uint32_t>(areaMask) >> a) & 1u);
    }
    float MinCost(int areaMask) const;
    TraceResult Trace(const Vector3& a, const Vector3& b, int areaMask) const;
    bool Search(int startCell, int goalCell, int areaMask, std::vector<int>& cells, std::vector<int>& steps) const;
    void Smooth(const std::vector<Vector3>& points, const std::vector<float>& g, int areaMask, std::size_t from,
                std::size_t to, std::vector<Vector3>& out) const;
    void Rasterise(const NavMeshRegion& region);
    void Erode(float radius);
    void BuildLanes();

    Scene* scene_;
    int version_ = 0;
    float cellSize_ = 0.25f;
    float originX_ = 0.0f;
    float originZ_ = 0.0f;
    int width_ = 0;
    int depth_ = 0;
    float linkSnapDistance_ = 1.0f;
    std::vector<std::uint8_t> area_;
    std::vector<float> cost_;
    std::vector<float> height_;
    float areaMinCost_[32] = {};
    std::vector<NavMeshLink> links_;
    std::vector<Lane> lanes_;
    std::vector<LaneEdge> laneEdges_;  // sorted by cell
    std::vector<std::uint8_t> hasLane_;
    std::vector<NavMeshAgent*> agents_;

    // search scratch, reused between queries
    mutable std::vector<float> g_;
    mutable std::vector<int> parent_;
    mutable std::vector<int> parentLane_;  // lane index + 1 (0: a ground step); sign: direction
    mutable std::vector<std::uint32_t> stamp_;
    mutable std::uint32_t searchStamp_ = 0;
    mutable std::vector<OpenEntry> open_;
    mutable std::vector<int> scratchCells_;
    mutable std::vector<int> scratchLanes_;
    mutable std::vector<Vector3> scratchPoints_;
    mutable std::vector<float> scratchG_;
};

}  // namespace engine
