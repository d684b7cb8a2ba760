#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/app/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kSqrt2 = 1.41421356237f;
// Points handed back on the ground stay this far inside their cell, so that the cell they
// fall in is the one that was found, whatever the rounding.
constexpr float kInset = 1e-3f;
constexpr float kSourceSearch = 2.0f;
constexpr float kTargetSearch = 5.0f;
constexpr float kLaneSpacing = 1.0f;
// Rectangles are kept at most this many metres on a side: a search step measures the walk
// through a rectangle from the one point where the way entered it, which is the rougher the
// larger the rectangle.
constexpr float kMaxRectSide = 8.0f;

float Cross(const Vector2& a, const Vector2& b, const Vector2& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

float SignedArea(const std::vector<Vector2>& poly)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % poly.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5f;
}

bool InsideConvex(const std::vector<Vector2>& poly, float winding, const Vector2& p)
{
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (Cross(poly[i], poly[(i + 1) % poly.size()], p) * winding < 0.0f) return false;
    return true;
}

// Whether the open square [lo, hi] overlaps the convex polygon (separating axes).
bool OverlapsConvex(const std::vector<Vector2>& poly, float winding, const Vector2& lo, const Vector2& hi)
{
    Vector2 pmin = poly[0], pmax = poly[0];
    for (const Vector2& p : poly) {
        pmin = {std::min(pmin.x, p.x), std::min(pmin.y, p.y)};
        pmax = {std::max(pmax.x, p.x), std::max(pmax.y, p.y)};
    }
    if (pmax.x <= lo.x || pmin.x >= hi.x || pmax.y <= lo.y || pmin.y >= hi.y) return false;
    const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (std::size_t i = 0; i < poly.size(); ++i) {
        bool allOutside = true;
        for (const Vector2& c : corners)
            if (Cross(poly[i], poly[(i + 1) % poly.size()], c) * winding > 0.0f) allOutside = false;
        if (allOutside) return false;
    }
    return true;
}

// Drops the inner corners `drop(kept, i)` picks (it sees the last corner kept and corner i; the
// next one is i + 1), keeping both ends and the link of each stretch left.
template <class Drop>
void DropCorners(NavMeshPath& path, Drop drop)
{
    if (path.corners.size() < 2) return;
    std::size_t kept = 1;
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        if (drop(kept, i)) continue;
        path.corners[kept] = path.corners[i];
        path.segmentLinks[kept] = path.segmentLinks[i];
        ++kept;
    }
    path.corners[kept] = path.corners.back();
    path.corners.resize(kept + 1);
    path.segmentLinks.resize(kept);
}
}  // namespace

// Buffers the queries reuse, so that a warm query allocates nothing.
struct NavMesh::Scratch {
    // per rectangle, for the search
    std::vector<float> cost;  // cost of the way found so far
    std::vector<float> x;     // where the way found enters the rectangle
    std::vector<float> z;
    std::vector<int> parent;
    std::vector<int> parentEdge;  // the edge (into polyEdges_) the way came in by
    std::vector<std::uint32_t> stamp;
    std::vector<int> slot;   // where an open rectangle sits in the heap
    std::uint32_t mark = 0;  // stamp of this search: mark = open, mark + 1 = closed
    std::vector<std::uint64_t> heap;
    // per path
    std::vector<int> corridor;  // edges taken, start to goal
    std::vector<int> queue;
    std::vector<std::uint8_t> reached;
    std::vector<float> portals;  // funnel: left x, z, right x, z per portal
    std::vector<float> corners;  // funnel: the path corner of each portal end, likewise
    std::vector<std::uint8_t> softEnd;  // funnel, per portal end: a corner of the corridor only
    std::vector<std::uint8_t> soft;     // per corner of the path being made: likewise
};

NavMesh::NavMesh(Scene& scene) : scene_(&scene), scratch_(std::make_unique<Scratch>())
{
    scene.AddHook(ScenePhase::AfterUpdate, kHookOrder, [this] { StepAgents(scene_->time().deltaTime()); });
}

NavMesh::~NavMesh() = default;

// ---------------------------------------------------------------------------------------------
// Building

void NavMesh::Build(const NavMeshDescription& description)
{
    ++version_;
    cellSize_ = std::max(description.cellSize, 0.01f);
    linkSnapDistance_ = std::max(description.linkSnapDistance, 0.0f);
    links_ = description.links;
    lanes_.clear();
    laneEdges_.clear();

    float minX = kInfinity, minZ = kInfinity, maxX = -kInfinity, maxZ = -kInfinity;
    auto grow = [&](float x, float z) {
        minX = std::min(minX, x);
        minZ = std::min(minZ, z);
        maxX = std::max(maxX, x);
        maxZ = std::max(maxZ, z);
    };
    for (const NavMeshRegion& r : description.regions) {
        if (r.area == kNotWalkableArea) continue;  // blocks only paint over ground
        switch (r.shape) {
        case NavMeshShape::Rectangle:
            grow(r.min.x, r.min.y);
            grow(r.max.x, r.max.y);
            break;
        case NavMeshShape::Polygon:
            for (const Vector2& p : r.points) grow(p.x, p.y);
            break;
        case NavMeshShape::Circle:
            grow(r.center.x - r.radius, r.center.y - r.radius);
            grow(r.center.x + r.radius, r.center.y + r.radius);
            break;
        }
    }
    if (!(minX < maxX) || !(minZ < maxZ)) {
        width_ = depth_ = 0;
        area_.clear();
        cost_.clear();
        height_.clear();
        cellPoly_.clear();
        polys_.clear();
        polyEdges_.clear();
        pieces_.clear();
        return;
    }
    // Cell borders fall on multiples of the cell size, so shapes on round numbers fit exactly.
    originX_ = std::floor(minX / cellSize_) * cellSize_;
    originZ_ = std::floor(minZ / cellSize_) * cellSize_;
    width_ = std::max(1, static_cast<int>(std::ceil((maxX - originX_) / cellSize_)));
    depth_ = std::max(1, static_cast<int>(std::ceil((maxZ - originZ_) / cellSize_)));
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
    area_.assign(n, kNoGround);
    cost_.assign(n, 1.0f);
    height_.assign(n, 0.0f);
    for (const NavMeshRegion& r : description.regions) Rasterise(r);
    if (description.agentRadius > 0.0f) Erode(description.agentRadius);

    std::fill(std::begin(areaMinCost_), std::end(areaMinCost_), kInfinity);
    for (std::size_t i = 0; i < n; ++i)
        if (area_[i] != kNoGround && area_[i] != kNotWalkableArea)
            areaMinCost_[area_[i]] = std::min(areaMinCost_[area_[i]], cost_[i]);

    BuildRects();
    BuildLanes();
    BuildPortals();
    pieces_.clear();

    const std::size_t polys = polys_.size();
    scratch_->cost.assign(polys, 0.0f);
    scratch_->x.assign(polys, 0.0f);
    scratch_->z.assign(polys, 0.0f);
    scratch_->parent.assign(polys, -1);
    scratch_->parentEdge.assign(polys, -1);
    scratch_->stamp.assign(polys, 0);
    scratch_->slot.assign(polys, 0);
    scratch_->mark = 0;
    // A way crosses each rectangle at most once, so the per-path buffers have room for the
    // longest path the mesh can give from the start: a query never grows them.
    scratch_->heap.reserve(polys);
    scratch_->corridor.reserve(polys);
    scratch_->queue.reserve(polys);
    scratch_->reached.reserve(polys);
    scratch_->portals.reserve(4 * (polys + 1));
    scratch_->corners.reserve(4 * (polys + 1));
    scratch_->softEnd.reserve(2 * (polys + 1));
    scratch_->soft.reserve(2 * (polys + 2));
}

