/*
 * Holds the points of a line, guards access to them by index, and computes the world box around
 * them. Enabling and disabling the component adds it to and takes it from the scene's RenderWorld.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// A negative count becomes zero, since casting it to size_t would ask for a huge list.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vector3::zero();
}

Bounds LineRenderer::bounds() const
{
    // With no points there is no positions_[0] to start from, so the result is a box without size.
    if (positions_.empty()) {
        const Vector3 origin = useWorldSpace ? Vector3::zero() : transform().position();
        return Bounds(origin, origin);
    }
    auto world = [this](const Vector3& p) { return useWorldSpace ? p : transform().TransformPoint(p); };
    Vector3 lo = world(positions_[0]);
    Vector3 hi = lo;
    for (const Vector3& p : positions_) {
        const Vector3 w = world(p);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
    }
    // The larger width covers both ends: widths 0.1 and 0.3 widen the box by 0.15.
    return Bounds(lo, hi).Expanded(Mathf::Max(startWidth, endWidth) * 0.5f);
}

void LineRenderer::OnEnable() { scene().GetService<RenderWorld>().Register(*this); }

void LineRenderer::OnDisable() { scene().GetService<RenderWorld>().Unregister(*this); }

}  // namespace engine
