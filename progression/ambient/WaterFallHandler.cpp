/*
 * Keeps the scroll going as a chain of tweens, with each cycle's completion starting the next.
 */
#include "progression/ambient/WaterFallHandler.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

void WaterFallHandler::Start() { StartCycle(); }

void WaterFallHandler::StartCycle()
{
    // animationTime is read again for every cycle, so a change takes effect when the next one
    // starts.
    cycle_ = scene()
                 .GetService<engine::Tweens>()
                 .Value(gameObject(), 0.0f, 1.0f, animationTime,
                        [this](float value) {
                            // Without a renderer only the write is skipped; the cycles go on.
                            if (waterFallRenderer)
                                waterFallRenderer->material().SetTextureOffset(engine::Material::kMainTexture, {0.0f, value});
                        })
                 .SetOnComplete([this] { StartCycle(); });
}