void NavMesh::Rasterise(const NavMeshRegion& region)
{
    const bool blocks = region.area == kNotWalkableArea;
    if (region.area < 0 || region.area > 31) return;
    float minX, minZ, maxX, maxZ, winding = 1.0f;
    switch (region.shape) {
    case NavMeshShape::Rectangle:
        minX = region.min.x, minZ = region.min.y, maxX = region.max.x, maxZ = region.max.y;
        break;
    case NavMeshShape::Circle:
        minX = region.center.x - region.radius, maxX = region.center.x + region.radius;
        minZ = region.center.y - region.radius, maxZ = region.center.y + region.radius;
        break;
    case NavMeshShape::Polygon:
    default:
        if (region.points.size() < 3) return;
        minX = maxX = region.points[0].x;
        minZ = maxZ = region.points[0].y;
        for (const Vector2& p : region.points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.y), maxZ = std::max(maxZ, p.y);
        }
        winding = SignedArea(region.points) < 0.0f ? -1.0f : 1.0f;
        break;
    }
    const int cx0 = std::max(0, static_cast<int>(std::floor((minX - originX_) / cellSize_)) - 1);
    const int cz0 = std::max(0, static_cast<int>(std::floor((minZ - originZ_) / cellSize_)) - 1);
    const int cx1 = std::min(width_ - 1, static_cast<int>(std::floor((maxX - originX_) / cellSize_)) + 1);
    const int cz1 = std::min(depth_ - 1, static_cast<int>(std::floor((maxZ - originZ_) / cellSize_)) + 1);
    const float cost = std::max(region.cost, 0.0f);
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const Vector2 lo(originX_ + cx * cellSize_, originZ_ + cz * cellSize_);
            const Vector2 hi(lo.x + cellSize_, lo.y + cellSize_);
            const Vector2 c(lo.x + 0.5f * cellSize_, lo.y + 0.5f * cellSize_);
            bool in = false;
            switch (region.shape) {
            case NavMeshShape::Rectangle:
                in = blocks ? (hi.x > minX && lo.x < maxX && hi.y > minZ && lo.y < maxZ)
                            : (c.x >= minX && c.x < maxX && c.y >= minZ && c.y < maxZ);
                break;
            case NavMeshShape::Circle: {
                const Vector2 q = blocks ? Vector2(std::clamp(region.center.x, lo.x, hi.x),
                                                   std::clamp(region.center.y, lo.y, hi.y))
                                         : c;
                in = (q - region.center).SqrMagnitude() < region.radius * region.radius;
                break;
            }
            case NavMeshShape::Polygon:
                in = blocks ? OverlapsConvex(region.points, winding, lo, hi)
                            : InsideConvex(region.points, winding, c);
                break;
            }
            if (!in) continue;
            const int cell = CellIndex(cx, cz);
            area_[cell] = static_cast<std::uint8_t>(region.area);
            cost_[cell] = cost;
            height_[cell] = region.height;
        }
    }
}

void NavMesh::Erode(float radius)
{
    const int k = static_cast<int>(std::ceil(radius / cellSize_));
    auto blocked = [this](int cx, int cz) {
        if (cx < 0 || cz < 0 || cx >= width_ || cz >= depth_) return true;
        const std::uint8_t a = area_[CellIndex(cx, cz)];
        return a == kNoGround || a == kNotWalkableArea;
    };
    std::vector<int> removed;
    for (int cz = 0; cz < depth_; ++cz) {
        for (int cx = 0; cx < width_; ++cx) {
            if (blocked(cx, cz)) continue;
            bool near = false;
            for (int dz = -k; dz <= k && !near; ++dz) {
                for (int dx = -k; dx <= k && !near; ++dx) {
                    if (!blocked(cx + dx, cz + dz)) continue;
                    // gap from this cell's centre to the blocked cell's square
                    const float gx = std::max(0.0f, (std::abs(dx) - 0.5f) * cellSize_);
                    const float gz = std::max(0.0f, (std::abs(dz) - 0.5f) * cellSize_);
                    near = gx * gx + gz * gz < radius * radius;
                }
            }
            if (near) removed.push_back(CellIndex(cx, cz));
        }
    }
    for (int cell : removed) area_[cell] = kNoGround;
}

void NavMesh::BuildLanes()
{
    for (std::size_t li = 0; li < links_.size(); ++li) {
        const NavMeshLink& link = links_[li];
        Vector3 dir(link.end.x - link.start.x, 0.0f, link.end.z - link.start.z);
        dir = dir.Normalized();
        const Vector3 side(-dir.z, 0.0f, dir.x);
        const int count = link.width > 0.0f ? static_cast<int>(std::floor(link.width / kLaneSpacing)) + 1 : 1;
        for (int k = 0; k < count; ++k) {
            const float offset = count > 1 ? -0.5f * link.width + link.width * k / (count - 1) : 0.0f;
            NavMeshHit a, b;
            if (!SamplePosition(link.start + side * offset, linkSnapDistance_, kAllAreas, a)) continue;
            if (!SamplePosition(link.end + side * offset, linkSnapDistance_, kAllAreas, b)) continue;
            Lane lane;
            lane.start = a.position;
            lane.end = b.position;
            lane.startCell = CellAt(a.position.x, a.position.z);
            lane.endCell = CellAt(b.position.x, b.position.z);
            lane.link = static_cast<int>(li);
            // Measured like ground steps (never below the diagonal-step distance), so the
            // search's distance estimate stays a lower bound across links.
            const float dx = std::abs(b.position.x - a.position.x), dz = std::abs(b.position.z - a.position.z);
            const float stepped = std::max(dx, dz) + (kSqrt2 - 1.0f) * std::min(dx, dz);
            lane.cost = std::max(link.cost, 0.0f) * std::max(Vector3::Distance(a.position, b.position), stepped);
            const int index = static_cast<int>(lanes_.size());
            lanes_.push_back(lane);
            laneEdges_.push_back({lane.startCell, index, true});
            if (link.bidirectional) laneEdges_.push_back({lane.endCell, index, false});
        }
    }
    std::sort(laneEdges_.begin(), laneEdges_.end(), [](const LaneEdge& a, const LaneEdge& b) {
        return a.cell != b.cell ? a.cell < b.cell : (a.lane != b.lane ? a.lane < b.lane : a.forward > b.forward);
    });
}

// Rectangles: from each cell not yet taken (rows south to north, west to east), as far east as
// the cells match, then as far north as whole rows of that width match.
void NavMesh::BuildRects()
{
    const std::size_t n = area_.size();
    cellPoly_.assign(n, -1);
    polys_.clear();
    polyEdges_.clear();
    const int side = std::max(1, static_cast<int>(std::lround(kMaxRectSide / cellSize_)));
    auto same = [this](int a, int b) {
        return area_[a] == area_[b] && cost_[a] == cost_[b] && height_[a] == height_[b];
    };
    for (int cz = 0; cz < depth_; ++cz) {
        for (int cx = 0; cx < width_; ++cx) {
            const int seed = CellIndex(cx, cz);
            if (cellPoly_[seed] >= 0 || area_[seed] == kNoGround || area_[seed] == kNotWalkableArea) continue;
            int x1 = cx + 1;
            const int xEnd = std::min(width_, cx + side), zEnd = std::min(depth_, cz + side);
            while (x1 < xEnd && cellPoly_[CellIndex(x1, cz)] < 0 && same(seed, CellIndex(x1, cz))) ++x1;
            int z1 = cz + 1;
            for (; z1 < zEnd; ++z1) {
                bool row = true;
                for (int x = cx; x < x1 && row; ++x) {
                    const int c = CellIndex(x, z1);
                    row = cellPoly_[c] < 0 && same(seed, c);
                }
                if (!row) break;
            }
            const int index = static_cast<int>(polys_.size());
            polys_.push_back({cx, cz, x1, z1, area_[seed], cost_[seed], height_[seed]});
            for (int z = cz; z < z1; ++z)
                for (int x = cx; x < x1; ++x) cellPoly_[CellIndex(x, z)] = index;
        }
    }
}

