#include "app/host/RenderSnapshotBuilder.h"

#include <cstddef>

#include "app/host/GameHost.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Color;

Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The scene's camera once the engine has one; until then the default view over the ranch.
void FillCamera(engine::Scene&, SnapshotCamera& camera) { camera = SnapshotCamera{}; }

void FillObjects(engine::Scene& scene, std::vector<SnapshotObject>& objects)
{
    const auto& renderers = scene.GetService<engine::RenderWorld>().meshRenderers();
    objects.resize(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const engine::MeshRenderer& renderer = *renderers[i];
        const engine::Transform& transform = renderer.transform();
        SnapshotObject& object = objects[i];
        object.id = renderer.renderId();
        object.model = renderer.model;  // same text every frame: no allocation after the first
        object.position = transform.position();
        object.rotation = transform.rotation();
        object.scale = transform.lossyScale();
        const engine::Material* material = renderer.sharedMaterial();
        object.color = material ? Tint(renderer.color, material->color) : renderer.color;
        // Animator parameters are filled from the object's animator once the engine has one.
        object.parameters.clear();
    }
}

// Labels are placed from the top left; snapshot rects from the bottom left.
void FillLabels(engine::Scene& scene, int screenHeight, std::vector<SnapshotUiElement>& ui)
{
    const auto& labels = scene.GetService<engine::DebugLabels>().labels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const engine::ScreenLabel& label = labels[i];
        SnapshotUiElement& element = ui.emplace_back();
        element.id = static_cast<std::uint32_t>(i + 1);
        element.kind = SnapshotUiKind::Text;
        element.x = label.position.x;
        element.y = static_cast<float>(screenHeight) - label.position.y - label.size.y;
        element.width = label.size.x;
        element.height = label.size.y;
        element.sprite.clear();
        element.text = label.text;
        element.fontSize = label.fontSize;
        element.fill = 1.0f;
        element.color = label.color;
        element.interactable = false;
    }
}

void FillSounds(engine::Scene& scene, RenderSnapshot& out)
{
    const engine::AudioSystem& audio = scene.GetService<engine::AudioSystem>();
    out.soundsStarted = audio.SoundsStartedThisFrame();
    out.soundsStopped = audio.SoundsStoppedThisFrame();
}

}  // namespace

void BuildRenderSnapshot(GameHost& host, RenderSnapshot& out)
{
    engine::Application& app = host.app();
    out.frame = app.time().frameCount();
    out.time = app.time().time();
    out.screenWidth = app.screenSize().width;
    out.screenHeight = app.screenSize().height;
    out.ui.clear();
    out.clipsStarted.clear();  // filled from the animators' clip starts once the engine has them
    if (!app.hasScene()) {
        out.camera = SnapshotCamera{};
        out.objects.clear();
        out.soundsStarted.clear();
        out.soundsStopped.clear();
        return;
    }
    engine::Scene& scene = app.activeScene();
    FillCamera(scene, out.camera);
    FillObjects(scene, out.objects);
    // The canvas's elements come first once the engine's UI is drawn; labels sit on top.
    FillLabels(scene, out.screenHeight, out.ui);
    FillSounds(scene, out);
}
