#include "app/host/RenderSnapshotBuilder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/host/GameHost.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/math/Saturate.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CameraRegistry.h"
#include "engine/ui/UiElementView.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Color;

Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color DrawnColor(const engine::Renderer& renderer)
{
    const engine::Material* material = renderer.sharedMaterial();
    return material ? Tint(renderer.color, material->color) : renderer.color;
}

void CopyCamera(const engine::Camera& from, SnapshotCamera& camera)
{
    const engine::Transform& transform = from.transform();
    camera.position = transform.position();
    camera.rotation = transform.rotation();
    camera.verticalFov = from.orthographic ? from.fieldOfView : from.verticalFieldOfView();
    camera.orthographic = from.orthographic;
    camera.orthographicSize = from.orthographicSize;
    camera.nearClip = from.nearClipPlane;
    camera.farClip = from.farClipPlane;
}

// The scene's main camera; without one, the default view over the ranch.
void FillCamera(engine::Scene& scene, SnapshotCamera& camera)
{
    const engine::Camera* main = engine::Camera::FindMain(scene);
    if (!main) {
        camera = SnapshotCamera{};
        return;
    }
    CopyCamera(*main, camera);
}

// The enabled cameras that draw into a picture.
void FillViews(engine::Scene& scene, std::vector<SnapshotView>& views)
{
    const engine::CameraRegistry* registry = scene.FindService<engine::CameraRegistry>();
    std::size_t count = 0;
    if (registry)
        for (const engine::Camera* camera : registry->cameras()) {
            if (!camera || camera->targetTexture.empty()) continue;
            if (views.size() <= count) views.emplace_back();
            SnapshotView& view = views[count++];
            CopyCamera(*camera, view.camera);
            view.target = camera->targetTexture;
        }
    views.resize(count);
}

void FillTexture(const engine::Renderer& renderer, SnapshotObject& object)
{
    const engine::Material* material = renderer.sharedMaterial();
    if (!material) {
        object.material.clear();
        object.textureOffset = {};
        object.textureScale = {1.0f, 1.0f};
        return;
    }
    object.material = material->name();
    object.textureOffset = material->mainTextureOffset;
    object.textureScale = material->mainTextureScale;
}

// The enabled animators by their game object, so that each renderer finds the animator on its
// object or nearest ancestor with one look-up per ancestor: the frame's cost stays linear in
// renderers and animators. An open-addressing table over a reused array, refilled each build;
// only looked up, never walked, so the order of the slots never reaches the snapshot. An object
// with two animators answers the first in the system's list, as a scan of the list would.
class AnimatorTable {
public:
    void Fill(const std::vector<engine::Animator*>& animators)
    {
        std::size_t capacity = 16;
        while (capacity < animators.size() * 2) capacity *= 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        for (const engine::Animator* animator : animators) {
            if (!animator) continue;
            const engine::GameObject* object = &animator->gameObject();
            std::size_t i = Home(object);
            while (slots_[i].object && slots_[i].object != object) i = (i + 1) & mask_;
            if (!slots_[i].object) slots_[i] = {object, animator};  // the first in the list stays
        }
    }

    const engine::Animator* Find(const engine::GameObject* object) const
    {
        for (std::size_t i = Home(object);; i = (i + 1) & mask_) {
            if (slots_[i].object == object) return slots_[i].animator;
            if (!slots_[i].object) return nullptr;
        }
    }

    // The animator on the transform's object or its nearest ancestor with one.
    const engine::Animator* Nearest(const engine::Transform& transform) const
    {
        for (const engine::Transform* t = &transform; t; t = t->parent())
            if (const engine::Animator* animator = Find(&t->gameObject())) return animator;
        return nullptr;
    }

private:
    struct Slot {
        const engine::GameObject* object = nullptr;
        const engine::Animator* animator = nullptr;
    };

