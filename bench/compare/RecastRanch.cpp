/*
 * Turns a NavMeshDescription into a Detour mesh and answers nearest-point and path queries on it.
 * Build works from top to bottom: rectangles become triangles, then a heightfield, painted cells,
 * regions, contours, polygons and finally Detour's own data, and Recast's intermediate objects go
 * when it returns. Area ids tie the halves together: AreaIdOf picks the id that Build paints with
 * and the id that Filter prices, so both must be given the same description. Nearest and Path use
 * the query that a successful Build leaves behind, and PathLength measures the corners that Path
 * writes.
 */
#include "RecastRanch.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace compare {

namespace {

using engine::NavMesh;
using engine::NavMeshDescription;
using engine::NavMeshRegion;
using engine::NavMeshShape;

// Recast area ids: 0 is Recast's "no ground"; our area a at its plain cost is a + 1, at any
// other cost 33 + a (the muddy patch).
unsigned char AreaIdOf(int area, float cost) { return static_cast<unsigned char>(cost == 1.0f ? area + 1 : 33 + area); }
// Undoes AreaIdOf: area 3 has id 4 at cost 1 and id 36 at another cost, and both come back as 3.
// This holds while areas stay below 32, since area 32 at cost 1 would be id 33 and read as area 0.
int OurAreaOf(unsigned char id) { return id > 32 ? id - 33 : id - 1; }

// Area 29 at a cost other than 1 would get this same id (33 + 29), so that pairing has to stay
// unused. Detour keeps an area id in six bits, which limits ids to 63.
constexpr unsigned char kBlocked = 62;

constexpr float kGroundY = 0.0f;
// The vertical step in metres: 2.0 m of headroom becomes 10 steps, rounded up, and a 0.5 m climb
// becomes 2, rounded down, so rounding does not loosen either limit.
constexpr float kCellHeight = 0.2f;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentClimb = 0.5f;

// Owns Recast's stages for one Build, so an early return through Fail frees them too. Detour's
// data is a copy, which is why they can go when Build ends.
struct Built {
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~Built()
    {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Both triangles face up as long as x0 < x1 and z0 < z1; rcMarkWalkableTriangles judges by the
// normal's y, so a quad wound the other way would not count as walkable. Indices start from the
// vertex count before the quad: the second quad uses 4, 5, 6 and 4, 6, 7.
void AddQuad(std::vector<float>& verts, std::vector<int>& tris, float x0, float z0, float x1, float z1)
{
    const int base = static_cast<int>(verts.size() / 3);
    for (const float v : {x0, kGroundY, z0, x0, kGroundY, z1, x1, kGroundY, z1, x1, kGroundY, z0}) verts.push_back(v);
    for (const int t : {0, 1, 2, 0, 2, 3}) tris.push_back(base + t);
}

bool Fail(const char* step)
{
    std::fprintf(stderr, "compare: Recast's %s failed\n", step);
    return false;
}

// Shoelace sum over x and z, three floats per vertex. A 2 by 3 rectangle sums to 12 and gives 6;
// the absolute value makes the result the same for either winding, which lets Build compare a
// polygon with its offset copy.
float PolygonArea(const float* poly, int n)
{
    float twice = 0.0f;
    for (int i = 0, j = n - 1; i < n; j = i++) twice += poly[j * 3] * poly[i * 3 + 2] - poly[i * 3] * poly[j * 3 + 2];
    return 0.5f * std::abs(twice);
}

}  // namespace

RecastRanch::~RecastRanch()
{
    // The query refers to the mesh, so it is freed first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool RecastRanch::Build(const NavMeshDescription& d)
{
    // Build may be called again: the old pair goes first, and the null pointers keep the
    // destructor from freeing it twice if a step fails before the new mesh is allocated.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;

    // The ground as triangles.
    std::vector<float> verts;
    std::vector<int> tris;
    // The x and z bounds start inside out, so the first walkable rectangle sets them. The y range
    // is fixed and keeps the ground clear of the grid's floor and ceiling.
    float bmin[3] = {1e9f, kGroundY - 1.0f, 1e9f}, bmax[3] = {-1e9f, kGroundY + kAgentHeight, -1e9f};
    for (const NavMeshRegion& r : d.regions) {
        // Circles, polygons and blocking rectangles add no ground and do not widen the bounds;
        // they come in later, when the cells are painted.
        if (r.shape != NavMeshShape::Rectangle || r.area == NavMesh::kNotWalkableArea) continue;
        AddQuad(verts, tris, r.min.x, r.min.y, r.max.x, r.max.y);
        bmin[0] = std::min(bmin[0], r.min.x), bmin[2] = std::min(bmin[2], r.min.y);
        bmax[0] = std::max(bmax[0], r.max.x), bmax[2] = std::max(bmax[2], r.max.y);
    }
    const float cs = d.cellSize;
    // A cell of margin, so the grid's cells line up with ours and the border cells stay whole.
    bmin[0] -= cs, bmin[2] -= cs, bmax[0] += cs, bmax[2] += cs;

    rcConfig c{};
    c.cs = cs;
    c.ch = kCellHeight;
    rcVcopy(c.bmin, bmin);
    rcVcopy(c.bmax, bmax);
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    c.walkableSlopeAngle = 45.0f;
    c.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(kAgentClimb / c.ch));
    c.walkableRadius = 0;  // ours keeps no distance from walls either (agentRadius 0)
    // Recast's usual settings, in cells: borders within 1.3 cells of the painted ones, edges of
    // at most 12 m, islands under 64 cells dropped, regions under 400 cells merged.
    c.maxEdgeLen = static_cast<int>(12.0f / cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    // Detour's own limit per polygon; dtCreateNavMeshData refuses a larger nvp.
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = 6.0f * cs;
    c.detailSampleMaxError = c.ch;

    rcContext ctx(false);
    Built b;
    if (!rcCreateHeightfield(&ctx, *b.heightfield, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return Fail("rcCreateHeightfield");
    const int triCount = static_cast<int>(tris.size() / 3);
    // Recast writes an area only for triangles flat enough to walk, so the others keep this 0.
    std::vector<unsigned char> triAreas(static_cast<std::size_t>(triCount), 0);
    rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                            triCount, triAreas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), triAreas.data(),
                              triCount, *b.heightfield, c.walkableClimb)) return Fail("rcRasterizeTriangles");
    if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *b.heightfield, *b.compact)) return Fail("rcBuildCompactHeightfield");

