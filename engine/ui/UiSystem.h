#pragma once
// The scene's screen-space UI: its root canvases, the draw order, hit tests and the snapshot the
// host draws from.
//
// Draw order: overlay canvases over camera canvases, then by sortingOrder (higher on top), then
// the canvas enabled later on top; inside a canvas, depth first through the hierarchy, so
// children draw over their parent and later siblings over earlier ones. Inactive objects and
// disabled graphics are skipped with everything below them (objects) or alone (graphics).
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneService.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiElementView.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class Scene;
class Transform;

class UiSystem : public SceneService {
public:
    explicit UiSystem(Scene& scene);

    // Every root canvas follows the screen size and its camera (also done after each LateUpdate).
    void Refresh();
    // The drawn pieces in draw order (out is cleared first).
    void CollectVisible(std::vector<UiElementView>& out);
    // The topmost raycast-target graphic under the screen point, or null.
    Graphic* RaycastTop(const Vector2& screen);
    // Every raycast-target graphic under the point, topmost first (out is cleared first).
    void RaycastAll(const Vector2& screen, std::vector<Graphic*>& out);

    std::size_t canvasCount() const { return canvases_.size(); }
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct GroupState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // A node's world placement (the images of its local origin and unit steps) and rectangle,
    // carried down the walk so that no node walks up its parents.
    struct Placement {
        Vector3 origin;
        Vector3 x{1.0f, 0.0f, 0.0f}, y{0.0f, 1.0f, 0.0f}, z{0.0f, 0.0f, 1.0f};
        Rect rect;             // in the node's own space (empty without a RectTransform)
        bool hasRect = false;
        Vector3 Direction(const Vector3& d) const { return x * d.x + y * d.y + z * d.z; }
        Vector3 Apply(const Vector3& p) const { return origin + Direction(p); }
        Placement Child(const Transform& child) const;
    };
    // Calls visit(graphic, canvas, state, button, placement) for each drawn graphic in draw order.
    template <class Visit>
    void Walk(Visit&& visit);
    template <class Visit>
    void WalkObject(const Transform& node, const Canvas& canvas, GroupState state, const Placement& parent,
                    Visit& visit);
    static Placement PlacementOf(const Transform& node);
    static bool Hits(const Placement& placement, const Canvas& canvas, const Vector2& screen);

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> order_;  // scratch: root canvases in draw order
    unsigned nextSerial_ = 0;
};

}  // namespace engine
