#pragma once
// The scene's render state: every renderer and particle effect that is enabled on an active
// object, by kind, for a snapshot to walk without searching the scene. Components list
// themselves in OnEnable and leave in OnDisable (deactivation and destruction both disable), in
// O(1); the lists are in no particular order. Each member gets a render id on its first enable,
// kept for its whole life (a pooled object keeps its id across activations).
#include <cstdint>
#include <vector>

#include "engine/render/ComponentRegistry.h"
#include "engine/scene/SceneService.h"

namespace engine {

class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;

class RenderWorld : public SceneService {
public:
    explicit RenderWorld(Scene&) {}

    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_.items(); }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_.items(); }
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites_.items(); }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_.items(); }
    std::size_t count() const { return meshes_.size() + lines_.size() + sprites_.size() + particles_.size(); }

    // Called by the components themselves.
    void Register(MeshRenderer& renderer);
    void Register(LineRenderer& renderer);
    void Register(SpriteRenderer& renderer);
    void Register(ParticleSystem& effect);
    void Unregister(MeshRenderer& renderer);
    void Unregister(LineRenderer& renderer);
    void Unregister(SpriteRenderer& renderer);
    void Unregister(ParticleSystem& effect);

private:
    void GiveId(std::uint32_t& id) { id = id ? id : ++lastId_; }

    ComponentRegistry<MeshRenderer> meshes_;
    ComponentRegistry<LineRenderer> lines_;
    ComponentRegistry<SpriteRenderer> sprites_;
    ComponentRegistry<ParticleSystem> particles_;
    std::uint32_t lastId_ = 0;
};

}  // namespace engine