// The portals, walked along each rectangle's four sides, then the lanes leaving it.
void NavMesh::BuildPortals()
{
    std::size_t lane = 0;
    std::vector<std::pair<int, int>> lanesOf;  // (rectangle, lane edge)
    for (std::size_t i = 0; i < laneEdges_.size(); ++i) {
        const int from = cellPoly_[laneEdges_[i].cell];
        if (from >= 0) lanesOf.emplace_back(from, static_cast<int>(i));
    }
    std::sort(lanesOf.begin(), lanesOf.end());
    for (std::size_t pi = 0; pi < polys_.size(); ++pi) {
        Poly& poly = polys_[pi];
        poly.firstEdge = static_cast<int>(polyEdges_.size());
        // One side: cells just outside it along one axis, grouped into runs of one neighbour.
        auto polyAt = [this](int cx, int cz) {
            return cx < 0 || cz < 0 || cx >= width_ || cz >= depth_ ? -1 : cellPoly_[CellIndex(cx, cz)];
        };
        auto side = [&](bool alongZ, int fixed, int lo, int hi, int line) {
            if (fixed < 0 || fixed >= (alongZ ? width_ : depth_)) return;
            const float border = (alongZ ? originX_ : originZ_) + line * cellSize_;
            int runStart = lo, runPoly = -1;
            for (int k = lo; k <= hi; ++k) {
                const int q = k < hi ? cellPoly_[alongZ ? CellIndex(fixed, k) : CellIndex(k, fixed)] : -1;
                if (q == runPoly) continue;
                if (runPoly >= 0) {
                    const float a = (alongZ ? originZ_ : originX_) + runStart * cellSize_;
                    const float b = (alongZ ? originZ_ : originX_) + k * cellSize_;
                    if (alongZ)
                        polyEdges_.push_back({runPoly, -1, true, border, a, border, b,
                                              {polyAt(line - 1, runStart - 1), polyAt(line, runStart - 1),
                                               polyAt(line - 1, k), polyAt(line, k)}});
                    else
                        polyEdges_.push_back({runPoly, -1, true, a, border, b, border,
                                              {polyAt(runStart - 1, line - 1), polyAt(runStart - 1, line),
                                               polyAt(k, line - 1), polyAt(k, line)}});
                }
                runPoly = q;
                runStart = k;
            }
        };
        side(true, poly.x1, poly.z0, poly.z1, poly.x1);
        side(true, poly.x0 - 1, poly.z0, poly.z1, poly.x0);
        side(false, poly.z1, poly.x0, poly.x1, poly.z1);
        side(false, poly.z0 - 1, poly.x0, poly.x1, poly.z0);
        for (; lane < lanesOf.size() && lanesOf[lane].first == static_cast<int>(pi); ++lane) {
            const LaneEdge& e = laneEdges_[static_cast<std::size_t>(lanesOf[lane].second)];
            const Lane& l = lanes_[static_cast<std::size_t>(e.lane)];
            const int to = cellPoly_[e.forward ? l.endCell : l.startCell];
            if (to >= 0) polyEdges_.push_back({to, e.lane, e.forward, 0.0f, 0.0f, 0.0f, 0.0f, {-1, -1, -1, -1}});
        }
        poly.edgeCount = static_cast<int>(polyEdges_.size()) - poly.firstEdge;
    }
}

// ---------------------------------------------------------------------------------------------
// Cells

int NavMesh::CellAt(float x, float z) const
{
    if (width_ == 0) return -1;
    const float fx = std::floor((x - originX_) / cellSize_);
    const float fz = std::floor((z - originZ_) / cellSize_);
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(width_) && fz < static_cast<float>(depth_))) return -1;
    return CellIndex(static_cast<int>(fx), static_cast<int>(fz));
}

Vector3 NavMesh::CellCenter(int cell) const
{
    const int cx = cell % width_, cz = cell / width_;
    return {originX_ + (cx + 0.5f) * cellSize_, height_[cell], originZ_ + (cz + 0.5f) * cellSize_};
}

int NavMesh::AreaAt(const Vector3& p) const
{
    const int cell = CellAt(p.x, p.z);
    return cell < 0 || area_[cell] == kNoGround ? -1 : area_[cell];
}

bool NavMesh::IsOnMask(const Vector3& p, int areaMask) const
{
    const int cell = CellAt(p.x, p.z);
    return cell >= 0 && Passable(cell, areaMask);
}

float NavMesh::HeightAt(const Vector3& p) const
{
    const int cell = CellAt(p.x, p.z);
    return cell < 0 || area_[cell] == kNoGround ? p.y : height_[cell];
}

float NavMesh::MinCost(int areaMask) const
{
    float best = kInfinity;
    for (int a = 0; a < 32; ++a)
        if ((static_cast<std::uint32_t>(areaMask) >> a) & 1u) best = std::min(best, areaMinCost_[a]);
    for (const NavMeshLink& link : links_)
        if (link.area >= 0 && link.area < 32 && ((static_cast<std::uint32_t>(areaMask) >> link.area) & 1u))
            best = std::min(best, std::max(link.cost, 0.0f));
    return best == kInfinity ? 0.0f : best;
}

// ---------------------------------------------------------------------------------------------
// Queries