    // Paint the areas in the designer order, over a cleared grid. Recast never repaints a cell
    // marked RC_NULL_AREA, and later regions may open blocked cells again (the muddy patch over
    // trees), so blocked cells carry kBlocked until the painting is done.
    const float below = kGroundY - 1.0f, above = kGroundY + 1.0f;
    {
        // The box spans the whole grid, so a walkable cell that no region paints afterwards stays
        // kBlocked and ends up without ground.
        const float lo[3] = {bmin[0], below, bmin[2]}, hi[3] = {bmax[0], above, bmax[2]};
        rcMarkBoxArea(&ctx, lo, hi, kBlocked, *b.compact);
    }
    constexpr float kEdge = 1e-4f;  // a blocked box that only meets a cell's edge leaves it alone
    for (const NavMeshRegion& r : d.regions) {
        const bool blocks = r.area == NavMesh::kNotWalkableArea;
        const unsigned char id = blocks ? kBlocked : AreaIdOf(r.area, r.cost);
        switch (r.shape) {
            case NavMeshShape::Rectangle: {
                // Walkable: the cells whose centres lie inside; blocking: every cell touched.
                const float in = blocks ? kEdge : 0.5f * cs;
                // Recast fills from the cell holding lo to the cell holding hi, both included.
                // With cells of 0.5 from 0, a rectangle from 1.3 to 2.6 gives 1.55 and 2.35 when
                // walkable, cells 3 and 4, whose centres 1.75 and 2.25 lie inside; when blocking
                // it takes cells 2 to 5.
                const float lo[3] = {r.min.x + (blocks ? 0.0f : in), below, r.min.y + (blocks ? 0.0f : in)};
                const float hi[3] = {r.max.x - in, above, r.max.y - in};
                rcMarkBoxArea(&ctx, lo, hi, id, *b.compact);
                break;
            }
            case NavMeshShape::Circle: {
                const float pos[3] = {r.center.x, below, r.center.y};
                // Recast tests cell centres against the radius, so half a cell more also catches
                // cells the circle merely reaches into. The cylinder stands on pos, hence the
                // height from below to above.
                rcMarkCylinderArea(&ctx, pos, r.radius + (blocks ? 0.5f * cs : 0.0f), above - below, id, *b.compact);
                break;
            }
            case NavMeshShape::Polygon: {
                std::vector<float> poly;
                for (const engine::Vector2& p : r.points) poly.insert(poly.end(), {p.x, kGroundY, p.y});
                const int n = static_cast<int>(r.points.size());
                if (blocks) {
                    // Grown by half a cell; the offset direction follows the winding, so the
                    // other winding is tried when the first one shrinks the polygon.
                    std::vector<float> grown(static_cast<std::size_t>(n) * 3 * 4);
                    // A sharp corner may be cut into more than one vertex, so the buffer has room
                    // for four per input vertex; rcOffsetPoly returns 0 when the result does not
                    // fit.
                    int m = rcOffsetPoly(poly.data(), n, 0.5f * cs, grown.data(), n * 4);
                    if (m > 0 && PolygonArea(grown.data(), m) < PolygonArea(poly.data(), n)) {
                        std::vector<float> reversed;
                        for (int i = n - 1; i >= 0; --i) reversed.insert(reversed.end(), poly.begin() + i * 3, poly.begin() + i * 3 + 3);
                        m = rcOffsetPoly(reversed.data(), n, 0.5f * cs, grown.data(), n * 4);
                    }
                    // If no offset came out, the polygon is painted at its own size.
                    if (m > 0) poly.assign(grown.begin(), grown.begin() + m * 3);
                }
                rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(poly.size() / 3), below, above, id, *b.compact);
                break;
            }
        }
    }

    // This has to come before the distance field: to Recast any nonzero area is ground, so cells
    // left at kBlocked would grow regions and polygons.
    for (int i = 0; i < b.compact->spanCount; ++i)
        if (b.compact->areas[i] == kBlocked) b.compact->areas[i] = RC_NULL_AREA;

    if (!rcBuildDistanceField(&ctx, *b.compact)) return Fail("rcBuildDistanceField");
    if (!rcBuildRegions(&ctx, *b.compact, 0, c.minRegionArea, c.mergeRegionArea)) return Fail("rcBuildRegions");
    if (!rcBuildContours(&ctx, *b.compact, c.maxSimplificationError, c.maxEdgeLen, *b.contours)) return Fail("rcBuildContours");
    if (!rcBuildPolyMesh(&ctx, *b.contours, c.maxVertsPerPoly, *b.polys)) return Fail("rcBuildPolyMesh");
    if (!rcBuildPolyMeshDetail(&ctx, *b.polys, *b.compact, c.detailSampleDist, c.detailSampleMaxError, *b.detail)) return Fail("rcBuildPolyMeshDetail");
    // Area 3 becomes flag 8, whichever of its two ids the polygon has. Flags are 16 bits wide, so
    // areas must stay below 16.
    for (int i = 0; i < b.polys->npolys; ++i)
        b.polys->flags[i] = static_cast<unsigned short>(1u << OurAreaOf(b.polys->areas[i]));

    // The links: one connection per crossing place, about a metre apart over the width.
    std::vector<float> conVerts, conRad;
    std::vector<unsigned char> conDir, conArea;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned int> conId;
    for (const engine::NavMeshLink& link : d.links) {
        engine::Vector3 dir(link.end.x - link.start.x, 0.0f, link.end.z - link.start.z);
        dir = dir.Normalized();
        // The link's direction turned by a quarter in the ground plane, so the crossing places
        // spread sideways; height is left out of dir for the same reason.
        const engine::Vector3 side(-dir.z, 0.0f, dir.x);
        const int count = link.width > 0.0f ? static_cast<int>(std::floor(link.width)) + 1 : 1;
        for (int k = 0; k < count; ++k) {
            // A width of 3.5 gives 4 places at -1.75, -0.58, 0.58 and 1.75, so the outer two sit
            // on the link's edges. A width below 1 gives a single place in the middle, which also
            // avoids dividing by zero.
            const float offset = count > 1 ? -0.5f * link.width + link.width * k / (count - 1) : 0.0f;
            const engine::Vector3 a = link.start + side * offset, e = link.end + side * offset;
            conVerts.insert(conVerts.end(), {a.x, a.y, a.z, e.x, e.y, e.z});
            // Detour looks for ground within this distance of each end; a connection whose end
            // finds none is not joined to the mesh.
            conRad.push_back(d.linkSnapDistance);
            conDir.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
            conArea.push_back(AreaIdOf(link.area, link.cost));
            conFlags.push_back(static_cast<unsigned short>(1u << link.area));
            // The size is read before the push, so ids run 0, 1, 2 across all links.
            conId.push_back(static_cast<unsigned int>(conId.size()));
        }
    }

    // These pointers borrow from b and the con vectors, which must stay alive and unchanged until
    // dtCreateNavMeshData has copied them.
    dtNavMeshCreateParams p{};
    p.verts = b.polys->verts;
    p.vertCount = b.polys->nverts;
    p.polys = b.polys->polys;
    p.polyAreas = b.polys->areas;
    p.polyFlags = b.polys->flags;
    p.polyCount = b.polys->npolys;
    p.nvp = b.polys->nvp;
    p.detailMeshes = b.detail->meshes;
    p.detailVerts = b.detail->verts;
    p.detailVertsCount = b.detail->nverts;
    p.detailTris = b.detail->tris;
    p.detailTriCount = b.detail->ntris;
    p.offMeshConVerts = conVerts.data();
    p.offMeshConRad = conRad.data();
    p.offMeshConDir = conDir.data();
    p.offMeshConAreas = conArea.data();
    p.offMeshConFlags = conFlags.data();
    p.offMeshConUserID = conId.data();
    p.offMeshConCount = static_cast<int>(conId.size());
    // Metres here, where rcConfig held the same limits as counts of cells.
    p.walkableHeight = kAgentHeight;
    p.walkableRadius = 0.0f;
    p.walkableClimb = kAgentClimb;
    rcVcopy(p.bmin, b.polys->bmin);
    rcVcopy(p.bmax, b.polys->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return Fail("dtCreateNavMeshData");
    mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds; after a failure it is still
    // ours to free. The mesh itself stays in mesh_ for the destructor or the next Build.
    if (dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("dtNavMesh::init");
    }
    query_ = dtAllocNavMeshQuery();
    // The number is the most nodes a search may open; a search that runs out returns the best path
    // it has so far.
    if (dtStatusFailed(query_->init(mesh_, 8192))) return Fail("dtNavMeshQuery::init");
    // Counts ground polygons; the extra polygon Detour makes for each off-mesh connection is not
    // in it.
    polygons_ = b.polys->npolys;
    return true;
}

