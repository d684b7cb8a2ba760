#pragma once
// A picture standing in the world (a pasture's sign, the tutorial's area marker), drawn in the
// object's local x-y plane, centred on the object.
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteDrawMode : std::uint8_t {
    Simple,  // the picture stretched over `size`
    Sliced,  // nine-slice: corners keep their size, edges and middle stretch to `size`
};

class SpriteRenderer : public Renderer {
public:
    std::string sprite;  // the client maps the name to its picture; empty draws nothing
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Drawn size in local units. Designers set it to the picture's own size for a simple sprite;
    // resizable (sliced) sprites are resized through it.
    Vector2 size{1.0f, 1.0f};

    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