// Rows of cells round the point, nearest first (its own row, then north and south by turns);
// stops once no row left can be closer than the best found. Along a row each rectangle met is
// measured once as a whole and skipped, so open ground costs a look-up per rectangle, not per
// cell. Ties go to the first rectangle met, the same every time.
int NavMesh::NearestPoly(const Vector3& point, float maxDistance, int areaMask, Vector3& found, float& distance) const
{
    const auto mask = static_cast<std::uint32_t>(areaMask);
    const float fz = std::floor((point.z - originZ_) / cellSize_);
    const float inset = std::min(kInset, 0.25f * cellSize_);
    float best = kInfinity;
    int bestPoly = -1;
    const float limit = std::min(maxDistance, cellSize_ * static_cast<float>(width_ + depth_) + 1e4f);
    const int span = static_cast<int>(std::ceil(limit / cellSize_)) + 1;
    const int pz = static_cast<int>(std::clamp(fz, -1.0f, static_cast<float>(depth_)));
    auto scanRow = [&](int cz) {
        // No point of this row lies closer than its nearer border.
        const float z0 = originZ_ + cz * cellSize_;
        const float gapZ = std::max({0.0f, z0 - point.z, point.z - (z0 + cellSize_)});
        if (gapZ > maxDistance || gapZ > best) return;
        const float reach = std::min(best, maxDistance);
        const float half = std::sqrt(std::max(0.0f, reach * reach - gapZ * gapZ));
        const int row = cz * width_;
        const float w = static_cast<float>(width_);
        int cx = static_cast<int>(std::clamp(std::floor((point.x - half - originX_) / cellSize_), 0.0f, w));
        const int cx1 = static_cast<int>(std::clamp(std::floor((point.x + half - originX_) / cellSize_), -1.0f, w - 1.0f));
        while (cx <= cx1) {
            const int p = cellPoly_[row + cx];
            if (p < 0) {
                ++cx;
                continue;
            }
            const Poly& poly = polys_[static_cast<std::size_t>(p)];
            cx = poly.x1;
            if (!((mask >> poly.area) & 1u)) continue;
            const float x0 = originX_ + poly.x0 * cellSize_, x1 = originX_ + poly.x1 * cellSize_;
            const float pz0 = originZ_ + poly.z0 * cellSize_, pz1 = originZ_ + poly.z1 * cellSize_;
            // Clamped into the rectangle when outside it, a little short of the border.
            const Vector3 q(point.x >= x0 && point.x < x1 ? point.x : std::clamp(point.x, x0 + inset, x1 - inset),
                            poly.height,
                            point.z >= pz0 && point.z < pz1 ? point.z : std::clamp(point.z, pz0 + inset, pz1 - inset));
            const float d = Vector3::Distance(point, q);
            if (d < best && d <= maxDistance) {
                best = d;
                bestPoly = p;
                found = q;
            }
        }
    };
    for (int d = 0; d <= span; ++d) {
        // Row pz + d or pz - d lies at least d - 1 rows off the point's.
        if (static_cast<float>(d - 1) * cellSize_ > std::min(best, maxDistance)) break;
        if (pz - d < 0 && pz + d >= depth_) break;
        if (pz - d >= 0 && pz - d < depth_) scanRow(pz - d);
        if (d > 0 && pz + d >= 0 && pz + d < depth_) scanRow(pz + d);
    }
    distance = best;
    return bestPoly;
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const
{
    hit = NavMeshHit{};
    if (width_ == 0 || !(maxDistance >= 0.0f)) return false;
    const int poly = NearestPoly(point, maxDistance, areaMask, hit.position, hit.distance);
    if (poly < 0) {
        hit = NavMeshHit{};
        return false;
    }
    hit.mask = 1 << polys_[static_cast<std::size_t>(poly)].area;
    hit.hit = true;
    return true;
}

// Pieces of ground of one mask: rectangles joined at portals (a diagonal step between cells
// needs both side cells, so portals are enough), and which pieces each piece reaches over links.
const NavMesh::Pieces& NavMesh::PiecesOf(int areaMask) const
{
    for (const Pieces& p : pieces_)
        if (p.mask == areaMask) return p;
    if (pieces_.size() >= 8) pieces_.erase(pieces_.begin());
    pieces_.emplace_back();
    Pieces& p = pieces_.back();
    p.mask = areaMask;
    p.piece.assign(polys_.size(), -1);
    const auto mask = static_cast<std::uint32_t>(areaMask);
    auto onMask = [&](int poly) { return ((mask >> polys_[static_cast<std::size_t>(poly)].area) & 1u) != 0; };
    int count = 0;
    std::vector<int>& stack = scratch_->queue;
    for (int seed = 0; seed < static_cast<int>(polys_.size()); ++seed) {
        if (p.piece[seed] >= 0 || !onMask(seed)) continue;
        stack.assign(1, seed);
        p.piece[seed] = count;
        while (!stack.empty()) {
            const Poly& poly = polys_[static_cast<std::size_t>(stack.back())];
            stack.pop_back();
            for (int k = 0; k < poly.edgeCount; ++k) {
                const PolyEdge& e = polyEdges_[static_cast<std::size_t>(poly.firstEdge + k)];
                if (e.lane >= 0 || p.piece[e.to] >= 0 || !onMask(e.to)) continue;
                p.piece[e.to] = count;
                stack.push_back(e.to);
            }
        }
        ++count;
    }
    p.next.assign(static_cast<std::size_t>(count), {});
    for (std::size_t pi = 0; pi < polys_.size(); ++pi) {
        const Poly& poly = polys_[pi];
        for (int k = 0; k < poly.edgeCount; ++k) {
            const PolyEdge& e = polyEdges_[static_cast<std::size_t>(poly.firstEdge + k)];
            if (e.lane < 0) continue;
            const int linkArea = links_[static_cast<std::size_t>(lanes_[static_cast<std::size_t>(e.lane)].link)].area;
            if (linkArea < 0 || linkArea > 31 || !((mask >> linkArea) & 1u)) continue;
            const int from = p.piece[pi], to = p.piece[e.to];
            if (from >= 0 && to >= 0 && from != to) p.next[static_cast<std::size_t>(from)].push_back(to);
        }
    }
    return p;
}

// Cell-by-cell walk of the line (Amanatides-Woo). A line through a cell corner needs both side
// cells as well as the diagonal one, as the search's diagonal steps do.
NavMesh::TraceResult NavMesh::Trace(const Vector3& a, const Vector3& b, int areaMask) const
{
    TraceResult r;
    const double ax = (double(a.x) - originX_) / cellSize_, az = (double(a.z) - originZ_) / cellSize_;
    const double bx = (double(b.x) - originX_) / cellSize_, bz = (double(b.z) - originZ_) / cellSize_;
    int cx = static_cast<int>(std::floor(ax)), cz = static_cast<int>(std::floor(az));
    auto inGrid = [this](int x, int z) { return x >= 0 && z >= 0 && x < width_ && z < depth_; };
    if (!inGrid(cx, cz) || !Passable(CellIndex(cx, cz), areaMask)) return r;
    const double dx = bx - ax, dz = bz - az;
    const double length = std::sqrt(dx * dx + dz * dz) * cellSize_;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sz = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const double tdx = sx ? 1.0 / std::abs(dx) : kNever, tdz = sz ? 1.0 / std::abs(dz) : kNever;
    double tmx = sx > 0 ? (cx + 1 - ax) / dx : (sx < 0 ? (ax - cx) / -dx : kNever);
    double tmz = sz > 0 ? (cz + 1 - az) / dz : (sz < 0 ? (az - cz) / -dz : kNever);
    double tCur = 0.0, cost = 0.0;
    int cell = CellIndex(cx, cz);
    float maxCost = cost_[cell];
    auto blockedAt = [&](double tBorder, float nx, float nz) {
        r.t = static_cast<float>(tBorder);
        r.cost = static_cast<float>(cost);
        r.maxCost = maxCost;
        r.normal = {nx, 0.0f, nz};
        return r;
    };
    for (;;) {
        const double tNext = std::min(tmx, tmz);
        if (tNext >= 1.0) {
            cost += (1.0 - tCur) * length * cost_[cell];
            r.clear = true;
            r.t = 1.0f;
            r.cost = static_cast<float>(cost);
            r.maxCost = maxCost;
            return r;
        }
        cost += (tNext - tCur) * length * cost_[cell];
        tCur = tNext;
        if (std::abs(tmx - tmz) <= 1e-9) {
            const int nx = cx + sx, nz = cz + sz;
            if (!inGrid(nx, cz) || !Passable(CellIndex(nx, cz), areaMask)) return blockedAt(tCur, float(-sx), 0.0f);
            if (!inGrid(cx, nz) || !Passable(CellIndex(cx, nz), areaMask)) return blockedAt(tCur, 0.0f, float(-sz));
            if (!inGrid(nx, nz) || !Passable(CellIndex(nx, nz), areaMask)) return blockedAt(tCur, float(-sx), 0.0f);
            cx = nx, cz = nz;
            tmx += tdx, tmz += tdz;
        } else if (tmx < tmz) {
            cx += sx;
            tmx += tdx;
            if (!inGrid(cx, cz) || !Passable(CellIndex(cx, cz), areaMask)) return blockedAt(tCur, float(-sx), 0.0f);
        } else {
            cz += sz;
            tmz += tdz;
            if (!inGrid(cx, cz) || !Passable(CellIndex(cx, cz), areaMask)) return blockedAt(tCur, 0.0f, float(-sz));
        }
        cell = CellIndex(cx, cz);
        maxCost = std::max(maxCost, cost_[cell]);
    }
}

bool NavMesh::Raycast(const Vector3& from, const Vector3& to, int areaMask, NavMeshHit& hit) const
{
    hit = NavMeshHit{};
    const TraceResult r = Trace(from, to, areaMask);
    const int endCell = CellAt(to.x, to.z);
    if (r.clear) {
        hit.position = {to.x, height_[endCell], to.z};
        hit.distance = Vector3::Distance({from.x, 0.0f, from.z}, {to.x, 0.0f, to.z});
        hit.mask = 1 << area_[endCell];
        return false;
    }
    hit.hit = true;
    hit.normal = r.normal;
    Vector3 p = Vector3::LerpUnclamped(from, to, r.t);
    if (r.normal != Vector3::zero()) {
        // Back inside the last cell on the mask, on the axis of the border crossed.
        if (r.normal.x != 0.0f) {
            const float border = originX_ + std::round((p.x - originX_) / cellSize_) * cellSize_;
            p.x = border + r.normal.x * std::min(kInset, 0.25f * cellSize_);
        } else {
            const float border = originZ_ + std::round((p.z - originZ_) / cellSize_) * cellSize_;
            p.z = border + r.normal.z * std::min(kInset, 0.25f * cellSize_);
        }
    }
    const int cell = CellAt(p.x, p.z);
    p.y = cell >= 0 ? height_[cell] : from.y;
    hit.position = p;
    hit.distance = Vector3::Distance({from.x, 0.0f, from.z}, {p.x, 0.0f, p.z});
    hit.mask = cell >= 0 && area_[cell] != kNoGround ? 1 << area_[cell] : 0;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const
{
    path.Clear();
    NavMeshHit start, goal;
    if (!SamplePosition(from, kSourceSearch, areaMask, start)) return false;
    if (!SamplePosition(to, kTargetSearch, areaMask, goal)) return false;

    // A straight line over the cheapest ground is as good as any path.
    const float cheapest = MinCost(areaMask);
    const TraceResult direct = Trace(start.position, goal.position, areaMask);
    if (direct.clear && direct.maxCost <= cheapest) {
        path.status = NavMeshPathStatus::Complete;
        path.corners = {start.position, goal.position};
        path.segmentLinks = {-1};
        return true;
    }

    // Pieces of ground reachable from the start (over links, which may be one-way). A goal
    // out of reach is replaced by the reachable point nearest to it.
    const Pieces& pieces = PiecesOf(areaMask);
    const int startPoly = cellPoly_[CellAt(start.position.x, start.position.z)];
    int goalPoly = cellPoly_[CellAt(goal.position.x, goal.position.z)];
    std::vector<std::uint8_t>& reached = scratch_->reached;
    reached.assign(pieces.next.size(), 0);
    std::vector<int>& queue = scratch_->queue;
    queue.assign(1, pieces.piece[startPoly]);
    reached[static_cast<std::size_t>(queue[0])] = 1;
    for (std::size_t i = 0; i < queue.size(); ++i)
        for (int next : pieces.next[static_cast<std::size_t>(queue[i])])
            if (!reached[static_cast<std::size_t>(next)]) {
                reached[static_cast<std::size_t>(next)] = 1;
                queue.push_back(next);
            }
    const bool complete = reached[static_cast<std::size_t>(pieces.piece[goalPoly])] != 0;
    Vector3 end = goal.position;
    if (!complete) {
        // The nearest point of each reachable rectangle (clamped into it a little short of its
        // border, as SamplePosition does); ties go to the first rectangle.
        const float inset = std::min(kInset, 0.25f * cellSize_);
        float best = kInfinity;
        for (std::size_t pi = 0; pi < polys_.size(); ++pi) {
            const int piece = pieces.piece[pi];
            if (piece < 0 || !reached[static_cast<std::size_t>(piece)]) continue;
            const Poly& poly = polys_[pi];
            const float x0 = originX_ + poly.x0 * cellSize_, x1 = originX_ + poly.x1 * cellSize_;
            const float z0 = originZ_ + poly.z0 * cellSize_, z1 = originZ_ + poly.z1 * cellSize_;
            const float gx = goal.position.x, gz = goal.position.z;
            const Vector3 q(gx >= x0 && gx < x1 ? gx : std::clamp(gx, x0 + inset, x1 - inset), poly.height,
                            gz >= z0 && gz < z1 ? gz : std::clamp(gz, z0 + inset, z1 - inset));
            const float d = Vector3::Distance(goal.position, q);
            if (d < best) {
                best = d;
                goalPoly = static_cast<int>(pi);
                end = q;
            }
        }
    }
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    if (startPoly == goalPoly) {  // one rectangle: nothing in the way
        path.corners = {start.position, end};
        path.segmentLinks = {-1};
        return true;
    }
    if (!Search(startPoly, goalPoly, start.position, end, areaMask)) {  // the goal is known to be reachable
        path.Clear();
        return false;
    }

    // Pull the string through each stretch of ground between links.
    const std::vector<int>& corridor = scratch_->corridor;
    path.corners.push_back(start.position);
    std::vector<std::uint8_t>& soft = scratch_->soft;
    soft.assign(1, 0);
    Vector3 here = start.position;
    std::size_t first = 0;
    auto ground = [&](const Vector3& until, std::size_t last) {
        const std::size_t before = path.corners.size();
        Funnel(here, until, first, last, areaMask, path.corners);
        for (std::size_t k = before; k < path.corners.size(); ++k) path.segmentLinks.push_back(-1);
    };
    // Where the ground's cost changes the path crosses at the search's own crossing point, so
    // the string is pulled only within ground of one cost and never cuts across dear ground
    // the search went round.
    int poly = startPoly;
    for (std::size_t i = 0; i < corridor.size(); ++i) {
        const PolyEdge& e = polyEdges_[static_cast<std::size_t>(corridor[i])];
        const int from = poly;
        poly = e.to;
        if (e.lane < 0) {
            if (polys_[static_cast<std::size_t>(from)].cost == polys_[static_cast<std::size_t>(e.to)].cost) continue;
            const float x = scratch_->x[static_cast<std::size_t>(e.to)], z = scratch_->z[static_cast<std::size_t>(e.to)];
            const Vector3 crossing(x, HeightAt({x, here.y, z}), z);
            ground(crossing, i);
            here = crossing;
            first = i + 1;
            continue;
        }
        const Lane& lane = lanes_[static_cast<std::size_t>(e.lane)];
        const Vector3& from3 = e.forward ? lane.start : lane.end;
        const Vector3& to3 = e.forward ? lane.end : lane.start;
        ground(from3, i);
        path.corners.push_back(to3);
        soft.push_back(0);
        path.segmentLinks.push_back(lane.link);
        here = to3;
        first = i + 1;
    }
    ground(end, corridor.size());
    // A stretch running right along a cell border (the string pulled tight along the side of
    // something) belongs to the cells on one side only; it moves half a cell to the side that
    // is clear.
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        if (path.segmentLinks[i] >= 0) continue;
        Vector3& a = path.corners[i];
        Vector3& b = path.corners[i + 1];
        const bool alongX = a.z == b.z, alongZ = a.x == b.x;
        if (alongX == alongZ) continue;
        const float line = alongX ? (a.z - originZ_) / cellSize_ : (a.x - originX_) / cellSize_;
        if (line != std::floor(line)) continue;
        if (Trace(a, b, areaMask).clear) continue;
        for (const float shift : {-0.5f * cellSize_, 0.5f * cellSize_}) {
            const Vector3 off = alongX ? Vector3(0.0f, 0.0f, shift) : Vector3(shift, 0.0f, 0.0f);
            if (!Trace(a + off, b + off, areaMask).clear) continue;
            if (i > 0) a += off;  // the path's own ends stay
            if (i + 2 < path.corners.size()) b += off;
            break;
        }
    }
    // Crossings of cost borders the string runs straight through are no corners.
    DropCorners(path, [&](std::size_t kept, std::size_t i) {
        const Vector3& a = path.corners[kept - 1];
        const Vector3& b = path.corners[i];
        const Vector3& c = path.corners[i + 1];
        const float abx = c.x - a.x, abz = c.z - a.z;
        const float span = std::sqrt(abx * abx + abz * abz);
        const bool inLine = path.segmentLinks[kept - 1] < 0 && path.segmentLinks[i] < 0 && span > 0.0f &&
                            std::abs(abx * (b.z - a.z) - abz * (b.x - a.x)) <= 1e-3f * span &&
                            (b.x - a.x) * abx + (b.z - a.z) * abz >= 0.0f && (c.x - b.x) * abx + (c.z - b.z) * abz >= 0.0f;
        if (inLine) return true;
        // A corner of the corridor only (where rectangles meet, not the ground) goes when the
        // line past it is clear and no dearer.
        if (soft[i] && path.segmentLinks[kept - 1] < 0 && path.segmentLinks[i] < 0) {
            const TraceResult r = Trace(a, c, areaMask);
            const int cell = CellAt(b.x, b.z);
            if (r.clear && cell >= 0 && r.maxCost <= cost_[static_cast<std::size_t>(cell)]) return true;
        }
        return false;
    });
    // A corridor that went round something the wrong way leaves a corner the string can't
    // leave by itself: each corner slides along the next stretch (then back along the one
    // before) as far as the straight line from the corner before still stays clear, when that
    // costs no more. The point slid to lies on the old path, so the way only gets shorter.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        if (path.segmentLinks[i - 1] >= 0 || path.segmentLinks[i] >= 0) continue;
        for (int pass = 0; pass < 2; ++pass) {
            const Vector3& a = pass == 0 ? path.corners[i - 1] : path.corners[i + 1];
            const Vector3& c = pass == 0 ? path.corners[i + 1] : path.corners[i - 1];
            const Vector3 b = path.corners[i];
            // Nothing worth sliding for when the corner barely turns.
            const float abx = b.x - a.x, abz = b.z - a.z, bcx = c.x - b.x, bcz = c.z - b.z;
            const float lab = std::sqrt(abx * abx + abz * abz), lbc = std::sqrt(bcx * bcx + bcz * bcz);
            const float lac = std::sqrt((c.x - a.x) * (c.x - a.x) + (c.z - a.z) * (c.z - a.z));
            if (lab + lbc - lac < 0.05f || lbc <= 0.0f || lab <= 0.0f) continue;
            // A corner pulled tight round something can't move so far on that the line from a
            // passes a cell off it: look near the corner first, where such a line is blocked.
            const float turn = std::abs(abx * bcz - abz * bcx) / (lab * lbc);
            const float first = std::min(1.0f, cellSize_ / std::max(turn, 0.05f) / lbc);
            const Vector3 q0 = Vector3::LerpUnclamped(b, c, first);
            const float laq = std::sqrt((q0.x - a.x) * (q0.x - a.x) + (q0.z - a.z) * (q0.z - a.z));
            if (!Trace(Vector3::LerpUnclamped(a, q0, std::max(0.0f, (lab - 1.5f) / laq)), q0, areaMask).clear) continue;
            const TraceResult ab = Trace(a, b, areaMask), bc = Trace(b, c, areaMask);
            if (!ab.clear || !bc.clear) continue;
            const float before = ab.cost + bc.cost;
            auto fits = [&](float t) {
                const TraceResult r = Trace(a, Vector3::LerpUnclamped(b, c, t), areaMask);
                return r.clear && r.cost + (1.0f - t) * bc.cost <= before;
            };
            if (!fits(first)) continue;
            float lo = first, hi = 1.0f;
            if (pass == 0 && fits(1.0f)) {  // the corner goes
                path.corners.erase(path.corners.begin() + static_cast<std::ptrdiff_t>(i));
                path.segmentLinks.erase(path.segmentLinks.begin() + static_cast<std::ptrdiff_t>(i));
                --i;
                break;
            }
            // Bisection for the farthest point of b..c seen from a, clear and no dearer.
            for (int step = 0; step < 6; ++step) {
                const float t = 0.5f * (lo + hi);
                (fits(t) ? lo : hi) = t;
            }
            Vector3 q = Vector3::LerpUnclamped(b, c, lo);
            q.y = HeightAt(q);
            path.corners[i] = q;
        }
    }
    // Corners slid onto the next one, or onto the line between their neighbours, go.
    DropCorners(path, [&](std::size_t kept, std::size_t i) {
        const Vector3& a = path.corners[kept - 1];
        const Vector3& b = path.corners[i];
        const Vector3& c = path.corners[i + 1];
        const bool ground = path.segmentLinks[kept - 1] < 0 && path.segmentLinks[i] < 0;
        const float abx = c.x - a.x, abz = c.z - a.z;
        const float span = std::sqrt(abx * abx + abz * abz);
        const bool same = std::abs(b.x - c.x) <= 1e-4f && std::abs(b.z - c.z) <= 1e-4f;
        const bool inLine = span > 0.0f && std::abs(abx * (b.z - a.z) - abz * (b.x - a.x)) <= 1e-4f * span;
        return ground && (same || inLine);
    });
    if (path.corners.size() == 1) {
        path.corners.push_back(end);
        path.segmentLinks.push_back(-1);
    }
    return true;
}

