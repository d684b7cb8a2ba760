#include "content/HudContent.h"

#include <utility>

#include "content/RanchLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

engine::Canvas& AddHudCanvas(engine::Scene& scene)
{
    engine::GameObject& hud = scene.CreateObject("HUD");
    hud.SetLayer(RanchLayers::UI);
    auto& canvas = hud.AddComponent<engine::Canvas>();
    auto& scaler = hud.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080.0f, 1920.0f};
    scaler.matchWidthOrHeight = 0.5f;  // between a narrow phone and a tablet
    canvas.fitSafeArea = true;         // the counters and buttons keep clear of a notch or a status bar
    return canvas;
}

engine::RectTransform& AddFullRect(engine::GameObject& object)
{
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});  // a new rect keeps where it stood: seat it on its parent
    return rect;
}

engine::RectTransform& AddBox(engine::GameObject& parent, std::string name, const HudBox& box)
{
    auto& rect = parent.CreateChild(std::move(name)).AddComponent<engine::RectTransform>();
    rect.SetAnchors(box.anchor, box.anchor);
    rect.SetPivot(box.pivot);
    rect.SetSizeDelta(box.size);
    rect.SetAnchoredPosition(box.position);
    return rect;
}
