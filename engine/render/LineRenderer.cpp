#include "engine/render/LineRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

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
    if (positions_.empty()) return Bounds(useWorldSpace ? Vector3::zero() : transform().position(), Vector3::zero());
    auto world = [this](const Vector3& p) { return useWorldSpace ? p : transform().TransformPoint(p); };
    Bounds box(world(positions_[0]), Vector3::zero());
    for (const Vector3& p : positions_) box.Encapsulate(world(p));
    const float half = Mathf::Max(startWidth, endWidth) * 0.5f;
    box.extents += Vector3(half, half, half);
    return box;
}

void LineRenderer::OnEnable() { scene().GetService<RenderWorld>().Register(*this); }

void LineRenderer::OnDisable() { scene().GetService<RenderWorld>().Unregister(*this); }

}  // namespace engine
