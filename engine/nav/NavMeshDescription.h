#pragma once
// Designer data of a navigation mesh: the ground of the level given as shapes on the ground
// plane, each painting its cells with an area, a walking cost and a height, plus links that
// join separate pieces of ground (jumps across gaps).
//
// Ground-plane shapes use Vector2 as (world x, world z). Later regions paint over earlier ones.
// Every field has a default, so designated initialisers name only what they set.
// A region of the not-walkable area (NavMesh::kNotWalkableArea) blocks every cell it touches,
// even partly, so thin walls and fences never fall between cells; every other region takes the
// cells whose centres lie inside it. Cells no region paints are not part of the mesh.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshShape { Rectangle, Polygon, Circle };

struct NavMeshRegion {
    NavMeshShape shape = NavMeshShape::Rectangle;
    Vector2 min{};                  // Rectangle: lower corner (x, z)
    Vector2 max{};                  // Rectangle: upper corner (x, z)
    std::vector<Vector2> points{};  // Polygon: convex, either winding
    Vector2 center{};               // Circle
    float radius = 0.0f;            // Circle
    int area = 0;                   // area index 0..31; the mask bit is 1 << area
    float cost = 1.0f;              // cost per metre walked
    float height = 0.0f;            // world y of the ground in this region
};

// A link from one piece of ground to another (a gap to jump). Each end snaps onto the nearest
// mesh cell within NavMeshDescription::linkSnapDistance; a link with an end that finds no
// ground is left out. A width above zero spreads crossing places about a metre apart over a
// strip of that width (across the link, centred on it); paths take the handiest one.
struct NavMeshLink {
    Vector3 start{};
    Vector3 end{};
    float width = 0.0f;
    bool bidirectional = true;
    int area = 2;       // the jump area: paths use the link only when this bit is in their mask
    float cost = 1.0f;  // cost per metre of the link
};

struct NavMeshDescription {
    float cellSize = 0.25f;  // metres; the ground is a grid of square cells of this size
    // Cells whose centre lies closer than this to a blocked or missing cell are left out, so
    // agents keep this far from walls and edges. 0 lets agents walk up to them.
    float agentRadius = 0.0f;
    float linkSnapDistance = 1.0f;
    std::vector<NavMeshRegion> regions{};
    std::vector<NavMeshLink> links{};
};

}  // namespace engine
