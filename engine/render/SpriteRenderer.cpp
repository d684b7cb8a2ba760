/*
 * Lists a sprite with the scene's RenderWorld while it is enabled, and gives its world bounds.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Bounds SpriteRenderer::bounds() const
{
    // Extents are half sizes: a 4 by 2 sprite gives 2, 1 and zero depth.
    return WorldBounds(transform(), Bounds::FromCenterExtents(Vector3::zero(), {size.x * 0.5f, size.y * 0.5f, 0.0f}));
}

void SpriteRenderer::OnEnable() { scene().GetService<RenderWorld>().Register(*this); }

void SpriteRenderer::OnDisable() { scene().GetService<RenderWorld>().Unregister(*this); }

}  // namespace engine
