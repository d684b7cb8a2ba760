/*
 * Stores mesh channels that must agree with each other. Each setter checks its whole input before
 * it assigns, so a refusal leaves both data and version untouched. The recalculating methods
 * derive normals and bounds from the stored vertices and count as changes too.
 */
#include "engine/render/Mesh.h"

namespace engine {

namespace {
std::uint32_t g_nextMeshId = 0;  // ids only name meshes for the client; no state hangs on them
}

// The increment comes first, so the first mesh gets id 1.
Mesh::Mesh() : id_(++g_nextMeshId) {}

bool Mesh::SetVertices(const std::vector<Vector3>& vertices)
{
    // Tests the present triangles against the new count. The bounds are not refreshed here; they
    // keep the old box until RecalculateBounds runs, directly or through SetTriangles.
    for (int index : triangles_)
        if (index >= static_cast<int>(vertices.size())) return false;
    vertices_ = vertices;
    // An empty channel means the mesh has none, so it stays empty rather than being padded.
    if (!normals_.empty()) normals_.resize(vertices_.size());
    if (!uv_.empty()) uv_.resize(vertices_.size());
    ++version_;
    return true;
}

bool Mesh::SetTriangles(const std::vector<int>& triangles, bool calculateBounds)
{
    if (triangles.size() % 3 != 0) return false;
    for (int index : triangles)
        if (index < 0 || index >= vertexCount()) return false;
    triangles_ = triangles;
    // RecalculateBounds bumps the version as well, so this path raises it by two; compare versions
    // for a difference, not for a step of one.
    if (calculateBounds) RecalculateBounds();
    ++version_;
    return true;
}

bool Mesh::SetNormals(const std::vector<Vector3>& normals)
{
    if (!normals.empty() && normals.size() != vertices_.size()) return false;
    normals_ = normals;
    ++version_;
    return true;
}

bool Mesh::SetUVs(const std::vector<Vector2>& uv)
{
    if (!uv.empty() && uv.size() != vertices_.size()) return false;
    uv_ = uv;
    ++version_;
    return true;
}

void Mesh::Clear()
{
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    uv_.clear();
    bounds_ = Bounds();
    ++version_;
}

void Mesh::Reserve(std::size_t vertexCount, std::size_t triangleIndexCount)
{
    vertices_.reserve(vertexCount);
    normals_.reserve(vertexCount);
    triangles_.reserve(triangleIndexCount);
}

// The corner order sets the direction: for (0,0,0), (0,0,1), (1,0,0) the cross product of the two
// edges is (0,1,0).
void Mesh::RecalculateNormals()
{
    normals_.assign(vertices_.size(), Vector3::zero());
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Not normalised: the cross product's length is twice the area, which weights the sum.
        const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vector3& n : normals_) n.Normalize();
    ++version_;
}

void Mesh::RecalculateBounds()
{
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh
        // that lies away from it.
        Vector3 lo = vertices_[0];
        Vector3 hi = vertices_[0];
        for (const Vector3& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_ = Bounds(lo, hi);
    }
    ++version_;
}

}  // namespace engine
