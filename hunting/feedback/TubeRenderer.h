#pragma once
// A tube mesh through a list of points (the lasso's rope), rebuilt every frame and whenever the
// points change. The arrays are kept between rebuilds, so a tube of the same size reuses them.
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class TubeRenderer : public engine::Component {
public:
    std::vector<engine::Vector3> _positions;
    int _sides = 0;  // vertices around each ring; fewer than 3 draws nothing
    float _radiusOne = 0.0f;
    float _radiusTwo = 0.0f;
    bool _useWorldSpace = true;  // the points are world positions
    bool _useTwoRadii = false;
    std::vector<engine::Vector3> _vertices;
    std::shared_ptr<engine::Mesh> _mesh;
    engine::MeshFilter* _meshFilter = nullptr;
    engine::MeshRenderer* _meshRenderer = nullptr;

    // A designer's edit: at least 3 sides.
    void SetSides(int sides) { _sides = sides < 3 ? 3 : sides; }

    engine::Material* material() const;
    void SetMaterial(engine::Material* material);

    // Stores the points and rebuilds the mesh at once.
    void SetPositions(const std::vector<engine::Vector3>& points);
    void SetPositions(const engine::Vector3& start, const engine::Vector3& end);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void GenerateMesh();
    void BuildTopology(int pointCount);
    void WriteRing(int i);

    std::vector<int> triangles_;
    std::vector<engine::Vector2> uv_;
};
