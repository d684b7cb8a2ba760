#pragma once
// Scrolls the texture along a line drawer so the line looks as if it were flowing: the line's own
// material offset grows by Speed every second while the line is enabled, and holds while it is
// not.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

class MaterialTiling : public engine::Component {
public:
    engine::Vector2 Speed{};  // texture units per second
    engine::LineRenderer* Line = nullptr;
    engine::Material* TargetMat = nullptr;  // the line's own material
    engine::Vector2 Current{};               // the offset scrolled so far

    void Awake() override;
    void Update() override;
};