// Costs are set per area id, so an area can have one cost besides 1: area 3 at costs 5 and 8 would
// share id 36, and the last one set would apply to both. Links are set after regions.
dtQueryFilter RecastRanch::Filter(int areaMask, const NavMeshDescription& d) const
{
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    for (const NavMeshRegion& r : d.regions)
        if (r.area != NavMesh::kNotWalkableArea) filter.setAreaCost(AreaIdOf(r.area, r.cost), r.cost);
    for (const engine::NavMeshLink& link : d.links) filter.setAreaCost(AreaIdOf(link.area, link.cost), link.cost);
    return filter;
}

bool RecastRanch::Nearest(const engine::Vector3& p, float halfExtent, const dtQueryFilter& filter, float* found) const
{
    const float at[3] = {p.x, p.y, p.z}, extents[3] = {halfExtent, 2.0f, halfExtent};
    dtPolyRef ref = 0;
    // Detour also reports success when the box holds no polygon, so the reference decides; found
    // means something only when this returns true.
    return dtStatusSucceed(query_->findNearestPoly(at, extents, &filter, &ref, found)) && ref != 0;
}

// Needs a successful Build and room in corners for kMaxCorners points of three floats.
int RecastRanch::Path(const engine::Vector3& from, const engine::Vector3& to, const dtQueryFilter& filter,
                      float* corners, bool& partial) const
{
    const float a[3] = {from.x, from.y, from.z}, e[3] = {to.x, to.y, to.z};
    const float startExtents[3] = {2.0f, 2.0f, 2.0f}, endExtents[3] = {5.0f, 2.0f, 5.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(a, startExtents, &filter, &startRef, start);
    query_->findNearestPoly(e, endExtents, &filter, &endRef, end);
    partial = false;
    // Checked before start and end are used, because they may be unset when no polygon was found.
    if (startRef == 0 || endRef == 0) return 0;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPolys);
    if (polyCount == 0) return 0;
    // When the goal cannot be reached, findPath ends at the polygon it found nearest to it. A path
    // cut off at kMaxPolys shows up here as well. The end moves onto that last polygon, so the
    // corners stop where the walk does.
    if (polys[polyCount - 1] != endRef) {
        partial = true;
        query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);
    }
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int count = 0;
    // With no options set, corners appear where the path turns and at off-mesh connections, not at
    // each polygon edge crossed.
    query_->findStraightPath(start, end, polys, polyCount, corners, flags, refs, &count, kMaxCorners, 0);
    return count;
}

// Sums the straight pieces, height included: corners (0,0,0), (3,0,4) and (3,0,10) give 5 + 6 =
// 11. No corners or a single one give 0.
float PathLength(const float* corners, int count)
{
    float length = 0.0f;
    for (int i = 1; i < count; ++i) length += std::sqrt(dtVdistSqr(corners + (i - 1) * 3, corners + i * 3));
    return length;
}

}  // namespace compare
