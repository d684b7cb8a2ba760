#pragma once
// A line drawn through a list of points (the tutorial's guide line, scrolled rope textures).
// With `useWorldSpace` the points are world positions; otherwise they are in the object's
// local space and move with it.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    float startWidth = 0.1f;  // world units at the first point
    float endWidth = 0.1f;    // ... and at the last; the client blends between them

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are (0, 0, 0).
    void SetPositionCount(int count);
    // An index outside the points is ignored (reads give zero).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float width) { startWidth = endWidth = width; }

    // The world box of the points, widened by half the larger width.
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