    std::size_t Home(const engine::GameObject* object) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

float ParameterValue(const engine::AnimatorController::Parameter& p)
{
    using Type = engine::AnimatorController::ParameterType;
    switch (p.type) {
        case Type::Float: return p.floatValue;
        case Type::Int: return static_cast<float>(p.intValue);
        case Type::Bool:
        case Type::Trigger: return p.boolValue ? 1.0f : 0.0f;
    }
    return 0.0f;
}

void FillParameters(const engine::Animator* animator, std::vector<SnapshotParameter>& out)
{
    if (!animator) {
        out.clear();
        return;
    }
    const auto& parameters = animator->parameters();
    out.resize(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        out[i].name = parameters[i].name;  // same text every frame: no allocation after the first
        out[i].value = ParameterValue(parameters[i]);
    }
}

// Entries cut from the end of a list wait here for the next frame that needs more, with their
// strings and arrays still grown: a count that goes down and up again (renderers that come and
// go, the view cone shown and hidden) does not allocate them anew. Every field of an entry is
// written before it is read, so a spare can go to any list of its kind.
template <class T>
std::vector<T>& Spares()
{
    static thread_local std::vector<T> spares;
    return spares;
}

template <class T>
void ResizeKeepingSpares(std::vector<T>& list, std::size_t count)
{
    std::vector<T>& spares = Spares<T>();
    if (spares.capacity() < list.capacity()) spares.reserve(list.capacity());  // room for all
    while (list.size() > count) {
        spares.push_back(std::move(list.back()));
        list.pop_back();
    }
    while (list.size() < count && !spares.empty()) {
        list.push_back(std::move(spares.back()));
        spares.pop_back();
    }
    list.resize(count);
}

template <class T>
void CopyKeepingSpares(const std::vector<T>& from, std::vector<T>& to)
{
    ResizeKeepingSpares(to, from.size());
    for (std::size_t i = 0; i < from.size(); ++i) to[i] = from[i];  // strings copied into kept room
}

// Adds the mesh to the frame's list unless already there. An entry that held the same mesh at
// the same version last frame keeps its copy: a still mesh costs no copying.
void ListMesh(const engine::Mesh& mesh, std::size_t& count, std::vector<SnapshotMesh>& meshes)
{
    for (std::size_t i = 0; i < count; ++i)
        if (meshes[i].id == mesh.id()) return;
    if (meshes.size() <= count) ResizeKeepingSpares(meshes, count + 1);
    SnapshotMesh& entry = meshes[count++];
    if (entry.id == mesh.id() && entry.version == mesh.version()) return;
    entry.id = mesh.id();
    entry.version = mesh.version();
    // As much room as the mesh has: one redrawn every frame up to a most (the view cone) is
    // copied without allocating once its entry has grown.
    entry.vertices.reserve(mesh.vertices().capacity());
    entry.triangles.reserve(mesh.triangles().capacity());
    entry.vertices = mesh.vertices();
    entry.triangles = mesh.triangles();
}

void FillObjects(engine::Scene& scene, std::vector<SnapshotObject>& objects, std::vector<SnapshotMesh>& meshes)
{
    std::size_t meshCount = 0;
    const auto& renderers = scene.GetService<engine::RenderWorld>().meshRenderers();
    const auto& animators = scene.GetService<engine::AnimationSystem>().animators();
    static thread_local AnimatorTable table;  // its array keeps its storage from build to build
    if (!animators.empty()) table.Fill(animators);
    ResizeKeepingSpares(objects, renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const engine::MeshRenderer& renderer = *renderers[i];
        const engine::Transform& transform = renderer.transform();
        SnapshotObject& object = objects[i];
        object.id = renderer.renderId();
        object.model = renderer.model;
        object.position = transform.position();
        object.rotation = transform.rotation();
        object.scale = transform.lossyScale();
        object.color = DrawnColor(renderer);
        FillTexture(renderer, object);
        FillParameters(animators.empty() ? nullptr : table.Nearest(transform), object.parameters);
        const engine::Mesh* mesh = renderer.mesh();
        object.mesh = mesh ? mesh->id() : 0;
        if (mesh) ListMesh(*mesh, meshCount, meshes);
    }
    ResizeKeepingSpares(meshes, meshCount);
}

void FillLines(engine::Scene& scene, std::vector<SnapshotLine>& lines)
{
    const auto& renderers = scene.GetService<engine::RenderWorld>().lineRenderers();
    lines.resize(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const engine::LineRenderer& renderer = *renderers[i];
        SnapshotLine& line = lines[i];
        line.id = renderer.renderId();
        const auto& points = renderer.positions();
        line.points.resize(points.size());
        for (std::size_t p = 0; p < points.size(); ++p)
            line.points[p] = renderer.useWorldSpace ? points[p] : renderer.transform().TransformPoint(points[p]);
        line.startWidth = renderer.startWidth;
        line.endWidth = renderer.endWidth;
        line.color = DrawnColor(renderer);
    }
}

void FillSprites(engine::Scene& scene, std::vector<SnapshotSprite>& sprites)
{
    const auto& renderers = scene.GetService<engine::RenderWorld>().spriteRenderers();
    sprites.resize(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const engine::SpriteRenderer& renderer = *renderers[i];
        const engine::Transform& transform = renderer.transform();
        SnapshotSprite& sprite = sprites[i];
        sprite.id = renderer.renderId();
        sprite.sprite = renderer.sprite;
        sprite.position = transform.position();
        sprite.rotation = transform.rotation();
        const engine::Vector3 scale = transform.lossyScale();
        sprite.width = renderer.size.x * std::abs(scale.x);
        sprite.height = renderer.size.y * std::abs(scale.y);
        sprite.color = DrawnColor(renderer);
        sprite.flipX = renderer.flipX;
        sprite.flipY = renderer.flipY;
    }
}

void FillEffects(engine::Scene& scene, std::vector<SnapshotEffect>& effects)
{
    const auto& systems = scene.GetService<engine::RenderWorld>().particleSystems();
    effects.resize(systems.size());
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const engine::ParticleSystem& system = *systems[i];
        SnapshotEffect& effect = effects[i];
        effect.id = system.renderId();
        effect.position = system.transform().position();
        effect.playing = system.isPlaying();
        effect.particles = system.particleCount();
    }
}

