#pragma once
// Draws a model the client knows by name, or, when a MeshFilter with a mesh sits on the same
// object, that mesh.
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
public:
    std::string model;  // the client maps the name to its own model
    // The model's box in the object's local space (designer data: the client's model is not
    // known here). A unit cube unless set.
    Bounds modelBounds = Bounds::FromCenterExtents(Vector3::zero(), {0.5f, 0.5f, 0.5f});

    MeshFilter* meshFilter() const;
    Mesh* mesh() const;  // the filter's mesh, or null when the model is drawn
    // The world box of the mesh when there is one, else of modelBounds.
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
