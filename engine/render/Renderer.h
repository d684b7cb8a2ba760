#pragma once
// What every drawn component shares: a tint, a material and its place in the scene's
// RenderWorld. A renderer is listed there exactly while it is enabled and its object active, so
// hiding a renderer is disabling it (`SetEnabled(false)`) or deactivating its object.
//
// Materials: `SetSharedMaterial` points the renderer at a material asset that other renderers
// may share (change it and they all change). `material()` is this renderer's own copy, made from
// the shared one on first use and used from then on, for code that animates one renderer alone.
// Components derived from a renderer must call the base OnEnable and OnDisable.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderWorld;
class Transform;

class Renderer : public Component {
public:
    Color color = Color::white();  // tint over the material's colour

    // The material drawn with: the own copy once made, else the shared one (null if none).
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }

    // Names the renderer in snapshots; given on first enable, kept for the renderer's life.
    std::uint32_t renderId() const { return renderId_; }
    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;

protected:
    // The axis-aligned world box around a box given in the transform's local space.
    static Bounds WorldBounds(const Transform& transform, const Bounds& local);

private:
    friend class RenderWorld;

    WeakRef<Material> shared_;
    std::unique_ptr<Material> ownMaterial_;
    // Own copies replaced by SetSharedMaterial stay alive, as code may still point at them.
    std::vector<std::unique_ptr<Material>> retiredMaterials_;
    std::uint32_t renderId_ = 0;
    int registrySlot_ = -1;
};

}  // namespace engine