std::uint32_t ClipObject(const engine::Component& player)
{
    const engine::MeshRenderer* renderer = player.gameObject().GetComponentInChildren<engine::MeshRenderer>();
    return renderer ? renderer->renderId() : 0;
}

// Whether the clip an animator started loops (the start names it; the layer plays it now).
bool Loops(const engine::Component& player, int layer, const std::string& clip)
{
    const auto* animator = dynamic_cast<const engine::Animator*>(&player);
    const engine::AnimationClip* current = animator ? animator->GetCurrentClip(layer) : nullptr;
    return current && current->name == clip && current->loop;
}

void FillClips(engine::Scene& scene, std::vector<SnapshotClip>& clips)
{
    const auto& starts = scene.GetService<engine::AnimationSystem>().ClipsStartedThisFrame();
    std::size_t count = 0;
    for (const auto& start : starts) {
        const engine::Component* player = start.player.Get();
        if (!player) continue;
        if (clips.size() <= count) ResizeKeepingSpares(clips, count + 1);
        SnapshotClip& clip = clips[count++];
        clip.object = ClipObject(*player);
        clip.clip = start.clip;
        clip.loop = Loops(*player, start.layer, start.clip);
    }
    ResizeKeepingSpares(clips, count);
}

SnapshotUiKind KindOf(const engine::UiElementView& view)
{
    if (view.kind == engine::UiElementView::Kind::Text) return SnapshotUiKind::Text;
    if (view.imageType == engine::Image::Type::Filled) return SnapshotUiKind::Fill;
    if (view.hasButton) return SnapshotUiKind::Button;
    return view.sprite.empty() ? SnapshotUiKind::Panel : SnapshotUiKind::Image;
}

