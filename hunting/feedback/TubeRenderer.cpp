/*
 * Builds a tube by placing a ring of vertices around each point and joining neighbouring rings
 * with triangles. SetPositions and Update both end in GenerateMesh, which calls BuildTopology when
 * the vertex total changes and WriteRing for each point on every rebuild. Awake has to create the
 * mesh before anything can be built; points set earlier are kept and used by a later rebuild.
 */
#include "hunting/feedback/TubeRenderer.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

engine::Material* TubeRenderer::material() const
{
    return _meshRenderer ? _meshRenderer->sharedMaterial() : nullptr;
}

void TubeRenderer::SetMaterial(engine::Material* material)
{
    if (_meshRenderer) _meshRenderer->SetSharedMaterial(material);
}

void TubeRenderer::SetPositions(const std::vector<Vector3>& points)
{
    _positions = points;
    GenerateMesh();
}

void TubeRenderer::SetPositions(const Vector3& start, const Vector3& end)
{
    _positions.resize(2);  // the lasso's two points: no allocation once the array has them
    _positions[0] = start;
    _positions[1] = end;
    GenerateMesh();
}

void TubeRenderer::Awake()
{
    _meshFilter = gameObject().GetComponent<engine::MeshFilter>();
    if (!_meshFilter) _meshFilter = &gameObject().AddComponent<engine::MeshFilter>();
    _meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!_meshRenderer) _meshRenderer = &gameObject().AddComponent<engine::MeshRenderer>();
    _mesh = std::make_shared<engine::Mesh>();
    _meshFilter->SetMesh(_mesh);
}

void TubeRenderer::OnEnable()
{
    if (_meshRenderer) _meshRenderer->SetEnabled(true);
}

void TubeRenderer::OnDisable()
{
    if (_meshRenderer) _meshRenderer->SetEnabled(false);
}

// With world-space points the local vertices depend on this transform, so they are recomputed each
// frame to hold the tube in place while the object moves.
void TubeRenderer::Update() { GenerateMesh(); }

void TubeRenderer::GenerateMesh()
{
    if (!_mesh) return;
    const int n = static_cast<int>(_positions.size());
    if (n < 2 || _sides < 3) {
        // Emptied in place rather than swapped for a new mesh the holder never sees: the last
        // tube would otherwise stay drawn.
        _mesh->Clear();
        // An empty array differs from any valid vertex total, so the next drawable tube also
        // refills the triangles and UVs that Clear removed.
        _vertices.clear();
        return;
    }
    const int V = _sides * n;
    if (static_cast<int>(_vertices.size()) != V) {
        _vertices.assign(static_cast<std::size_t>(V), Vector3::zero());
        BuildTopology(n);
        // Triangle indices must stay within the mesh's vertices at every step. A growing tube (8
        // sides, 2 to 3 points: 16 to 24 vertices) therefore sets vertices first, and a shrinking
        // one sets the smaller triangle list first.
        if (V > _mesh->vertexCount()) {
            _mesh->SetVertices(_vertices);
            _mesh->SetTriangles(triangles_);
        } else {
            _mesh->SetTriangles(triangles_);
            _mesh->SetVertices(_vertices);
        }
        _mesh->SetUVs(uv_);
    }
    for (int i = 0; i < n; ++i) WriteRing(i);
    _mesh->SetVertices(_vertices);
    _mesh->RecalculateNormals();
    _mesh->RecalculateBounds();
    // Puts this mesh back if the filter was given another one.
    if (_meshFilter && _meshFilter->mesh() != _mesh.get()) _meshFilter->SetMesh(_mesh);
}

void TubeRenderer::BuildTopology(int n)
{
    const int s = _sides;
    triangles_.assign(static_cast<std::size_t>(s * n * 6), 0);  // the last ring's share stays 0
    std::size_t t = 0;
    for (int i = 1; i < n; ++i) {
        for (int k = 0; k < s; ++k) {
            const int v = i * s + k;
            const int w = v - s;
            // The last side closes the ring by stepping back to its first vertex. With s = 4, i =
            // 1, k = 3: v = 7, w = 3, nextV = 4 and nextW = 0.
            const int wrap = (k == s - 1) ? s : 0;
            const int nextV = v + 1 - wrap;
            const int nextW = w + 1 - wrap;
            triangles_[t++] = w;
            triangles_[t++] = nextV;
            triangles_[t++] = v;
            triangles_[t++] = nextW;
            triangles_[t++] = nextV;
            triangles_[t++] = w;
        }
    }
    uv_.resize(static_cast<std::size_t>(s * n));
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < s; ++k)
            uv_[static_cast<std::size_t>(i * s + k)] = {static_cast<float>(k) / static_cast<float>(s - 1),
                                                        static_cast<float>(i) / static_cast<float>(n - 1)};
}

void TubeRenderer::WriteRing(int i)
{
    const int n = static_cast<int>(_positions.size());
    const Vector3& p = _positions[static_cast<std::size_t>(i)];
    Vector3 forward = Vector3::zero();
    float terms = 0.0f;
    if (i > 0) {
        forward += (p - _positions[static_cast<std::size_t>(i - 1)]).Normalized();
        terms += 1.0f;
    }
    if (i < n - 1) {
        forward += (_positions[static_cast<std::size_t>(i + 1)] - p).Normalized();
        terms += 1.0f;
    }
    // An end ring faces along its single segment, while an inner ring takes the mean of its two
    // segments, which makes the tube bend evenly at the joint.
    forward = (forward / terms).Normalized();
    // Adding forward to the constant does not change the cross product; the constant only supplies
    // a second direction from which a perpendicular is made.
    const Vector3 side = Vector3::Cross(forward, forward + Vector3(0.123564f, 0.34675f, 0.756892f)).Normalized();
    const Vector3 up = Vector3::Cross(forward, side).Normalized();
    const float radius = _useTwoRadii
        ? engine::Mathf::Lerp(_radiusOne, _radiusTwo, static_cast<float>(i) / static_cast<float>(n - 1))
        : _radiusOne;
    const engine::Transform& t = transform();
    for (int k = 0; k < _sides; ++k) {
        // With 4 sides the angles are 0, 90, 180 and 270 degrees, so k = 1 lands at p + up *
        // radius.
        const float a = static_cast<float>(k) * 2.0f * engine::Mathf::PI / static_cast<float>(_sides);
        Vector3 vertex = p + side * (engine::Mathf::Cos(a) * radius) + up * (engine::Mathf::Sin(a) * radius);
        if (_useWorldSpace) vertex = t.InverseTransformPoint(vertex);
        _vertices[static_cast<std::size_t>(i * _sides + k)] = vertex;
    }
}
