/*
 * Chooses between the filter's mesh and the named model's box, and lists the renderer in
 * RenderWorld while it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

MeshFilter* MeshRenderer::meshFilter() const { return gameObject().GetComponent<MeshFilter>(); }

Mesh* MeshRenderer::mesh() const
{
    const MeshFilter* filter = meshFilter();
    return filter ? filter->mesh() : nullptr;
}

Bounds MeshRenderer::bounds() const
{
    const Mesh* m = mesh();
    // The filter is looked up on each call, so a swapped mesh counts at once. A mesh without
    // vertices still wins over modelBounds.
    return WorldBounds(transform(), m ? m->bounds() : modelBounds);
}

void MeshRenderer::OnEnable() { scene().GetService<RenderWorld>().Register(*this); }

void MeshRenderer::OnDisable() { scene().GetService<RenderWorld>().Unregister(*this); }

}  // namespace engine
