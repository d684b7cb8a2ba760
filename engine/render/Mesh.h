#pragma once
// Triangle geometry built by code (the view cone, the rope tube). Plain data: no drawing here.
//
// Every change bumps `version`, so a client that keeps (id, version) per mesh uploads only the
// meshes that changed since its last look. The setters check what they are given the way a GPU
// upload would: triangles must refer to existing vertices, and per-vertex channels (normals,
// uv) must have one entry per vertex; a rejected call changes nothing and returns false. So
// when a mesh grows, set the vertices before the triangles; when it shrinks, the triangles first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::uint32_t id() const { return id_; }  // unique in the run, never reused
    std::uint32_t version() const { return version_; }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }  // three vertex indices each
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const Bounds& bounds() const { return bounds_; }

    // A new vertex count resizes normals and uv to match (cut, or padded with zeros).
    // Rejected when the triangles refer to a vertex past the new count.
    bool SetVertices(const std::vector<Vector3>& vertices);
    // Rejected unless a multiple of 3 with every index inside the vertices. Recomputes the
    // bounds unless told not to.
    bool SetTriangles(const std::vector<int>& triangles, bool calculateBounds = true);
    bool SetNormals(const std::vector<Vector3>& normals);  // empty, or one per vertex
    bool SetUVs(const std::vector<Vector2>& uv);           // empty, or one per vertex
    // Empties every channel and the bounds.
    void Clear();
    // Room for this many vertices (with their normals) and triangle indices, so a mesh redrawn
    // every frame up to that size stops allocating.
    void Reserve(std::size_t vertexCount, std::size_t triangleIndexCount);
    // Smooth normals: each vertex gets the normalised sum of the area-weighted normals of the
    // triangles that use it (zero for a vertex no triangle uses). Winding is clockwise seen from
    // the front, so (0,0,0), (0,0,1), (1,0,0) faces up.
    void RecalculateNormals();
    void RecalculateBounds();

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    Bounds bounds_;
    std::uint32_t id_;
    std::uint32_t version_ = 0;
};

}  // namespace engine
