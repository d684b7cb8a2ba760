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
// Side of the buckets the nearest-ground look-ups go by: a look-up within a metre or two sees a
// handful of buckets.
constexpr float kBucketSide = 4.0f;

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
    minCost_ = -1.0f;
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
        squares_.clear();
        polys_.clear();
        polyEdges_.clear();
        searchEdges_.clear();
        bucketsX_ = bucketsZ_ = 0;
        bucketFirst_.clear();
        bucketPolys_.clear();
        bucketAreas_.clear();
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
    BuildBuckets();
    BuildSquares();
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
    scratch_->heap.reserve(polyEdges_.size() + 1);  // a push per way found cheaper, at most one per edge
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

// Each rectangle listed in every bucket it overlaps, in the order of the rectangles.
void NavMesh::BuildBuckets()
{
    bucketCells_ = std::max(1, static_cast<int>(std::lround(kBucketSide / cellSize_)));
    bucketsX_ = (width_ + bucketCells_ - 1) / bucketCells_;
    bucketsZ_ = (depth_ + bucketCells_ - 1) / bucketCells_;
    const std::size_t buckets = static_cast<std::size_t>(bucketsX_) * static_cast<std::size_t>(bucketsZ_);
    bucketFirst_.assign(buckets + 1, 0);
    bucketAreas_.assign(buckets, 0u);
    auto each = [this](const Poly& poly, auto&& visit) {
        for (int bz = poly.z0 / bucketCells_; bz <= (poly.z1 - 1) / bucketCells_; ++bz)
            for (int bx = poly.x0 / bucketCells_; bx <= (poly.x1 - 1) / bucketCells_; ++bx)
                visit(static_cast<std::size_t>(bz) * static_cast<std::size_t>(bucketsX_) + static_cast<std::size_t>(bx));
    };
    for (const Poly& poly : polys_)
        each(poly, [&](std::size_t b) {
            ++bucketFirst_[b + 1];
            bucketAreas_[b] |= 1u << poly.area;
        });
    for (std::size_t b = 0; b < buckets; ++b) bucketFirst_[b + 1] += bucketFirst_[b];
    bucketPolys_.assign(static_cast<std::size_t>(bucketFirst_[buckets]), -1);
    std::vector<int> fill(bucketFirst_.begin(), bucketFirst_.end() - 1);
    for (std::size_t pi = 0; pi < polys_.size(); ++pi)
        each(polys_[pi], [&](std::size_t b) { bucketPolys_[static_cast<std::size_t>(fill[b]++)] = static_cast<int>(pi); });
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
    searchEdges_.clear();
    searchEdges_.reserve(polyEdges_.size());
    for (const PolyEdge& e : polyEdges_) {
        SearchEdge se{};
        se.to = e.to;
        se.need = 1u << polys_[static_cast<std::size_t>(e.to)].area;
        if (e.lane >= 0) {
            const Lane& lane = lanes_[static_cast<std::size_t>(e.lane)];
            const int linkArea = links_[static_cast<std::size_t>(lane.link)].area;
            const Vector3& a = e.forward ? lane.start : lane.end;
            const Vector3& b = e.forward ? lane.end : lane.start;
            se.p[0] = a.x, se.p[1] = a.z, se.p[2] = b.x, se.p[3] = b.z, se.p[4] = lane.cost;
            se.kind = linkArea < 0 || linkArea > 31 ? kNeverEdge : kLaneEdge;
            if (se.kind == kLaneEdge) se.need |= 1u << linkArea;
        } else {
            const float length = std::max(e.bx - e.ax, e.bz - e.az);
            const float m = std::min(0.5f * cellSize_, 0.5f * length);
            const bool alongZ = e.ax == e.bx;
            se.p[0] = alongZ ? e.az + m : e.ax + m;
            se.p[1] = alongZ ? e.bz - m : e.bx - m;
            se.p[2] = alongZ ? e.ax : e.az;
            se.kind = alongZ ? kPortalAlongZ : kPortalAlongX;
        }
        searchEdges_.push_back(se);
    }
}

