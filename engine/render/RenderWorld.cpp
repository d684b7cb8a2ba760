/*
 * Sorts renderers and effects into one registry per kind. Registering first makes sure the member
 * has an id and then lists it; both the id and the slot live in the member itself, so leaving
 * needs no search.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Safe to repeat: GiveId keeps a nonzero id and Add ignores a member that already has a slot.
void RenderWorld::Register(MeshRenderer& renderer)
{
    GiveId(renderer.renderId_);
    meshes_.Add(renderer, renderer.registrySlot_);
}

void RenderWorld::Register(LineRenderer& renderer)
{
    GiveId(renderer.renderId_);
    lines_.Add(renderer, renderer.registrySlot_);
}

void RenderWorld::Register(SpriteRenderer& renderer)
{
    GiveId(renderer.renderId_);
    sprites_.Add(renderer, renderer.registrySlot_);
}

void RenderWorld::Register(ParticleSystem& effect)
{
    GiveId(effect.renderId_);
    particles_.Add(effect, effect.registrySlot_);
}

// The slot is an index into this one registry, so it must be removed from the same kind it was
// added to. The id is left as it is.
void RenderWorld::Unregister(MeshRenderer& renderer) { meshes_.Remove(renderer.registrySlot_); }

void RenderWorld::Unregister(LineRenderer& renderer) { lines_.Remove(renderer.registrySlot_); }

void RenderWorld::Unregister(SpriteRenderer& renderer) { sprites_.Remove(renderer.registrySlot_); }

void RenderWorld::Unregister(ParticleSystem& effect) { particles_.Remove(effect.registrySlot_); }

}  // namespace engine