// String pulling from `from` to `to` through the portals of corridor[first..last): the shortest
// line through them. Each portal keeps half a cell (at most half its length) clear of its ends,
// so corners keep off the very corners of the ground. Appends the corners after `from`.
void NavMesh::Funnel(const Vector3& from, const Vector3& to, std::size_t first, std::size_t last, int areaMask,
                     std::vector<Vector3>& out) const
{
    std::vector<float>& portals = scratch_->portals;  // left x, z, right x, z
    std::vector<float>& corners = scratch_->corners;  // likewise, the corners the ends make
    std::vector<std::uint8_t>& softEnd = scratch_->softEnd;
    std::vector<std::uint8_t>& soft = scratch_->soft;
    portals.clear();
    corners.clear();
    softEnd.clear();
    const std::vector<int>& corridor = scratch_->corridor;
    const auto mask = static_cast<std::uint32_t>(areaMask);
    const float half = 0.5f * cellSize_;
    // How bad a rectangle is to brush past: off the mask, or its cost.
    auto badness = [&](int p) {
        if (p < 0 || !((mask >> polys_[static_cast<std::size_t>(p)].area) & 1u)) return kInfinity;
        return polys_[static_cast<std::size_t>(p)].cost;
    };
    // An end that ground of the mask and of the same cost goes on past on both sides is a corner
    // of the corridor only, not of the ground (a stretch of string has one cost throughout): the
    // string may pass right at it. Any other end keeps half a cell
    // (at most half the portal) clear, and the corner it makes moves half a cell off the portal,
    // to the side away from the worse cell beyond: the path turns there round whatever lies past
    // that end, and a straight stretch along the portal's line would otherwise run on the very
    // border of that ground.
    for (std::size_t i = first; i < last; ++i) {
        const PolyEdge& e = polyEdges_[static_cast<std::size_t>(corridor[i])];
        const Poly& q = polys_[static_cast<std::size_t>(e.to)];
        const float length = std::max(e.bx - e.ax, e.bz - e.az);
        const float m = std::min(half, 0.5f * length);
        const float b0 = badness(e.beyond[0]), b1 = badness(e.beyond[1]);
        const float b2 = badness(e.beyond[2]), b3 = badness(e.beyond[3]);
        const float mLo = b0 == q.cost && b1 == q.cost ? 0.0f : m;
        const float mHi = b2 == q.cost && b3 == q.cost ? 0.0f : m;
        const std::uint8_t softLo = mLo == 0.0f, softHi = mHi == 0.0f;
        // > 0: the lower side's cell is the worse (then the corner goes to the higher side)
        const float nudgeLo = mLo > 0.0f && b0 != b1 ? (b0 > b1 ? half : -half) : 0.0f;
        const float nudgeHi = mHi > 0.0f && b2 != b3 ? (b2 > b3 ? half : -half) : 0.0f;
        // Which way the portal is crossed: toward the rectangle entered.
        if (e.ax == e.bx) {
            const bool east = originX_ + q.x0 * cellSize_ > e.ax - half;
            const float lo = e.az + mLo, hi = e.bz - mHi;
            if (east) {
                portals.insert(portals.end(), {e.ax, hi, e.ax, lo});
                corners.insert(corners.end(), {e.ax + nudgeHi, hi, e.ax + nudgeLo, lo});
                softEnd.insert(softEnd.end(), {softHi, softLo});
            } else {
                portals.insert(portals.end(), {e.ax, lo, e.ax, hi});
                corners.insert(corners.end(), {e.ax + nudgeLo, lo, e.ax + nudgeHi, hi});
                softEnd.insert(softEnd.end(), {softLo, softHi});
            }
        } else {
            const bool north = originZ_ + q.z0 * cellSize_ > e.az - half;
            const float lo = e.ax + mLo, hi = e.bx - mHi;
            if (north) {
                portals.insert(portals.end(), {lo, e.az, hi, e.az});
                corners.insert(corners.end(), {lo, e.az + nudgeLo, hi, e.az + nudgeHi});
                softEnd.insert(softEnd.end(), {softLo, softHi});
            } else {
                portals.insert(portals.end(), {hi, e.az, lo, e.az});
                corners.insert(corners.end(), {hi, e.az + nudgeHi, lo, e.az + nudgeLo});
                softEnd.insert(softEnd.end(), {softHi, softLo});
            }
        }
    }
    auto corner = [&](int i, bool left, float px, float pz) {
        const std::size_t k = static_cast<std::size_t>(i) * 4 + (left ? 0 : 2);
        return k < corners.size() ? Vector2(corners[k], corners[k + 1]) : Vector2(px, pz);
    };
    portals.insert(portals.end(), {to.x, to.z, to.x, to.z});
    auto cross = [](float ox, float oz, float ax, float az, float bx, float bz) {
        return (ax - ox) * (bz - oz) - (az - oz) * (bx - ox);
    };
    auto softAt = [&](int i, int side) {
        const std::size_t k = static_cast<std::size_t>(i) * 2 + static_cast<std::size_t>(side);
        return k < softEnd.size() && softEnd[k] != 0;
    };
    auto push = [&](float x, float z, bool isSoft) {
        const Vector3& back = out.back();
        if (std::abs(back.x - x) <= 1e-4f && std::abs(back.z - z) <= 1e-4f) return;
        out.push_back({x, HeightAt({x, back.y, z}), z});
        soft.push_back(isSoft ? 1 : 0);
    };
    const int count = static_cast<int>(portals.size() / 4);
    float apexX = from.x, apexZ = from.z, leftX = from.x, leftZ = from.z, rightX = from.x, rightZ = from.z;
    int leftIndex = -1, rightIndex = -1;
    for (int i = 0; i < count; ++i) {
        const float* p = &portals[static_cast<std::size_t>(i) * 4];
        const float lx = p[0], lz = p[1], rx = p[2], rz = p[3];
        // The right side closes in when the new right end lies left of it.
        if (cross(apexX, apexZ, rightX, rightZ, rx, rz) >= 0.0f) {
            if ((apexX == rightX && apexZ == rightZ) || (apexX == leftX && apexZ == leftZ) ||
                cross(apexX, apexZ, leftX, leftZ, rx, rz) < 0.0f) {
                rightX = rx, rightZ = rz, rightIndex = i;
            } else {  // crossed over the left side: its end is a corner
                apexX = leftX, apexZ = leftZ;
                const Vector2 c = corner(leftIndex, true, leftX, leftZ);
                push(c.x, c.y, softAt(leftIndex, 0));
                rightX = leftX, rightZ = leftZ, rightIndex = leftIndex;
                i = leftIndex;
                continue;
            }
        }
        if (cross(apexX, apexZ, leftX, leftZ, lx, lz) <= 0.0f) {
            if ((apexX == leftX && apexZ == leftZ) || (apexX == rightX && apexZ == rightZ) ||
                cross(apexX, apexZ, rightX, rightZ, lx, lz) > 0.0f) {
                leftX = lx, leftZ = lz, leftIndex = i;
            } else {
                apexX = rightX, apexZ = rightZ;
                const Vector2 c = corner(rightIndex, false, rightX, rightZ);
                push(c.x, c.y, softAt(rightIndex, 1));
                leftX = rightX, leftZ = rightZ, leftIndex = rightIndex;
                i = rightIndex;
                continue;
            }
        }
    }
    push(to.x, to.z, false);
    if (out.back().x == to.x && out.back().z == to.z) out.back() = to;
}

