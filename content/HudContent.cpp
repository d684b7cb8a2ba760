#include "content/HudContent.h"

#include "content/RanchLayers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

engine::Canvas& AddHudCanvas(engine::Scene& scene)
{
    engine::GameObject& hud = scene.CreateObject("HUD");
    hud.SetLayer(RanchLayers::UI);
    auto& canvas = hud.AddComponent<engine::Canvas>();
    auto& scaler = hud.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080.0f, 1920.0f};
    scaler.matchWidthOrHeight = 0.5f;  // between a narrow phone and a tablet
    return canvas;
}