// The squares of like ground at each cell, for the four headings: a square spreading east and
// north from a cell is the cell and the squares one smaller at its east, north and north-east
// neighbours, while those are of its kind.
void NavMesh::BuildSquares()
{
    const std::size_t n = area_.size();
    // One byte per cell for its kind of ground (0 off the ground), so the passes compare bytes.
    // Past 254 kinds the rest share the last byte, and their cells keep squares of one cell.
    constexpr std::uint8_t kShared = 255;
    std::vector<std::uint8_t> kind(n, 0);
    std::vector<std::pair<std::uint8_t, float>> kinds;
    for (std::size_t i = 0; i < n; ++i) {
        if (area_[i] == kNoGround || area_[i] == kNotWalkableArea) continue;
        std::size_t k = 0;
        while (k < kinds.size() && (kinds[k].first != area_[i] || kinds[k].second != cost_[i])) ++k;
        if (k == kinds.size()) kinds.emplace_back(area_[i], cost_[i]);
        kind[i] = static_cast<std::uint8_t>(std::min<std::size_t>(k + 1, kShared));
    }
    squares_.assign(n * 4, 0);
    const std::size_t w = static_cast<std::size_t>(width_);
    std::vector<std::uint8_t> here(w), before(w), none(w, 0);
    for (int heading = 0; heading < 4; ++heading) {
        const int sx = heading & 1 ? -1 : 1, sz = heading & 2 ? -1 : 1;
        std::fill(before.begin(), before.end(), 0);  // the row the squares spread into (none yet)
        const std::uint8_t* kindBefore = none.data();
        for (int z = sz > 0 ? depth_ - 1 : 0; z >= 0 && z < depth_; z -= sz) {
            const std::uint8_t* row = &kind[static_cast<std::size_t>(z) * w];
            std::uint8_t* out = &squares_[static_cast<std::size_t>(z) * w * 4 + static_cast<std::size_t>(heading)];
            // The first cell of the row (on the side the squares spread to) spreads no further.
            const int first = sx > 0 ? width_ - 1 : 0;
            int last = row[first] != 0;  // a square of one cell
            here[static_cast<std::size_t>(first)] = static_cast<std::uint8_t>(last);
            out[static_cast<std::size_t>(first) * 4] = static_cast<std::uint8_t>(last);
            for (int x = first - sx; x >= 0 && x < width_; x -= sx) {
                const std::uint8_t k = row[x];
                const int nx = x + sx;
                const int side = row[nx] == k ? last : 0;
                const int up = kindBefore[x] == k ? before[static_cast<std::size_t>(x)] : 0;
                const int diagonal = kindBefore[nx] == k ? before[static_cast<std::size_t>(nx)] : 0;
                last = k == 0 ? 0 : (k == kShared ? 1 : std::min(255, 1 + std::min(side, std::min(up, diagonal))));
                here[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(last);
                out[static_cast<std::size_t>(x) * 4] = static_cast<std::uint8_t>(last);
            }
            std::swap(here, before);
            kindBefore = row;
        }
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
    if (minCost_ >= 0.0f && minCostMask_ == areaMask) return minCost_;
    float best = kInfinity;
    for (int a = 0; a < 32; ++a)
        if ((static_cast<std::uint32_t>(areaMask) >> a) & 1u) best = std::min(best, areaMinCost_[a]);
    for (const NavMeshLink& link : links_)
        if (link.area >= 0 && link.area < 32 && ((static_cast<std::uint32_t>(areaMask) >> link.area) & 1u))
            best = std::min(best, std::max(link.cost, 0.0f));
    minCostMask_ = areaMask;
    minCost_ = best == kInfinity ? 0.0f : best;
    return minCost_;
}

// ---------------------------------------------------------------------------------------------
// Queries

// Buckets in rings round the point's, nearest first; a ring is looked at only while it may hold
// ground closer than the best found, a bucket only when it has rectangles of the mask's areas.
// Each rectangle gives its point nearest the point (clamped into it a little short of its
// border when the point is outside it). Ties go to the rectangle of the lowest index, whatever
// the order the buckets were looked at in.
template <class KeepBucket, class Keep>
int NavMesh::NearestPolyWhere(const Vector3& point, float maxDistance, int areaMask, KeepBucket keepBucket, Keep keep,
                              Vector3& found, float& distance) const
{
    distance = kInfinity;
    if (bucketsX_ == 0 || !std::isfinite(point.x) || !std::isfinite(point.z)) return -1;
    const auto mask = static_cast<std::uint32_t>(areaMask);
    const float inset = std::min(kInset, 0.25f * cellSize_);
    const float side = static_cast<float>(bucketCells_) * cellSize_;
    const float fx = std::clamp(std::floor((point.x - originX_) / side), 0.0f, static_cast<float>(bucketsX_ - 1));
    const float fz = std::clamp(std::floor((point.z - originZ_) / side), 0.0f, static_cast<float>(bucketsZ_ - 1));
    const int cbx = static_cast<int>(fx), cbz = static_cast<int>(fz);
    float best = kInfinity;
    int bestPoly = -1;
    auto visit = [&](int bx, int bz) {
        const std::size_t b = static_cast<std::size_t>(bz) * static_cast<std::size_t>(bucketsX_) + static_cast<std::size_t>(bx);
        if ((bucketAreas_[b] & mask) == 0 || !keepBucket(b)) return;
        const float reach = std::min(best, maxDistance);
        const float x0 = originX_ + static_cast<float>(bx) * side, z0 = originZ_ + static_cast<float>(bz) * side;
        const float gapX = std::max({0.0f, x0 - point.x, point.x - (x0 + side)});
        const float gapZ = std::max({0.0f, z0 - point.z, point.z - (z0 + side)});
        if (gapX > reach || gapZ > reach || gapX * gapX + gapZ * gapZ > reach * reach) return;
        for (int k = bucketFirst_[b]; k < bucketFirst_[b + 1]; ++k) {
            const int p = bucketPolys_[static_cast<std::size_t>(k)];
            const Poly& poly = polys_[static_cast<std::size_t>(p)];
            if (!((mask >> poly.area) & 1u)) continue;
            const float px0 = originX_ + poly.x0 * cellSize_, px1 = originX_ + poly.x1 * cellSize_;
            const float pz0 = originZ_ + poly.z0 * cellSize_, pz1 = originZ_ + poly.z1 * cellSize_;
            // No point of the rectangle is nearer than its nearest border.
            const float ox = std::max({0.0f, px0 - point.x, point.x - px1});
            const float oz = std::max({0.0f, pz0 - point.z, point.z - pz1});
            if (ox * ox + oz * oz > reach * reach || !keep(p)) continue;
            const Vector3 q(point.x >= px0 && point.x < px1 ? point.x : std::clamp(point.x, px0 + inset, px1 - inset),
                            poly.height,
                            point.z >= pz0 && point.z < pz1 ? point.z : std::clamp(point.z, pz0 + inset, pz1 - inset));
            const float d = Vector3::Distance(point, q);
            if ((d < best || (d == best && p < bestPoly)) && d <= maxDistance) {
                best = d;
                bestPoly = p;
                found = q;
            }
        }
    };
    // The ground right under the point first: often nothing else is as near.
    const int under = CellAt(point.x, point.z);
    const int underPoly = under >= 0 ? cellPoly_[static_cast<std::size_t>(under)] : -1;
    if (underPoly >= 0 && ((mask >> polys_[static_cast<std::size_t>(underPoly)].area) & 1u) && keep(underPoly)) {
        const Vector3 q(point.x, polys_[static_cast<std::size_t>(underPoly)].height, point.z);
        const float d = Vector3::Distance(point, q);
        if (d <= maxDistance) {
            best = d;
            bestPoly = underPoly;
            found = q;
        }
        if (d == 0.0f) {  // no other rectangle holds the point itself
            distance = 0.0f;
            return bestPoly;
        }
    }
    // A short look-up takes the few buckets the square round the point overlaps as they come.
    if (maxDistance < 2.0f * side) {
        const float w = static_cast<float>(bucketsX_ - 1), d = static_cast<float>(bucketsZ_ - 1);
        const int bx0 = static_cast<int>(std::clamp(std::floor((point.x - maxDistance - originX_) / side), 0.0f, w));
        const int bx1 = static_cast<int>(std::clamp(std::floor((point.x + maxDistance - originX_) / side), 0.0f, w));
        const int bz0 = static_cast<int>(std::clamp(std::floor((point.z - maxDistance - originZ_) / side), 0.0f, d));
        const int bz1 = static_cast<int>(std::clamp(std::floor((point.z + maxDistance - originZ_) / side), 0.0f, d));
        for (int bz = bz0; bz <= bz1; ++bz)
            for (int bx = bx0; bx <= bx1; ++bx) visit(bx, bz);
        distance = best;
        return bestPoly;
    }
    for (int r = 0;; ++r) {
        if (cbx - r < 0 && cbz - r < 0 && cbx + r >= bucketsX_ && cbz + r >= bucketsZ_) break;  // all looked at
        if (r > 0) {
            // Ring r lies outside the square of the rings within it.
            const float x0 = originX_ + static_cast<float>(cbx - r + 1) * side, x1 = originX_ + static_cast<float>(cbx + r) * side;
            const float z0 = originZ_ + static_cast<float>(cbz - r + 1) * side, z1 = originZ_ + static_cast<float>(cbz + r) * side;
            const float inner = std::min({point.x - x0, x1 - point.x, point.z - z0, z1 - point.z});
            if (inner > std::min(best, maxDistance)) break;
        }
        for (int bz = std::max(0, cbz - r); bz <= std::min(bucketsZ_ - 1, cbz + r); ++bz) {
            if (bz == cbz - r || bz == cbz + r) {
                for (int bx = std::max(0, cbx - r); bx <= std::min(bucketsX_ - 1, cbx + r); ++bx) visit(bx, bz);
            } else {
                if (cbx - r >= 0) visit(cbx - r, bz);
                if (r > 0 && cbx + r < bucketsX_) visit(cbx + r, bz);
            }
        }
    }
    distance = best;
    return bestPoly;
}

int NavMesh::NearestPoly(const Vector3& point, float maxDistance, int areaMask, Vector3& found, float& distance) const
{
    auto any = [](auto) { return true; };
    return NearestPolyWhere(point, maxDistance, areaMask, any, any, found, distance);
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
    p.bucketPieces.assign(bucketAreas_.size(), 0);
    for (std::size_t b = 0; b < bucketAreas_.size(); ++b)
        for (int k = bucketFirst_[b]; k < bucketFirst_[b + 1]; ++k) {
            const int piece = p.piece[static_cast<std::size_t>(bucketPolys_[static_cast<std::size_t>(k)])];
            if (piece >= 0) p.bucketPieces[b] |= std::uint64_t{1} << (piece % 64);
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

// Walk of the line over the cells (Amanatides-Woo), a rectangle at a time: the cells of one
// rectangle share area, cost and height, so the walk goes at once to the last cell before the
// border where the line leaves it, and only the step across that border looks at the cells
// beyond. A line through a cell corner needs both side cells as well as the diagonal one, as the
// search's diagonal steps do. Whether the line ends within a rectangle is asked of its end
// point, not of a sum of steps, so a line ending right on a border ends there.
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
    // Crossings closer than this to each other are one corner.
    constexpr double kCorner = 1e-9;
    const double tdx = sx ? 1.0 / std::abs(dx) : kNever, tdz = sz ? 1.0 / std::abs(dz) : kNever;
    double tmx = sx > 0 ? (cx + 1 - ax) * tdx : (sx < 0 ? (ax - cx) * tdx : kNever);
    double tmz = sz > 0 ? (cz + 1 - az) * tdz : (sz < 0 ? (az - cz) * tdz : kNever);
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
    const std::size_t heading = (sx < 0 ? 1u : 0u) | (sz < 0 ? 2u : 0u);
    // Cells [x0, x1) x [z0, z1) of one area and cost round the line's cell.
    struct Span {
        int x0, z0, x1, z1;
    };
    for (;;) {
        // Of the cell's rectangle and its square the way the line goes, the one it stays in the
        // longer: what time it leaves by x and by z (never when it ends inside).
        const Poly& poly = polys_[static_cast<std::size_t>(cellPoly_[cell])];
        const int side = squares_[static_cast<std::size_t>(cell) * 4 + heading];
        const Span square = {sx < 0 ? cx - side + 1 : cx, sz < 0 ? cz - side + 1 : cz,
                             sx < 0 ? cx + 1 : cx + side, sz < 0 ? cz + 1 : cz + side};
        auto leaving = [&](const Span& s, double& lx, double& lz) {
            lx = (sx > 0 ? bx <= s.x1 : bx >= s.x0) ? kNever : tmx + (sx > 0 ? s.x1 - 1 - cx : cx - s.x0) * tdx;
            lz = (sz > 0 ? bz <= s.z1 : bz >= s.z0) ? kNever : tmz + (sz > 0 ? s.z1 - 1 - cz : cz - s.z0) * tdz;
            return std::min(lx, lz);
        };
        double leaveX, leaveZ, squareX, squareZ;
        Span span = {poly.x0, poly.z0, poly.x1, poly.z1};
        if (leaving(square, squareX, squareZ) > leaving(span, leaveX, leaveZ)) {
            span = square, leaveX = squareX, leaveZ = squareZ;
        }
        if (leaveX == kNever && leaveZ == kNever) {
            cost += (1.0 - tCur) * length * poly.cost;
            r.clear = true;
            r.t = 1.0f;
            r.cost = static_cast<float>(cost);
            r.maxCost = maxCost;
            r.cell = CellIndex(std::clamp(static_cast<int>(std::floor(bx)), span.x0, span.x1 - 1),
                               std::clamp(static_cast<int>(std::floor(bz)), span.z0, span.z1 - 1));
            return r;
        }
        // On to the last cell before the border the line leaves by: every crossing of the other
        // axis a corner's width or more before it (one that close is the corner the step below
        // takes).
        const int lastX = sx > 0 ? span.x1 - 1 : span.x0, lastZ = sz > 0 ? span.z1 - 1 : span.z0;
        if (leaveX <= leaveZ) {
            if (cx != lastX) cx = lastX, tmx = leaveX;
            const double k = std::ceil((leaveX - kCorner - tmz) * std::abs(dz));
            if (k > 0.0) {
                const int kz = static_cast<int>(std::min(k, static_cast<double>((lastZ - cz) * sz)));
                cz += sz * kz, tmz += kz * tdz;
            }
        } else {
            if (cz != lastZ) cz = lastZ, tmz = leaveZ;
            const double k = std::ceil((leaveZ - kCorner - tmx) * std::abs(dx));
            if (k > 0.0) {
                const int kx = static_cast<int>(std::min(k, static_cast<double>((lastX - cx) * sx)));
                cx += sx * kx, tmx += kx * tdx;
            }
        }
        const double tNext = std::min(tmx, tmz);
        cost += (tNext - tCur) * length * poly.cost;
        tCur = tNext;
        if (std::abs(tmx - tmz) <= kCorner) {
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
    if (r.clear) {
        // The ground of the last cell walked: `to` may lie right on its far border.
        hit.position = {to.x, height_[static_cast<std::size_t>(r.cell)], to.z};
        hit.distance = Vector3::Distance({from.x, 0.0f, from.z}, {to.x, 0.0f, to.z});
        hit.mask = 1 << area_[static_cast<std::size_t>(r.cell)];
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
        std::uint64_t reachedBits = 0;
        for (int piece : queue) reachedBits |= std::uint64_t{1} << (piece % 64);
        float distance = 0.0f;
        goalPoly = NearestPolyWhere(
            goal.position, kInfinity, areaMask,
            [&](std::size_t bucket) { return (pieces.bucketPieces[bucket] & reachedBits) != 0; },
            [&](int poly) {
                const int piece = pieces.piece[static_cast<std::size_t>(poly)];
                return piece >= 0 && reached[static_cast<std::size_t>(piece)] != 0;
            },
            end, distance);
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
    // The key is the total (cost so far plus estimate; a non-negative float orders like its
    // bits) above the rectangle's index, which breaks ties the same way every time.
    auto keyOf = [](float f, int poly) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(poly);
    };
    auto polyOf = [](std::uint64_t key) { return static_cast<int>(key & 0xffffffffu); };
    // A rectangle whose way gets cheaper is pushed again; its older entries, popped once it is
    // closed, are passed over.
    auto push = [&](std::uint64_t key) {
        std::size_t i = heap.size();
        heap.push_back(key);
        while (i > 0) {
            const std::size_t up = (i - 1) / 2;
            if (heap[up] <= key) break;
            heap[i] = heap[up];
            i = up;
        }
        heap[i] = key;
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
                i = child;
            }
            heap[i] = moving;
        }
        return front;
    };
    heap.clear();
    // toGoal: the straight distance from (x, z) on to the goal point.
    auto relax = [&](int from, int to, int edge, float x, float z, float stepCost, float toGoal) {
        float ng = g[from] + stepCost;
        float f;
        if (to == goalPoly) {
            ng += polys_[static_cast<std::size_t>(to)].cost * toGoal;
            f = ng;
        } else {
            f = ng + unit * toGoal;
        }
        const bool open = stamp[to] == seen;
        if (open && ng >= g[to]) return;
        g[to] = ng;
        s.x[static_cast<std::size_t>(to)] = x;
        s.z[static_cast<std::size_t>(to)] = z;
        s.parent[static_cast<std::size_t>(to)] = from;
        s.parentEdge[static_cast<std::size_t>(to)] = edge;
        stamp[to] = seen;
        push(keyOf(f, to));
    };
    g[startPoly] = 0.0f;
    s.x[static_cast<std::size_t>(startPoly)] = startPoint.x;
    s.z[static_cast<std::size_t>(startPoly)] = startPoint.z;
    s.parent[static_cast<std::size_t>(startPoly)] = -1;
    s.parentEdge[static_cast<std::size_t>(startPoly)] = -1;
    stamp[startPoly] = seen;
    push(keyOf(estimate(startPoint.x, startPoint.z), startPoly));
    const SearchEdge* edges = searchEdges_.data();
    bool found = false;
    while (!heap.empty()) {
        const int here = popFront();
        if (stamp[here] == closed) continue;  // an older entry
        stamp[here] = closed;
        if (here == goalPoly) {
            found = true;
            break;
        }
        const Poly& poly = polys_[static_cast<std::size_t>(here)];
        const float px = s.x[static_cast<std::size_t>(here)], pz = s.z[static_cast<std::size_t>(here)];
        const float straight = std::sqrt((gx - px) * (gx - px) + (gz - pz) * (gz - pz));  // here to the goal
        const int edgeEnd = poly.firstEdge + poly.edgeCount;
        for (int edge = poly.firstEdge; edge < edgeEnd; ++edge) {
            const SearchEdge& e = edges[edge];
            if (stamp[e.to] == closed || (e.need & mask) != e.need) continue;
            float x, z, step, toGoal;  // the crossing point, the walk's cost to it, its distance on
            if (e.kind >= kLaneEdge) {
                if (e.kind == kNeverEdge) continue;
                const float ax = e.p[0], az = e.p[1];
                x = e.p[2], z = e.p[3];
                step = poly.cost * std::sqrt((ax - px) * (ax - px) + (az - pz) * (az - pz)) + e.p[4];
                toGoal = std::sqrt((x - gx) * (x - gx) + (z - gz) * (z - gz));
            } else {
                // Where to cross the portal: the best of where the line toward the goal meets it,
                // its point nearest the goal and its point nearest here, each kept on the portal
                // and weighed by the walk here plus the goal's distance at the cost beyond (the
                // goal rectangle's own, else the cheapest), so a way skirts dear ground before it
                // enters.
                const bool alongZ = e.kind == kPortalAlongZ;
                const float lo = e.p[0], hi = e.p[1], fixed = e.p[2];
                const float pa = alongZ ? pz : px, pf = alongZ ? px : pz;  // here: along and across
                // No way over the portal is cheaper than the walk straight across to its line.
                if (stamp[e.to] == seen && e.to != goalPoly && g[here] + poly.cost * std::abs(fixed - pf) >= g[e.to])
                    continue;
                const float ga = alongZ ? gz : gx, gf = alongZ ? gx : gz;
                const float raw = gf != pf ? (fixed - pf) / (gf - pf) : 0.0f;
                const float t = std::clamp(raw, 0.0f, 1.0f);
                const float line = pa + t * (ga - pa);
                const float beyond = e.to == goalPoly ? polys_[static_cast<std::size_t>(e.to)].cost : unit;
                float along;
                if (gf != pf && raw == t && beyond == poly.cost && line >= lo && line <= hi) {
                    // The straight line toward the goal crosses the portal and the cost stays
                    // the same: that crossing is the best, and its walks are parts of the line.
                    along = line;
                    step = poly.cost * (t * straight);
                    toGoal = (1.0f - t) * straight;
                } else if (gf != pf && raw == t && beyond == poly.cost) {
                    // Here and the goal lie on either side of the portal's line and the cost
                    // stays the same: the walk via a point of the line is the shorter the nearer
                    // that point to where the straight line crosses, so the portal's end nearest
                    // that crossing is the best of the three.
                    along = std::clamp(line, lo, hi);
                    step = poly.cost * std::sqrt((along - pa) * (along - pa) + (fixed - pf) * (fixed - pf));
                    toGoal = std::sqrt((along - ga) * (along - ga) + (fixed - gf) * (fixed - gf));
                } else {
                    const float candidates[3] = {std::clamp(line, lo, hi), std::clamp(ga, lo, hi),
                                                 std::clamp(pa, lo, hi)};
                    float bestScore = kInfinity, walk = 0.0f;
                    along = candidates[0], toGoal = 0.0f;
                    for (int k = 0; k < 3; ++k) {
                        const float c = candidates[k];
                        if ((k > 0 && c == candidates[0]) || (k > 1 && c == candidates[1])) continue;  // weighed
                        const float w = std::sqrt((c - pa) * (c - pa) + (fixed - pf) * (fixed - pf));
                        const float d = std::sqrt((c - ga) * (c - ga) + (fixed - gf) * (fixed - gf));
                        const float score = poly.cost * w + beyond * d;
                        if (score < bestScore) {
                            bestScore = score;
                            along = c;
                            walk = w;
                            toGoal = d;
                        }
                    }
                    step = poly.cost * walk;
                }
                x = alongZ ? fixed : along;
                z = alongZ ? along : fixed;
            }
            relax(here, e.to, edge, x, z, step, toGoal);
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
