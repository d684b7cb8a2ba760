#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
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

bool OpenGreater(float fa, int ca, float fb, int cb) { return fa > fb || (fa == fb && ca > cb); }

}  // namespace

NavMesh::NavMesh(Scene& scene) : scene_(&scene)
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

    g_.assign(n, 0.0f);
    parent_.assign(n, -1);
    parentLane_.assign(n, 0);
    stamp_.assign(n, 0);
    searchStamp_ = 0;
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

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const
{
    hit = NavMeshHit{};
    if (width_ == 0 || !(maxDistance >= 0.0f)) return false;
    const int px = static_cast<int>(std::floor((point.x - originX_) / cellSize_));
    const int pz = static_cast<int>(std::floor((point.z - originZ_) / cellSize_));
    const int rings = static_cast<int>(std::ceil(std::min(maxDistance, 1e6f) / cellSize_)) + 1;
    float best = kInfinity;
    int bestCell = -1;
    Vector3 bestPoint;
    auto consider = [&](int cx, int cz) {
        if (cx < 0 || cz < 0 || cx >= width_ || cz >= depth_) return;
        const int cell = CellIndex(cx, cz);
        if (!Passable(cell, areaMask)) return;
        const float x0 = originX_ + cx * cellSize_, z0 = originZ_ + cz * cellSize_;
        // Clamped into the cell when outside it, a little short of the border.
        const float inset = std::min(kInset, 0.25f * cellSize_);
        const Vector3 q(cx == px ? point.x : std::clamp(point.x, x0 + inset, x0 + cellSize_ - inset), height_[cell],
                        cz == pz ? point.z : std::clamp(point.z, z0 + inset, z0 + cellSize_ - inset));
        const float d = Vector3::Distance(point, q);
        if (d < best && d <= maxDistance) {
            best = d;
            bestCell = cell;
            bestPoint = q;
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
        for (int cz = pz - r; cz <= pz + r; ++cz) {
            if (cz < 0 || cz >= depth_) continue;
            if (cz == pz - r || cz == pz + r) {
                for (int cx = std::max(px - r, 0); cx <= std::min(px + r, width_ - 1); ++cx) consider(cx, cz);
            } else {
                consider(px - r, cz);
                consider(px + r, cz);
            }
        }
        if (px - r <= 0 && pz - r <= 0 && px + r >= width_ - 1 && pz + r >= depth_ - 1) break;  // whole grid seen
    }
    if (bestCell < 0) return false;
    hit.position = bestPoint;
    hit.distance = best;
    hit.mask = 1 << area_[bestCell];
    hit.hit = true;
    return true;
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

    const int startCell = CellAt(start.position.x, start.position.z);
    const int goalCell = CellAt(goal.position.x, goal.position.z);
    std::vector<int>& cells = scratchCells_;
    std::vector<int>& steps = scratchLanes_;
    const bool complete = Search(startCell, goalCell, areaMask, cells, steps);
    Vector3 end = goal.position;
    if (!complete) {
        // The reachable point nearest the goal: the goal clamped into the cell where the search
        // came closest.
        const Vector3 c = CellCenter(cells.back());
        const float half = 0.5f * cellSize_ - std::min(kInset, 0.25f * cellSize_);
        end = {std::clamp(goal.position.x, c.x - half, c.x + half), c.y,
               std::clamp(goal.position.z, c.z - half, c.z + half)};
    }

    // Way points: the start, the cell centres, both ends of every link crossed, the end. Each
    // with the search's cost so far, so that smoothing never trades a cheap detour for a dear
    // straight line.
    std::vector<Vector3>& points = scratchPoints_;
    std::vector<float>& g = scratchG_;
    std::vector<int> linkAfter;  // per point: link crossed from it to the next point, or -1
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
            g.push_back(g_[cells[i]]);
            linkAfter.push_back(-1);
            continue;
        }
        const Lane& lane = lanes_[static_cast<std::size_t>(std::abs(step) - 1)];
        const Vector3 from3 = step > 0 ? lane.start : lane.end;
        const Vector3 to3 = step > 0 ? lane.end : lane.start;
        if (Vector3::Distance(points.back(), from3) > 1e-4f) {
            points.push_back(from3);
            g.push_back(g_[cells[i - 1]]);
            linkAfter.push_back(-1);
        }
        linkAfter.back() = lane.link;
        points.push_back(to3);
        g.push_back(g_[cells[i]]);
        linkAfter.push_back(-1);
        if (i + 1 == cells.size() && Vector3::Distance(to3, end) > 1e-4f) {
            points.push_back(end);
            g.push_back(g_[cells[i]]);
            linkAfter.push_back(-1);
        }
    }

    // Smooth each stretch of ground between links.
    std::size_t sectionStart = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool last = i + 1 == points.size();
        if (!last && linkAfter[i] < 0) continue;
        std::size_t before = path.corners.size();
        Smooth(points, g, areaMask, sectionStart, i, path.corners);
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
void NavMesh::Smooth(const std::vector<Vector3>& points, const std::vector<float>& g, int areaMask,
                     std::size_t from, std::size_t to, std::vector<Vector3>& out) const
{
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
    searchStamp_ += 2;
    if (searchStamp_ < 2) {  // wrapped: forget every old mark
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        searchStamp_ = 2;
    }
    const std::uint32_t seen = searchStamp_, closed = searchStamp_ + 1;
    const float unit = MinCost(areaMask) * cellSize_;
    const int gx = goalCell % width_, gz = goalCell / width_;
    auto estimate = [&](int cell) {
        const int dx = std::abs(cell % width_ - gx), dz = std::abs(cell / width_ - gz);
        return unit * (static_cast<float>(std::max(dx, dz)) + (kSqrt2 - 1.0f) * static_cast<float>(std::min(dx, dz)));
    };
    auto heapLess = [](const OpenEntry& a, const OpenEntry& b) { return OpenGreater(a.f, a.cell, b.f, b.cell); };
    open_.clear();
    g_[startCell] = 0.0f;
    parent_[startCell] = -1;
    parentLane_[startCell] = 0;
    stamp_[startCell] = seen;
    open_.push_back({estimate(startCell), startCell});
    int best = startCell;
    float bestEstimate = estimate(startCell);
    bool found = false;

    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    auto relax = [&](int from, int to, float stepCost, int lane) {
        const float ng = g_[from] + stepCost;
        if (stamp_[to] == closed) return;
        if (stamp_[to] == seen && ng >= g_[to]) return;
        stamp_[to] = seen;
        g_[to] = ng;
        parent_[to] = from;
        parentLane_[to] = lane;
        open_.push_back({ng + estimate(to), to});
        std::push_heap(open_.begin(), open_.end(), heapLess);
    };
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), heapLess);
        const OpenEntry top = open_.back();
        open_.pop_back();
        const int cell = top.cell;
        if (stamp_[cell] == closed) continue;
        stamp_[cell] = closed;
        if (cell == goalCell) {
            found = true;
            break;
        }
        const float h = estimate(cell);
        if (h < bestEstimate) {
            bestEstimate = h;
            best = cell;
        }
        const int cx = cell % width_, cz = cell / width_;
        bool open4[4] = {false, false, false, false};
        for (int d = 0; d < 8; ++d) {
            const int nx = cx + kDx[d], nz = cz + kDz[d];
            if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
            const int n = CellIndex(nx, nz);
            if (!Passable(n, areaMask)) continue;
            if (d < 4) {
                open4[d] = true;
                relax(cell, n, cellSize_ * 0.5f * (cost_[cell] + cost_[n]), 0);
            } else if (open4[kDx[d] > 0 ? 0 : 1] && open4[kDz[d] > 0 ? 2 : 3]) {
                relax(cell, n, cellSize_ * kSqrt2 * 0.5f * (cost_[cell] + cost_[n]), 0);
            }
        }
        if (hasLane_[cell]) {
            auto it = std::lower_bound(laneEdges_.begin(), laneEdges_.end(), cell,
                                       [](const LaneEdge& e, int c) { return e.cell < c; });
            for (; it != laneEdges_.end() && it->cell == cell; ++it) {
                const Lane& lane = lanes_[static_cast<std::size_t>(it->lane)];
                const int area = links_[static_cast<std::size_t>(lane.link)].area;
                if (area < 0 || area > 31 || !((static_cast<std::uint32_t>(areaMask) >> area) & 1u)) continue;
                const int to = it->forward ? lane.endCell : lane.startCell;
                if (!Passable(to, areaMask)) continue;
                relax(cell, to, lane.cost, it->forward ? it->lane + 1 : -(it->lane + 1));
            }
        }
    }
    cells.clear();
    steps.clear();
    for (int c = found ? goalCell : best; c >= 0; c = parent_[c]) {
        cells.push_back(c);
        steps.push_back(parentLane_[c]);
    }
    std::reverse(cells.begin(), cells.end());
    std::reverse(steps.begin(), steps.end());
    // steps[i]: how cells[i] was reached from cells[i - 1] (0 for a ground step).
    return found;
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