// A* over the rectangles. A way enters a rectangle at one point of the portal crossed (where
// the line from the last point toward the goal meets it, else its nearest end) and costs the
// straight walk between those points at the cost of the rectangle walked; the goal rectangle
// adds the walk on to the goal point. Leaves the edges taken in scratch_->corridor.
bool NavMesh::Search(int startPoly, int goalPoly, const Vector3& startPoint, const Vector3& goalPoint,
                     int areaMask) const
{
    Scratch& s = *scratch_;
    s.mark += 2;
    if (s.mark < 2) {  // wrapped: forget every old mark
        std::fill(s.stamp.begin(), s.stamp.end(), 0u);
        s.mark = 2;
    }
    const std::uint32_t seen = s.mark, closed = s.mark + 1;
    const float unit = MinCost(areaMask);
    const float gx = goalPoint.x, gz = goalPoint.z;
    auto estimate = [&](float x, float z) { return unit * std::sqrt((x - gx) * (x - gx) + (z - gz) * (z - gz)); };
    const auto mask = static_cast<std::uint32_t>(areaMask);
    float* g = s.cost.data();
    std::uint32_t* stamp = s.stamp.data();
    std::vector<std::uint64_t>& heap = s.heap;
    int* slot = s.slot.data();
    // The key is the total (cost so far plus estimate; a non-negative float orders like its
    // bits) above the rectangle's index, which breaks ties the same way every time.
    auto keyOf = [](float f, int poly) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(poly);
    };
    auto polyOf = [](std::uint64_t key) { return static_cast<int>(key & 0xffffffffu); };
    auto siftUp = [&](std::size_t i) {
        const std::uint64_t moving = heap[i];
        while (i > 0) {
            const std::size_t up = (i - 1) / 2;
            if (heap[up] <= moving) break;
            heap[i] = heap[up];
            slot[polyOf(heap[i])] = static_cast<int>(i);
            i = up;
        }
        heap[i] = moving;
        slot[polyOf(moving)] = static_cast<int>(i);
    };
    auto popFront = [&]() {
        const int front = polyOf(heap[0]);
        const std::uint64_t moving = heap.back();
        heap.pop_back();
        const std::size_t count = heap.size();
        if (count > 0) {
            std::size_t i = 0;
            for (;;) {
                std::size_t child = 2 * i + 1;
                if (child >= count) break;
                child += child + 1 < count && heap[child + 1] < heap[child];
                if (moving <= heap[child]) break;
                heap[i] = heap[child];
                slot[polyOf(heap[i])] = static_cast<int>(i);
                i = child;
            }
            heap[i] = moving;
            slot[polyOf(moving)] = static_cast<int>(i);
        }
        return front;
    };
    heap.clear();
    auto relax = [&](int from, int to, int edge, float x, float z, float stepCost) {
        if (stamp[to] == closed) return;
        float ng = g[from] + stepCost;
        float f;
        if (to == goalPoly) {
            ng += polys_[static_cast<std::size_t>(to)].cost * std::sqrt((x - gx) * (x - gx) + (z - gz) * (z - gz));
            f = ng;
        } else {
            f = ng + estimate(x, z);
        }
        const bool open = stamp[to] == seen;
        if (open && ng >= g[to]) return;
        g[to] = ng;
        s.x[static_cast<std::size_t>(to)] = x;
        s.z[static_cast<std::size_t>(to)] = z;
        s.parent[static_cast<std::size_t>(to)] = from;
        s.parentEdge[static_cast<std::size_t>(to)] = edge;
        const std::uint64_t entry = keyOf(f, to);
        if (open) {
            heap[static_cast<std::size_t>(slot[to])] = entry;
            siftUp(static_cast<std::size_t>(slot[to]));
        } else {
            stamp[to] = seen;
            heap.push_back(entry);
            siftUp(heap.size() - 1);
        }
    };
    g[startPoly] = 0.0f;
    s.x[static_cast<std::size_t>(startPoly)] = startPoint.x;
    s.z[static_cast<std::size_t>(startPoly)] = startPoint.z;
    s.parent[static_cast<std::size_t>(startPoly)] = -1;
    s.parentEdge[static_cast<std::size_t>(startPoly)] = -1;
    stamp[startPoly] = seen;
    heap.push_back(keyOf(estimate(startPoint.x, startPoint.z), startPoly));
    slot[startPoly] = 0;
    bool found = false;
    while (!heap.empty()) {
        const int here = popFront();
        stamp[here] = closed;
        if (here == goalPoly) {
            found = true;
            break;
        }
        const Poly& poly = polys_[static_cast<std::size_t>(here)];
        const float px = s.x[static_cast<std::size_t>(here)], pz = s.z[static_cast<std::size_t>(here)];
        for (int k = 0; k < poly.edgeCount; ++k) {
            const int edge = poly.firstEdge + k;
            const PolyEdge& e = polyEdges_[static_cast<std::size_t>(edge)];
            if (stamp[e.to] == closed || !((mask >> polys_[static_cast<std::size_t>(e.to)].area) & 1u)) continue;
            if (e.lane >= 0) {
                const Lane& lane = lanes_[static_cast<std::size_t>(e.lane)];
                const int linkArea = links_[static_cast<std::size_t>(lane.link)].area;
                if (linkArea < 0 || linkArea > 31 || !((mask >> linkArea) & 1u)) continue;
                const Vector3& a = e.forward ? lane.start : lane.end;
                const Vector3& b = e.forward ? lane.end : lane.start;
                const float walk = std::sqrt((a.x - px) * (a.x - px) + (a.z - pz) * (a.z - pz));
                relax(here, e.to, edge, b.x, b.z, poly.cost * walk + lane.cost);
                continue;
            }
            // Where to cross the portal: the best of where the line toward the goal meets it,
            // its point nearest the goal and its point nearest here, each kept on the portal and
            // weighed by the walk here plus the goal's distance at the cost beyond (the goal
            // rectangle's own, else the cheapest), so a way skirts dear ground before it enters.
            const float length = std::max(e.bx - e.ax, e.bz - e.az);
            const float m = std::min(0.5f * cellSize_, 0.5f * length);
            const bool alongZ = e.ax == e.bx;
            const float lo = alongZ ? e.az + m : e.ax + m, hi = alongZ ? e.bz - m : e.bx - m;
            const float fixed = alongZ ? e.ax : e.az;
            const float pa = alongZ ? pz : px, pf = alongZ ? px : pz;  // here: along and across
            const float ga = alongZ ? gz : gx, gf = alongZ ? gx : gz;
            const float t = gf != pf ? std::clamp((fixed - pf) / (gf - pf), 0.0f, 1.0f) : 0.0f;
            const float candidates[3] = {std::clamp(pa + t * (ga - pa), lo, hi), std::clamp(ga, lo, hi),
                                         std::clamp(pa, lo, hi)};
            const float beyond = e.to == goalPoly ? polys_[static_cast<std::size_t>(e.to)].cost : unit;
            float bestAlong = candidates[0], bestScore = kInfinity, walk = 0.0f;
            for (float c : candidates) {
                const float w = std::sqrt((c - pa) * (c - pa) + (fixed - pf) * (fixed - pf));
                const float score = poly.cost * w + beyond * std::sqrt((c - ga) * (c - ga) + (fixed - gf) * (fixed - gf));
                if (score < bestScore) {
                    bestScore = score;
                    bestAlong = c;
                    walk = w;
                }
            }
            const float x = alongZ ? fixed : bestAlong, z = alongZ ? bestAlong : fixed;
            relax(here, e.to, edge, x, z, poly.cost * walk);
        }
    }
    std::vector<int>& corridor = s.corridor;
    corridor.clear();
    if (!found) return false;
    for (int p = goalPoly; s.parentEdge[static_cast<std::size_t>(p)] >= 0; p = s.parent[static_cast<std::size_t>(p)])
        corridor.push_back(s.parentEdge[static_cast<std::size_t>(p)]);
    std::reverse(corridor.begin(), corridor.end());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Agents

void NavMesh::RegisterAgent(NavMeshAgent& agent)
{
    agent.registryIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
}

void NavMesh::UnregisterAgent(NavMeshAgent& agent)
{
    const int index = agent.registryIndex_;
    if (index < 0 || index >= static_cast<int>(agents_.size()) || agents_[index] != &agent) return;
    agents_[index] = agents_.back();
    agents_[index]->registryIndex_ = index;
    agents_.pop_back();
    agent.registryIndex_ = -1;
}

void NavMesh::StepAgents(float dt)
{
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(dt);
}

}  // namespace engine
