/*
 * Decides which material a renderer uses and turns a local box into a world box. An own copy, once
 * made by material(), hides the shared one until SetSharedMaterial retires it.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/Transform.h"

namespace engine {

Material* Renderer::sharedMaterial() const { return ownMaterial_ ? ownMaterial_.get() : shared_.Get(); }

void Renderer::SetSharedMaterial(Material* material)
{
    // Handing back the own copy changes nothing; going on would retire it and make it the shared
    // material.
    if (ownMaterial_ && material == ownMaterial_.get()) return;
    if (ownMaterial_) retiredMaterials_.push_back(std::move(ownMaterial_));
    shared_.Reset(material);
}

Material& Renderer::material()
{
    if (!ownMaterial_) {
        auto own = std::make_unique<Material>();
        if (const Material* shared = shared_.Get()) {
            own->SetName(shared->name());  // same name: the client finds the same texture
            own->CopyPropertiesFrom(*shared);
        }
        // From here on, changes to the shared material no longer reach this renderer.
        ownMaterial_ = std::move(own);
    }
    return *ownMaterial_;
}

Bounds Renderer::WorldBounds(const Transform& transform, const Bounds& local)
{
    const Vector3 lo = local.min;
    const Vector3 hi = local.max;
    const Vector3 first = transform.TransformPoint(lo);
    Bounds world(first, first);
    // The three low bits pick the corner: 5 is binary 101, giving hi.x, lo.y, hi.z. Corner 0 is
    // already in the box. All eight are needed because rotation can make any of them the
    // outermost.
    for (int corner = 1; corner < 8; ++corner) {
        const Vector3 p = transform.TransformPoint(
            {(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z});
        world = Bounds(Vector3::Min(world.min, p), Vector3::Max(world.max, p));
    }
    return world;
}

}  // namespace engine