// The canvases' elements in draw order. The views are taken into a reused list: after the first
// frames the walk allocates nothing.
std::size_t FillCanvasUi(engine::Scene& scene, std::vector<SnapshotUiElement>& ui)
{
    static thread_local std::vector<engine::UiElementView> views;
    scene.GetService<engine::UiSystem>().CollectVisible(views);
    if (ui.size() < views.size()) ui.resize(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        const engine::UiElementView& view = views[i];
        SnapshotUiElement& element = ui[i];
        element.id = view.graphic->uiId();
        element.kind = KindOf(view);
        element.x = view.screenRect.x;
        element.y = view.screenRect.y;
        element.width = view.screenRect.width;
        element.height = view.screenRect.height;
        element.sprite.assign(view.sprite.data(), view.sprite.size());
        element.text.assign(view.text.data(), view.text.size());
        element.fontSize = engine::RoundSaturating(static_cast<float>(view.fontSize) * view.pixelsPerUnit);
        element.align = static_cast<std::uint8_t>(view.alignment);  // the engine lists them in that order
        element.fill = element.kind == SnapshotUiKind::Fill ? view.fillAmount : 1.0f;
        element.color = view.color;
        element.interactable = view.hasButton && view.interactable;
    }
    const std::size_t count = views.size();
    views.clear();  // the views point into live components: drop them now
    return count;
}

// Labels are placed from the top left; snapshot rects from the bottom left.
std::size_t FillLabels(engine::Scene& scene, int screenHeight, std::size_t first, std::vector<SnapshotUiElement>& ui)
{
    const auto& labels = scene.GetService<engine::DebugLabels>().labels();
    if (ui.size() < first + labels.size()) ui.resize(first + labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const engine::ScreenLabel& label = labels[i];
        SnapshotUiElement& element = ui[first + i];
        element.id = kLabelIds + static_cast<std::uint32_t>(i + 1);
        element.kind = SnapshotUiKind::Text;
        element.x = label.position.x;
        element.y = static_cast<float>(screenHeight) - label.position.y - label.size.y;
        element.width = label.size.x;
        element.height = label.size.y;
        element.sprite.clear();
        element.text = label.text;
        element.fontSize = label.fontSize;
        element.align = 0;
        element.fill = 1.0f;
        element.color = label.color;
        element.interactable = false;
    }
    return first + labels.size();
}

void FillSounds(engine::Scene& scene, RenderSnapshot& out)
{
    const engine::AudioSystem& audio = scene.GetService<engine::AudioSystem>();
    CopyKeepingSpares(audio.SoundsStartedThisFrame(), out.soundsStarted);
    CopyKeepingSpares(audio.SoundsStoppedThisFrame(), out.soundsStopped);
    out.muted = audio.muted();
}

}  // namespace

void BuildRenderSnapshot(GameHost& host, RenderSnapshot& out)
{
    engine::Application& app = host.app();
    out.frame = app.time().frameCount();
    out.time = app.time().time();
    out.screenWidth = app.screenSize().width;
    out.screenHeight = app.screenSize().height;
    if (!app.hasScene()) {
        out.camera = SnapshotCamera{};
        out.views.clear();
        out.objects.clear();
        out.meshes.clear();
        out.ui.clear();
        out.lines.clear();
        out.sprites.clear();
        out.effects.clear();
        out.clipsStarted.clear();
        out.soundsStarted.clear();
        out.soundsStopped.clear();
        out.vibrations.clear();
        out.muted = false;
        return;
    }
    engine::Scene& scene = app.activeScene();
    FillCamera(scene, out.camera);
    FillViews(scene, out.views);
    FillObjects(scene, out.objects, out.meshes);
    FillLines(scene, out.lines);
    FillSprites(scene, out.sprites);
    FillEffects(scene, out.effects);
    FillClips(scene, out.clipsStarted);
    // Elements are overwritten in place and the list cut to length last, so their strings keep
    // their storage from frame to frame.
    const std::size_t canvas = FillCanvasUi(scene, out.ui);
    out.ui.resize(FillLabels(scene, out.screenHeight, canvas, out.ui));
    FillSounds(scene, out);
    out.vibrations = scene.GetService<engine::Haptics>().VibrationsThisFrame();
}
