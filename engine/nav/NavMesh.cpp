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

}  // namespace

// Buffers the queries reuse, so that a warm query allocates nothing.
struct NavMesh::Scratch {
    // per cell, for the search
    std::vector<float> cost;       // cost of the way found so far
    std::vector<int> parent;
    std::vector<int> parentLane;   // 0 for a ground step, else +-(lane + 1) by direction
    std::vector<std::uint32_t> stamp;
    std::vector<int> slot;         // where an open cell sits in the heap
    std::uint32_t mark = 0;        // stamp of this search: mark = open, mark + 1 = closed
    std::vector<std::uint64_t> heap;
    // per path
    std::vector<int> cells;
    std::vector<int> steps;
    std::vector<Vector3> points;
    std::vector<float> pointCost;
    std::vector<int> linkAfter;
    std::vector<std::uint8_t> reached;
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
        hasLane_.clear();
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

    hasLane_.assign(n, 0);
    BuildLanes();
    pieces_.clear();

    scratch_->cost.assign(n, 0.0f);
    scratch_->parent.assign(n, -1);
    scratch_->parentLane.assign(n, 0);
    scratch_->stamp.assign(n, 0);
    scratch_->slot.assign(n, 0);
    scratch_->mark = 0;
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
    for (const LaneEdge& e : laneEdges_) hasLane_[e.cell] = 1;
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

// Rings of cells round the point, nearest first; stops once no cell of the next ring can be
// closer than the best found. Ties go to the first cell met (rows south to north, then west to
// east), the same every time.
template <class Accept>
int NavMesh::NearestCell(const Vector3& point, float maxDistance, Accept accept, Vector3& found, float& distance) const
{
    const int px = static_cast<int>(std::floor((point.x - originX_) / cellSize_));
    const int pz = static_cast<int>(std::floor((point.z - originZ_) / cellSize_));
    const float reach = std::min(maxDistance, cellSize_ * static_cast<float>(width_ + depth_) + 1e4f);
    const int rings = static_cast<int>(std::ceil(reach / cellSize_)) + 1;
    float best = kInfinity;
    int bestCell = -1;
    auto consider = [&](int cx, int cz) {
        if (cx < 0 || cz < 0 || cx >= width_ || cz >= depth_) return;
        const int cell = CellIndex(cx, cz);
        if (!accept(cell)) return;
        // Clamped into the cell when outside it, a little short of the border.
        const float x0 = originX_ + cx * cellSize_, z0 = originZ_ + cz * cellSize_;
        const float inset = std::min(kInset, 0.25f * cellSize_);
        const Vector3 q(cx == px ? point.x : std::clamp(point.x, x0 + inset, x0 + cellSize_ - inset), height_[cell],
                        cz == pz ? point.z : std::clamp(point.z, z0 + inset, z0 + cellSize_ - inset));
        const float d = Vector3::Distance(point, q);
        if (d < best && d <= maxDistance) {
            best = d;
            bestCell = cell;
            found = q;
        }
    };
    for (int r = 0; r <= rings; ++r) {
        const float nearest = (r - 1) * cellSize_;  // no cell of ring r lies closer than this
        if (nearest > maxDistance || nearest > best) break;
        if (px + r < 0 || pz + r < 0 || px - r >= width_ || pz - r >= depth_) continue;
        if (r == 0) {
            consider(px, pz);
            continue;
        }
        for (int cz = std::max(pz - r, 0); cz <= std::min(pz + r, depth_ - 1); ++cz) {
            if (cz == pz - r || cz == pz + r) {
                for (int cx = std::max(px - r, 0); cx <= std::min(px + r, width_ - 1); ++cx) consider(cx, cz);
            } else {
                consider(px - r, cz);
                consider(px + r, cz);
            }
        }
        if (px - r <= 0 && pz - r <= 0 && px + r >= width_ - 1 && pz + r >= depth_ - 1) break;  // whole grid seen
    }
    distance = best;
    return bestCell;
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const
{
    hit = NavMeshHit{};
    if (width_ == 0 || !(maxDistance >= 0.0f)) return false;
    const int cell = NearestCell(
        point, maxDistance, [&](int c) { return Passable(c, areaMask); }, hit.position, hit.distance);
    if (cell < 0) {
        hit = NavMeshHit{};
        return false;
    }
    hit.mask = 1 << area_[cell];
    hit.hit = true;
    return true;
}

// Pieces of ground of one mask: cells joined side by side (a diagonal step needs both side
// cells, so sides are enough), and which pieces each piece reaches over links.
const NavMesh::Pieces& NavMesh::PiecesOf(int areaMask) const
{
    for (const Pieces& p : pieces_)
        if (p.mask == areaMask) return p;
    if (pieces_.size() >= 8) pieces_.erase(pieces_.begin());
    pieces_.emplace_back();
    Pieces& p = pieces_.back();
    p.mask = areaMask;
    p.piece.assign(area_.size(), -1);
    int count = 0;
    std::vector<int>& stack = scratch_->cells;
    for (int seed = 0; seed < static_cast<int>(area_.size()); ++seed) {
        if (p.piece[seed] >= 0 || !Passable(seed, areaMask)) continue;
        stack.assign(1, seed);
        p.piece[seed] = count;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            const int cx = cell % width_, cz = cell / width_;
            const int around[4] = {cx + 1 < width_ ? cell + 1 : -1, cx > 0 ? cell - 1 : -1,
                                   cz + 1 < depth_ ? cell + width_ : -1, cz > 0 ? cell - width_ : -1};
            for (int n : around) {
                if (n < 0 || p.piece[n] >= 0 || !Passable(n, areaMask)) continue;
                p.piece[n] = count;
                stack.push_back(n);
            }
        }
        ++count;
    }
    p.next.assign(static_cast<std::size_t>(count), {});
    for (const LaneEdge& e : laneEdges_) {
        const Lane& lane = lanes_[static_cast<std::size_t>(e.lane)];
        const int linkArea = links_[static_cast<std::size_t>(lane.link)].area;
        if (linkArea < 0 || linkArea > 31 || !((static_cast<std::uint32_t>(areaMask) >> linkArea) & 1u)) continue;
        const int from = p.piece[e.cell], to = p.piece[e.forward ? lane.endCell : lane.startCell];
        if (from >= 0 && to >= 0 && from != to) p.next[static_cast<std::size_t>(from)].push_back(to);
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
    const int startCell = CellAt(start.position.x, start.position.z);
    int goalCell = CellAt(goal.position.x, goal.position.z);
    std::vector<std::uint8_t>& reached = scratch_->reached;
    reached.assign(pieces.next.size(), 0);
    std::vector<int>& queue = scratch_->steps;
    queue.assign(1, pieces.piece[startCell]);
    reached[static_cast<std::size_t>(queue[0])] = 1;
    for (std::size_t i = 0; i < queue.size(); ++i)
        for (int to : pieces.next[static_cast<std::size_t>(queue[i])])
            if (!reached[static_cast<std::size_t>(to)]) {
                reached[static_cast<std::size_t>(to)] = 1;
                queue.push_back(to);
            }
    const bool complete = reached[static_cast<std::size_t>(pieces.piece[goalCell])] != 0;
    Vector3 end = goal.position;
    if (!complete) {
        float distance = 0.0f;
        goalCell = NearestCell(
            goal.position, kInfinity,
            [&](int c) { return pieces.piece[c] >= 0 && reached[static_cast<std::size_t>(pieces.piece[c])]; }, end,
            distance);
    }
    std::vector<int>& cells = scratch_->cells;
    std::vector<int>& steps = scratch_->steps;
    if (!Search(startCell, goalCell, areaMask, cells, steps)) return false;  // the goal is known to be reachable

    // Way points: the start, the cell centres, both ends of every link crossed, the end. Each
    // with the search's cost so far, so that smoothing never trades a cheap detour for a dear
    // straight line.
    std::vector<Vector3>& points = scratch_->points;
    std::vector<float>& g = scratch_->pointCost;
    std::vector<int>& linkAfter = scratch_->linkAfter;  // per point: link crossed to the next one, or -1
    points.assign(1, start.position);
    g.assign(1, 0.0f);
    linkAfter.assign(1, -1);
    if (cells.size() == 1) {
        points.push_back(end);
        g.push_back(0.0f);
        linkAfter.push_back(-1);
    }
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const int step = steps[i];
        if (step == 0) {
            points.push_back(i + 1 == cells.size() ? end : CellCenter(cells[i]));
            g.push_back(scratch_->cost[cells[i]]);
            linkAfter.push_back(-1);
            continue;
        }
        const Lane& lane = lanes_[static_cast<std::size_t>(std::abs(step) - 1)];
        const Vector3 from3 = step > 0 ? lane.start : lane.end;
        const Vector3 to3 = step > 0 ? lane.end : lane.start;
        if (Vector3::Distance(points.back(), from3) > 1e-4f) {
            points.push_back(from3);
            g.push_back(scratch_->cost[cells[i - 1]]);
            linkAfter.push_back(-1);
        }
        linkAfter.back() = lane.link;
        points.push_back(to3);
        g.push_back(scratch_->cost[cells[i]]);
        linkAfter.push_back(-1);
        if (i + 1 == cells.size() && Vector3::Distance(to3, end) > 1e-4f) {
            points.push_back(end);
            g.push_back(scratch_->cost[cells[i]]);
            linkAfter.push_back(-1);
        }
    }

    // Smooth each stretch of ground between links.
    std::size_t sectionStart = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool last = i + 1 == points.size();
        if (!last && linkAfter[i] < 0) continue;
        std::size_t before = path.corners.size();
        Smooth(areaMask, sectionStart, i, path.corners);
        for (std::size_t k = before; k + 1 < path.corners.size(); ++k) path.segmentLinks.push_back(-1);
        if (!last) {
            path.segmentLinks.push_back(linkAfter[i]);  // from points[i] to points[i + 1]
            sectionStart = i + 1;
        }
    }
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

// Greedy line of sight: from each kept corner, go as far along the way points as a straight
// line allows (galloping, then bisecting), keep that point, repeat. Appends points[from..to].
void NavMesh::Smooth(int areaMask, std::size_t from, std::size_t to, std::vector<Vector3>& out) const
{
    const std::vector<Vector3>& points = scratch_->points;
    const std::vector<float>& g = scratch_->pointCost;
    auto straight = [&](std::size_t i, std::size_t j) {
        const TraceResult r = Trace(points[i], points[j], areaMask);
        // The search's costs run from cell centres; exact end points may lie up to a cell off.
        return r.clear && r.cost <= g[j] - g[i] + 0.75f * cellSize_ * r.maxCost + 1e-4f;
    };
    std::size_t anchor = from;
    out.push_back(points[from]);
    while (anchor < to) {
        std::size_t good = anchor + 1;  // neighbours always see each other
        std::size_t stride = 1;
        std::size_t bad = to + 1;
        while (good < to) {
            const std::size_t probe = std::min(to, good + stride);
            if (straight(anchor, probe)) {
                good = probe;
                stride *= 2;
            } else {
                bad = probe;
                break;
            }
        }
        while (bad != to + 1 && bad - good > 1) {
            const std::size_t mid = good + (bad - good) / 2;
            if (straight(anchor, mid))
                good = mid;
            else
                bad = mid;
        }
        out.push_back(points[good]);
        anchor = good;
    }
}

bool NavMesh::Search(int startCell, int goalCell, int areaMask, std::vector<int>& cells, std::vector<int>& steps) const
{
    scratch_->mark += 2;
    if (scratch_->mark < 2) {  // wrapped: forget every old mark
        std::fill(scratch_->stamp.begin(), scratch_->stamp.end(), 0u);
        scratch_->mark = 2;
    }
    const std::uint32_t seen = scratch_->mark, closed = scratch_->mark + 1;
    const float unit = MinCost(areaMask) * cellSize_;
    const int gx = goalCell % width_, gz = goalCell / width_;
    // Octile distance to the goal at the cheapest cost: never more than the real cost.
    auto estimate = [&](int cx, int cz) {
        const int dx = std::abs(cx - gx), dz = std::abs(cz - gz);
        return unit * (static_cast<float>(std::max(dx, dz)) + (kSqrt2 - 1.0f) * static_cast<float>(std::min(dx, dz)));
    };
    bool allowed[256] = {};
    for (int a = 0; a < 32; ++a)
        allowed[a] = a != kNotWalkableArea && ((static_cast<std::uint32_t>(areaMask) >> a) & 1u);
    const std::uint8_t* area = area_.data();
    const float* cost = cost_.data();
    float* g = scratch_->cost.data();
    std::uint32_t* stamp = scratch_->stamp.data();

    // Open cells in a binary heap that knows where each cell sits, so a cheaper way to a cell
    // moves its entry up instead of adding another. The key is the total (cost so far plus
    // estimate; a non-negative float orders like its bits) above the cell index, which breaks
    // ties the same way every time.
    std::vector<std::uint64_t>& heap = scratch_->heap;
    int* slot = scratch_->slot.data();
    auto keyOf = [](float f, int cell) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(cell);
    };
    auto cellOf = [](std::uint64_t key) { return static_cast<int>(key & 0xffffffffu); };
    auto siftUp = [&](std::size_t i) {
        const std::uint64_t moving = heap[i];
        while (i > 0) {
            const std::size_t up = (i - 1) / 2;
            if (heap[up] <= moving) break;
            heap[i] = heap[up];
            slot[cellOf(heap[i])] = static_cast<int>(i);
            i = up;
        }
        heap[i] = moving;
        slot[cellOf(moving)] = static_cast<int>(i);
    };
    auto popFront = [&]() {
        const int front = cellOf(heap[0]);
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
                slot[cellOf(heap[i])] = static_cast<int>(i);
                i = child;
            }
            heap[i] = moving;
            slot[cellOf(moving)] = static_cast<int>(i);
        }
        return front;
    };
    heap.clear();
    auto relax = [&](int from, int to, int tx, int tz, float stepCost, int lane) {
        if (stamp[to] == closed) return;
        const float ng = g[from] + stepCost;
        const bool open = stamp[to] == seen;
        if (open && ng >= g[to]) return;
        g[to] = ng;
        scratch_->parent[to] = from;
        scratch_->parentLane[to] = lane;
        const std::uint64_t entry = keyOf(ng + estimate(tx, tz), to);
        if (open) {
            heap[static_cast<std::size_t>(slot[to])] = entry;
            siftUp(static_cast<std::size_t>(slot[to]));
        } else {
            stamp[to] = seen;
            heap.push_back(entry);
            siftUp(heap.size() - 1);
        }
    };
    g[startCell] = 0.0f;
    scratch_->parent[startCell] = -1;
    scratch_->parentLane[startCell] = 0;
    stamp[startCell] = seen;
    heap.push_back(keyOf(estimate(startCell % width_, startCell / width_), startCell));
    slot[startCell] = 0;
    bool found = false;

    const float straightStep = 0.5f * cellSize_, diagonalStep = 0.5f * cellSize_ * kSqrt2;
    while (!heap.empty()) {
        const int cell = popFront();
        stamp[cell] = closed;
        if (cell == goalCell) {
            found = true;
            break;
        }
        const int cx = cell % width_, cz = cell / width_;
        const float here = cost[cell];
        const bool e = cx + 1 < width_ && allowed[area[cell + 1]];
        const bool w = cx > 0 && allowed[area[cell - 1]];
        const bool n = cz + 1 < depth_ && allowed[area[cell + width_]];
        const bool s = cz > 0 && allowed[area[cell - width_]];
        if (e) relax(cell, cell + 1, cx + 1, cz, straightStep * (here + cost[cell + 1]), 0);
        if (w) relax(cell, cell - 1, cx - 1, cz, straightStep * (here + cost[cell - 1]), 0);
        if (n) relax(cell, cell + width_, cx, cz + 1, straightStep * (here + cost[cell + width_]), 0);
        if (s) relax(cell, cell - width_, cx, cz - 1, straightStep * (here + cost[cell - width_]), 0);
        // Diagonals only past open corners.
        if (e && n && allowed[area[cell + width_ + 1]])
            relax(cell, cell + width_ + 1, cx + 1, cz + 1, diagonalStep * (here + cost[cell + width_ + 1]), 0);
        if (w && n && allowed[area[cell + width_ - 1]])
            relax(cell, cell + width_ - 1, cx - 1, cz + 1, diagonalStep * (here + cost[cell + width_ - 1]), 0);
        if (e && s && allowed[area[cell - width_ + 1]])
            relax(cell, cell - width_ + 1, cx + 1, cz - 1, diagonalStep * (here + cost[cell - width_ + 1]), 0);
        if (w && s && allowed[area[cell - width_ - 1]])
            relax(cell, cell - width_ - 1, cx - 1, cz - 1, diagonalStep * (here + cost[cell - width_ - 1]), 0);
        if (hasLane_[cell]) {
            auto it = std::lower_bound(laneEdges_.begin(), laneEdges_.end(), cell,
                                       [](const LaneEdge& edge, int c) { return edge.cell < c; });
            for (; it != laneEdges_.end() && it->cell == cell; ++it) {
                const Lane& lane = lanes_[static_cast<std::size_t>(it->lane)];
                const int linkArea = links_[static_cast<std::size_t>(lane.link)].area;
                if (linkArea < 0 || linkArea > 31 || !((static_cast<std::uint32_t>(areaMask) >> linkArea) & 1u)) continue;
                const int to = it->forward ? lane.endCell : lane.startCell;
                if (!allowed[area[to]]) continue;
                relax(cell, to, to % width_, to / width_, lane.cost, it->forward ? it->lane + 1 : -(it->lane + 1));
            }
        }
    }
    cells.clear();
    steps.clear();
    if (!found) return false;
    for (int c = goalCell; c >= 0; c = scratch_->parent[c]) {
        cells.push_back(c);
        steps.push_back(scratch_->parentLane[c]);
    }
    std::reverse(cells.begin(), cells.end());
    std::reverse(steps.begin(), steps.end());
    // steps[i]: how cells[i] was reached from cells[i - 1] (0 for a ground step).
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
