#pragma once
// Holds the mesh that the MeshRenderer on the same object draws instead of its model. The filter
// keeps its mesh alive; the code that builds the mesh may keep its own handle to it.
#include <memory>
#include <utility>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter final : public Component {
public:
    Mesh* mesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
