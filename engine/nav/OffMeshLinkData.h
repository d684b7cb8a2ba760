#pragma once
// The link an agent stands on: where its crossing starts and ends (the start is the end the
// agent came from, so a two-way link crossed backwards reports its end as startPos).
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshLink;

struct OffMeshLinkData {
    Vector3 startPos;
    Vector3 endPos;
    const NavMeshLink* link = nullptr;  // the designer link (valid until the mesh is rebuilt)
    int linkIndex = -1;                 // index into NavMesh::links() (the designer links)
    bool valid = false;
};

}  // namespace engine
