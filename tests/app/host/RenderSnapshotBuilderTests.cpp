// What the host hands the client to draw: the main camera, the listed renderers at their world
// placement with their animator's parameters, lines, sprites and effects, the canvases' elements
// and the screen labels as bottom-left rects, and the frame's clips, sounds and vibrations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElementView.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// Runs a call from inside the next Update, where game code draws labels and plays sounds.
class Caller : public Component {
public:
    // Set before a frame runs and emptied as it is called, so one assignment runs in one Update
    // only, even though the component stays in the scene.
    std::function<void()> next;
    void Update() override
    {
        // The exchange empties next before the call is made, so the later frames of a test don't
        // repeat it, and a call that assigned next again would not have it wiped afterwards.
        if (next) std::exchange(next, nullptr)();
    }
};

// Each test gets its own host running the real ranch, not an empty scene. That is why the tests
// compare counts with what was there before, or look entries up by id, sprite or clip name,
// instead of expecting fixed list contents. The one snapshot is rebuilt over and over, as a client
// would, so leftovers from an earlier build can show up as failures.
struct SnapshotBuilderTest : testing::Test {
    // An empty store, and a screen of 1080 by 1920 pixels; the label tests work out their expected
    // positions from that height.
    GameHost host{std::make_unique<MemoryStore>(), 7, 1080, 1920};
    RenderSnapshot snapshot;
    std::size_t scenery = 0;  // what the ranch itself draws before a test adds anything

    // The boot scene hands over to the ranch on the first frame.
    SnapshotBuilderTest()
    {
        host.Run(0.5);  // the ranch is loaded and its first frames (tutorial guides...) are over
        BuildRenderSnapshot(host, snapshot);
        // Later counts are this number plus the models a test adds, which holds only while the
        // ranch itself keeps the same number of enabled renderers during the frames the test runs.
        scenery = snapshot.objects.size();
    }
    // Asked of the app at each call, because the active scene changes when the boot scene hands
    // over.
    Scene& scene() { return host.app().activeScene(); }
    // Makes a new object with one renderer and nothing else: no material, no mesh filter and no
    // animator unless the test adds them. The position is local to the parent, and with no parent
    // it is the world position.
    MeshRenderer& AddModel(const char* model, Vector3 position, Transform* parent = nullptr)
    {
        GameObject& object = scene().CreateObject(model, parent);
        object.transform().SetLocalPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.model = model;
        return renderer;
    }
    // Returns a pointer into snapshot.objects, so it must be looked up again after each build.
    // Null means the renderer is not listed, which the tests for hidden renderers rely on.
    const SnapshotObject* Find(std::uint32_t id) const
    {
        for (const SnapshotObject& o : snapshot.objects)
            if (o.id == id) return &o;
        return nullptr;
    }
    // Runs the function inside the Update of one 0.25 s frame and then snapshots that frame, so
    // labels, sounds and vibrations that last a single frame are still there to be seen. Each call
    // leaves another caller object in the scene; it has no renderer, so object counts don't
    // change.
    void Frame(std::function<void()> duringUpdate)
    {
        scene().CreateObject("caller").AddComponent<Caller>().next = std::move(duringUpdate);
        // The step is a quarter of a second, not kFrameSeconds; the sound test matches its clip
        // length to it.
        host.Frame(0.25);
        BuildRenderSnapshot(host, snapshot);
    }
};

// A child is placed under a turned and scaled parent, so that copying local values instead of
// world ones would give wrong numbers for position, scale and rotation alike.
TEST_F(SnapshotBuilderTest, ListsEnabledRenderersAtTheirWorldPlacementWithTintTimesMaterial)
{
    MeshRenderer& pasture = AddModel("Fence", {10.0f, 0.0f, 0.0f});
    pasture.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    pasture.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    MeshRenderer& cow = AddModel("Cow", {1.0f, 0.0f, 0.0f}, &pasture.transform());
    Material& brown = host.app().assets().Create<Material>("Brown");
    brown.color = {0.5f, 0.25f, 1.0f, 1.0f};
    cow.SetSharedMaterial(&brown);
    cow.color = {0.5f, 1.0f, 1.0f, 0.5f};
    MeshRenderer& hidden = AddModel("Rock", {});
    hidden.SetEnabled(false);

    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    // Three models were added but only two are counted, since the disabled rock is left out.
    ASSERT_EQ(snapshot.objects.size(), scenery + 2u);
    EXPECT_EQ(Find(hidden.renderId()), nullptr);
    const SnapshotObject* c = Find(cow.renderId());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->model, "Cow");
    // One unit along the parent's x, turned 90° (x becomes -z) and doubled: two units toward -z.
    EXPECT_NEAR(c->position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(c->position.z, -2.0f, 1e-4f);
    // The cow's own scale is 1; the 2 comes from its parent.
    EXPECT_NEAR(c->scale.y, 2.0f, 1e-5f);
    // A turn of 90° about y has a quaternion y of sin 45°, the square root of 0.5. The absolute
    // value is taken because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(c->rotation.y), std::sqrt(0.5f), 1e-5f);
    // Tint times material, channel by channel: 0.5 × 0.5 = 0.25, 1 × 0.25 = 0.25, 1 × 1 = 1, and
    // alpha 0.5 × 1 = 0.5.
    EXPECT_EQ(c->color, (Color{0.25f, 0.25f, 1.0f, 0.5f}));
    // With neither a tint nor a material set, the product is plain white.
    EXPECT_EQ(Find(pasture.renderId())->color, Color::white());
}

// Both builds go into the same snapshot, so the second must shorten the list as well as refill it.
TEST_F(SnapshotBuilderTest, RebuildsInPlaceAndDropsWhatWasDestroyed)
{
    MeshRenderer& a = AddModel("Cow", {});
    MeshRenderer& b = AddModel("Zebra", {});
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    ASSERT_EQ(snapshot.objects.size(), scenery + 2u);
    // The id ties an entry to its renderer from one build to the next, whatever place it has in
    // the list.
    const std::uint32_t kept = a.renderId();

    scene().Destroy(b.gameObject());
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    ASSERT_EQ(snapshot.objects.size(), scenery + 1u);
    EXPECT_NE(Find(kept), nullptr);
    EXPECT_EQ(snapshot.frame, host.app().time().frameCount());
    EXPECT_EQ(snapshot.screenWidth, 1080);
    EXPECT_EQ(snapshot.screenHeight, 1920);
}

TEST_F(SnapshotBuilderTest, ARebuildAfterTheListsShrankAndGrewMatchesAFreshBuild)
{
    // Entries cut off when renderers go are reused when others come: every field must be the
    // new renderer's, as in a snapshot built into an empty one.
    Material& long_named = host.app().assets().Create<Material>("A material name longer than a short string");
    // The first models all share this mesh and the long-named material. The models that replace
    // them have neither, so a mesh id or name left behind in a reused entry would differ from the
    // fresh build.
    auto cone = std::make_shared<Mesh>();
    cone->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
    cone->SetTriangles({0, 1, 2, 2, 1, 3});
    std::vector<MeshRenderer*> first;
    // Names this long don't fit a string's built-in buffer, so the entries own heap storage when
    // they are cut off. Three renderers go and two come, so the list grows back to less than its
    // former length.
    for (const char* model : {"A model name longer than a short string", "Cow", "Zebra"}) {
        MeshRenderer& r = AddModel(model, {1.0f, 0.0f, 0.0f});
        r.SetSharedMaterial(&long_named);
        r.gameObject().AddComponent<MeshFilter>().SetMesh(cone);
        first.push_back(&r);
    }
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    for (MeshRenderer* r : first) scene().Destroy(r->gameObject());
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    // The list must really have shrunk here, or the next build would reuse no cut-off entries.
    ASSERT_EQ(snapshot.objects.size(), scenery);
    AddModel("Ostrich", {0.0f, 0.0f, 3.0f});  // no material, no mesh
    AddModel("Elephant", {0.0f, 0.0f, 4.0f});
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    // Built from the same host with no frame in between, so any difference from the reused
    // snapshot can only come from what the earlier builds left in it.
    RenderSnapshot fresh;
    BuildRenderSnapshot(host, fresh);
    ASSERT_EQ(snapshot.objects.size(), fresh.objects.size());
    for (std::size_t i = 0; i < fresh.objects.size(); ++i) {
        const SnapshotObject& reused = snapshot.objects[i];
        const SnapshotObject& made = fresh.objects[i];
        EXPECT_EQ(reused.id, made.id);
        EXPECT_EQ(reused.model, made.model);
        EXPECT_EQ(reused.material, made.material);
        EXPECT_EQ(reused.mesh, made.mesh);
        EXPECT_EQ(reused.position, made.position);
        // Only the number of parameters is compared here; their names and values are checked in
        // the animator tests.
        EXPECT_EQ(reused.parameters.size(), made.parameters.size());
    }
    ASSERT_EQ(snapshot.meshes.size(), fresh.meshes.size());
    for (std::size_t i = 0; i < fresh.meshes.size(); ++i) {
        EXPECT_EQ(snapshot.meshes[i].id, fresh.meshes[i].id);
        EXPECT_EQ(snapshot.meshes[i].version, fresh.meshes[i].version);
        EXPECT_EQ(snapshot.meshes[i].triangles, fresh.meshes[i].triangles);
    }
}

// Objects refer to a built mesh by id and the shape itself is listed apart, so two renderers that
// share a mesh must yield one entry. The test then reshapes the mesh and finally removes its
// renderers.
TEST_F(SnapshotBuilderTest, BuiltMeshesAreListedOnceWithTheirShapeAndVersion)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    MeshRenderer& a = AddModel("", {});
    MeshRenderer& b = AddModel("", {2.0f, 0.0f, 0.0f});
    // Both filters share ownership with the local pointer, so the mesh outlives the objects
    // destroyed at the end of the test.
    a.gameObject().AddComponent<MeshFilter>().SetMesh(mesh);
    b.gameObject().AddComponent<MeshFilter>().SetMesh(mesh);
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    EXPECT_EQ(Find(a.renderId())->mesh, mesh->id());
    EXPECT_EQ(Find(b.renderId())->mesh, mesh->id());
    // The exact count also relies on the ranch listing no built meshes of its own.
    ASSERT_EQ(snapshot.meshes.size(), 1u);
    EXPECT_EQ(snapshot.meshes[0].id, mesh->id());
    EXPECT_EQ(snapshot.meshes[0].vertices.size(), 3u);
    EXPECT_EQ(snapshot.meshes[0].triangles, (std::vector<int>{0, 1, 2}));

    // A reshaped mesh is copied again under its new version; a model-only object has none.
    mesh->SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {2, 0, 2}});
    mesh->SetTriangles({0, 1, 2, 2, 1, 3});
    AddModel("Cow", {});
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    ASSERT_EQ(snapshot.meshes.size(), 1u);
    // The version is what tells a reader of the snapshot that the same id now has another shape:
    // the id is unchanged while the vertices went from 3 to 4.
    EXPECT_EQ(snapshot.meshes[0].version, mesh->version());
    EXPECT_EQ(snapshot.meshes[0].vertices.size(), 4u);
    EXPECT_EQ(snapshot.meshes[0].triangles.size(), 6u);
    // The cow was added last and its entry is expected last; a mesh id of 0 means that the object
    // has no built mesh.
    EXPECT_EQ(snapshot.objects.back().mesh, 0u);

    scene().Destroy(a.gameObject());
    scene().Destroy(b.gameObject());
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    // The local pointer still holds the mesh, so the list follows the renderers that show a mesh
    // and not the meshes that exist.
    EXPECT_TRUE(snapshot.meshes.empty());
}

// Labels are given with y measured down from the top of the screen, while snapshot elements have
// the y of their bottom edge measured up from the bottom. The expected y is therefore the screen
// height less the label's y and its height.
TEST_F(SnapshotBuilderTest, LabelsBecomeTextElementsMeasuredFromTheBottomLeft)
{
    Frame([this] {
        scene().GetService<DebugLabels>().Add({{10.0f, 20.0f}, {200.0f, 40.0f}, "12 ms", 24, Color(1.0f, 0.0f, 0.0f)});
        scene().GetService<DebugLabels>().Add({{0.0f, 1880.0f}, {100.0f, 40.0f}, "bottom", 0, Color::white()});
    });
    // Labels come last, over the canvases' elements.
    ASSERT_GE(snapshot.ui.size(), 2u);
    // With the two labels at the end, this is both the index of the first label and the number of
    // canvas elements before it.
    const std::size_t canvas = snapshot.ui.size() - 2;
    const SnapshotUiElement& top = snapshot.ui[canvas];
    EXPECT_EQ(top.kind, SnapshotUiKind::Text);
    EXPECT_EQ(top.text, "12 ms");
    EXPECT_EQ(top.fontSize, 24);
    EXPECT_EQ(top.x, 10.0f);
    // 1920 - 20 - 40 = 1860, the bottom edge of the label.
    EXPECT_EQ(top.y, 1920.0f - 20.0f - 40.0f);
    EXPECT_EQ(top.width, 200.0f);
    EXPECT_EQ(top.height, 40.0f);
    // The second label ends exactly at the screen's lower edge: 1920 - 1880 - 40 = 0.
    EXPECT_EQ(snapshot.ui[canvas + 1].y, 0.0f);
    EXPECT_NE(snapshot.ui[canvas].id, snapshot.ui[canvas + 1].id);

    // Labels last one frame: the next build has none.
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    // Comparing with the earlier count needs the HUD to show the same number of elements in both
    // frames.
    EXPECT_EQ(snapshot.ui.size(), canvas);
    for (const SnapshotUiElement& e : snapshot.ui) EXPECT_NE(e.text, "12 ms");
}

// Starts and stops are records of one frame, tied together by the voice number. The test follows
// one voice from its start record to its stop record.
TEST_F(SnapshotBuilderTest, CarriesTheFramesSoundStartsAndStops)
{
    AudioClip& lasso = host.app().assets().Create<AudioClip>("Lasso", 0.25f);
    GameObject& hunter = scene().CreateObject("hunter");
    AudioSource& source = hunter.AddComponent<AudioSource>();
    // Keeps the source from starting anything by itself, so that PlayOneShot is the only cause of
    // a voice.
    source.playOnAwake = false;

    // The ranch's own music may start alongside: look for the lasso's voice.
    auto lassoVoices = [](const auto& records) {
        std::vector<std::uint32_t> voices;
        for (const auto& r : records)
            if (r.clip == "Lasso") voices.push_back(r.voice);
        return voices;
    };
    // The call is made during Update, so the start belongs to the frame being snapshotted.
    Frame([&] { source.PlayOneShot(&lasso); });
    const auto started = lassoVoices(snapshot.soundsStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(lassoVoices(snapshot.soundsStopped).empty());

    // A 0.25 s clip ends by the next 0.25 s frame.
    host.Frame(0.25);
    BuildRenderSnapshot(host, snapshot);
    EXPECT_TRUE(lassoVoices(snapshot.soundsStarted).empty());
    // The stop carries the same voice number as the start, which lets a client end the right sound
    // when several play the same clip.
    EXPECT_EQ(lassoVoices(snapshot.soundsStopped), started);

    // The scene's mute travels with the records (the client silences voices already playing).
    EXPECT_FALSE(snapshot.muted);
    scene().GetService<AudioSystem>().SetMuted(true);
    // No frame is run in between: the mute is read when the snapshot is built and is not a record
    // of the frame.
    BuildRenderSnapshot(host, snapshot);
    EXPECT_TRUE(snapshot.muted);
}

TEST_F(SnapshotBuilderTest, FollowsTheMainCamera)
{
    Camera* main = Camera::FindMain(scene());
    ASSERT_NE(main, nullptr) << "the ranch has a camera tagged MainCamera";
    main->fieldOfView = 33.0f;
    main->nearClipPlane = 0.5f;
    main->farClipPlane = 250.0f;
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    // A reference into the snapshot, used only until the next build; the checks after it go
    // through snapshot.camera again.
    const SnapshotCamera& camera = snapshot.camera;
    // Read after the frame, when the camera stands where the snapshot found it. The values are
    // compared exactly because they are expected to be copied over without any arithmetic.
    const Vector3 position = main->transform().position();
    const Quaternion rotation = main->transform().rotation();
    EXPECT_EQ(camera.position.x, position.x);
    EXPECT_EQ(camera.position.y, position.y);
    EXPECT_EQ(camera.position.z, position.z);
    EXPECT_EQ(camera.rotation.x, rotation.x);
    EXPECT_EQ(camera.rotation.w, rotation.w);
    EXPECT_EQ(camera.verticalFov, 33.0f);
    EXPECT_FALSE(camera.orthographic);
    EXPECT_EQ(camera.nearClip, 0.5f);
    EXPECT_EQ(camera.farClip, 250.0f);

    main->orthographic = true;
    main->orthographicSize = 7.0f;
    // Rebuilding without a frame is enough, since the camera's settings are read at build time.
    BuildRenderSnapshot(host, snapshot);
    EXPECT_TRUE(snapshot.camera.orthographic);
    EXPECT_EQ(snapshot.camera.orthographicSize, 7.0f);

    // Without a main camera the default view stands in.
    main->SetEnabled(false);
    BuildRenderSnapshot(host, snapshot);
    // The snapshot last held a field of view of 33, so matching a default-made camera shows that
    // the old view was reset and not just left in place.
    EXPECT_EQ(snapshot.camera.verticalFov, SnapshotCamera{}.verticalFov);
    EXPECT_EQ(snapshot.camera.position.y, SnapshotCamera{}.position.y);
}

TEST_F(SnapshotBuilderTest, ObjectsCarryTheNearestAnimatorsParametersAndItsClipStarts)
{
    using C = AnimatorController;
    // The controller gives RunSpeed and Lap starting values that the test never sets on the
    // animator, so finding 1.5 and 3 shows that defaults reach the snapshot too.
    C& controller = host.app().assets().Create<C>("Rider");
    controller.parameters = {{.name = "IsRunning", .type = C::ParameterType::Bool},
                             {.name = "RunSpeed", .type = C::ParameterType::Float, .floatValue = 1.5f},
                             {.name = "Lap", .type = C::ParameterType::Int, .intValue = 3}};
    // Idle comes first and nothing asks for it, so its start record shows that the layer began in
    // its default state.
    controller.layers = {{.name = "Base",
                          .states = {{.name = "Idle", .clip = {.name = "Idle", .length = 1.0f, .loop = true}},
                                     {.name = "Jump", .clip = {.name = "Jump", .length = 0.5f, .loop = false}}}}};

    GameObject& rider = scene().CreateObject("rider");
    Animator& animator = rider.AddComponent<Animator>();
    animator.SetController(&controller);
    animator.SetBool("IsRunning", true);
    MeshRenderer& horse = AddModel("HorseRider", {}, &rider.transform());  // a child: the animator is its parent's
    MeshRenderer& own = AddModel("Hunter", {});
    // This animator has no controller, yet the parameter set on it is expected in the snapshot.
    own.gameObject().AddComponent<Animator>().SetFloat("RunSpeed", 4.0f);  // a nearer animator wins
    AddModel("Cow", {}, &own.transform());
    // Neither this object nor a parent has an animator, so its parameter list must stay empty.
    MeshRenderer& rock = AddModel("Rock", {});
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    // Looks a parameter up by name. The result of -1 stands for a missing one and is none of the
    // values used here; the object passed in must not be null.
    auto value = [](const SnapshotObject* o, const char* name) {
        for (const SnapshotParameter& p : o->parameters)
            if (p.name == name) return p.value;
        return -1.0f;
    };
    const SnapshotObject* h = Find(horse.renderId());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->parameters.size(), 3u);
    // All parameter types travel as floats: a bool as 1 or 0, and the int 3 as 3.0.
    EXPECT_EQ(value(h, "IsRunning"), 1.0f);
    EXPECT_EQ(value(h, "RunSpeed"), 1.5f);
    EXPECT_EQ(value(h, "Lap"), 3.0f);
    EXPECT_EQ(value(Find(own.renderId()), "RunSpeed"), 4.0f);
    EXPECT_TRUE(Find(rock.renderId())->parameters.empty());

    // The default state started with the first pass; a Play starts the next.
    auto started = [this, &horse](const char* clip) -> const SnapshotClip* {
        // A clip start names the renderer, not the animator, so the client knows which drawn model
        // to play it on. The horse has no animator of its own and gets its parent's clips. The
        // pointer returned is good until the next build.
        for (const SnapshotClip& c : snapshot.clipsStarted)
            if (c.clip == clip && c.object == horse.renderId()) return &c;
        return nullptr;
    };
    const SnapshotClip* idle = started("Idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->loop);
    // Play is called during Update, and its start is expected in the snapshot of that same frame.
    Frame([&] { animator.Play("Jump"); });
    const SnapshotClip* jump = started("Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->loop);
    // Starts are listed for one frame only, so Idle's has gone although the same animator is still
    // in use.
    EXPECT_EQ(started("Idle"), nullptr);

    animator.SetBool("IsRunning", false);
    // Parameters are read at build time, so the change shows without another frame.
    BuildRenderSnapshot(host, snapshot);
    EXPECT_EQ(value(Find(horse.renderId()), "IsRunning"), 0.0f);
}

// A herd of animators with renderers two levels below each, through an object without one: every
// renderer takes its nearest enabled animator's parameters, a disabled one is passed over for the
// herd's, and a renderer right under the herd takes the herd's.
TEST_F(SnapshotBuilderTest, DeepRenderersTakeTheirNearestEnabledAnimatorAmongMany)
{
    // Each animal's RunSpeed is its own index, 0 to 39, and the herd's is 100. A renderer that
    // took a neighbour's or the herd's value by mistake would therefore show which one it got.
    constexpr int kAnimals = 40;
    constexpr int kDisabled = 7;
    GameObject& herd = scene().CreateObject("herd");
    herd.AddComponent<Animator>().SetFloat("RunSpeed", 100.0f);
    std::vector<std::pair<const MeshRenderer*, float>> expected;
    for (int i = 0; i < kAnimals; ++i) {
        GameObject& animal = scene().CreateObject("animal", &herd.transform());
        Animator& animator = animal.AddComponent<Animator>();
        animator.SetFloat("RunSpeed", static_cast<float>(i));
        // The cow under animal 7 must look past its disabled animator to the herd, so it expects
        // 100 and not 7.
        if (i == kDisabled) animator.SetEnabled(false);
        // The body has no animator, so the search has to go on past the renderer's direct parent.
        GameObject& body = scene().CreateObject("body", &animal.transform());
        expected.emplace_back(&AddModel("Cow", {}, &body.transform()), i == kDisabled ? 100.0f : static_cast<float>(i));
    }
    expected.emplace_back(&AddModel("Rock", {}, &herd.transform()), 100.0f);
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SnapshotObject* o = Find(expected[i].first->renderId());
        ASSERT_NE(o, nullptr) << "renderer " << i;
        // One entry and not two: the nearest animator's parameters stand alone, without the herd's
        // RunSpeed listed beside them.
        ASSERT_EQ(o->parameters.size(), 1u) << "renderer " << i;
        EXPECT_EQ(o->parameters[0].name, "RunSpeed");
        EXPECT_EQ(o->parameters[0].value, expected[i].second) << "renderer " << i;
    }
}

// The UI system's own list of visible elements serves as the reference. Each snapshot element is
// compared with the view at the same index, so both the order and the fields are checked.
TEST_F(SnapshotBuilderTest, CanvasElementsComeInDrawOrderBeforeTheLabels)
{
    Frame([this] { scene().GetService<DebugLabels>().Add({{0.0f, 0.0f}, {100.0f, 40.0f}, "label", 0, Color::white()}); });
    std::vector<UiElementView> views;
    // Collected after the frame with nothing run in between, so it describes the same HUD the
    // snapshot was built from.
    scene().GetService<UiSystem>().CollectVisible(views);
    ASSERT_FALSE(views.empty()) << "the ranch shows its HUD";
    ASSERT_EQ(snapshot.ui.size(), views.size() + 1);
    for (std::size_t i = 0; i < views.size(); ++i) {
        const UiElementView& view = views[i];
        const SnapshotUiElement& element = snapshot.ui[i];
        SCOPED_TRACE(std::string(view.sprite) + std::string(view.text));
        EXPECT_EQ(element.id, view.graphic->uiId());
        EXPECT_EQ(element.x, view.screenRect.x);
        EXPECT_EQ(element.y, view.screenRect.y);
        EXPECT_EQ(element.width, view.screenRect.width);
        EXPECT_EQ(element.height, view.screenRect.height);
        EXPECT_EQ(element.sprite, view.sprite);
        EXPECT_EQ(element.text, view.text);
        EXPECT_EQ(element.color, view.color);
        // An element without a button never counts as interactable, whatever its view says.
        EXPECT_EQ(element.interactable, view.hasButton && view.interactable);
        // The order of these choices matters. Text wins over everything, a filled image is a Fill
        // even if it has a button, and a button without a sprite is a Button and not a Panel.
        const SnapshotUiKind kind = view.kind == UiElementView::Kind::Text  ? SnapshotUiKind::Text
                                    : view.imageType == Image::Type::Filled ? SnapshotUiKind::Fill
                                    : view.hasButton                        ? SnapshotUiKind::Button
                                    : view.sprite.empty()                   ? SnapshotUiKind::Panel
                                                                            : SnapshotUiKind::Image;
        EXPECT_EQ(element.kind, kind);
        if (kind == SnapshotUiKind::Text) {
            // The snapshot's font size is in whole screen pixels: a size of 25 at 1.5 pixels per
            // unit gives 37.5, which lround turns into 38.
            EXPECT_EQ(element.fontSize, static_cast<int>(std::lround(view.fontSize * view.pixelsPerUnit)));
            // The alignment is one number from 0 to 8, counted row by row from the upper left. A 5
            // gives row 1 and column 2, which is MiddleRight.
            const int row = element.align / 3;
            const int column = element.align % 3;
            const std::string name = std::to_string(row) + std::to_string(column);
            using A = Text::Alignment;
            const A alignments[3][3] = {{A::UpperLeft, A::UpperCenter, A::UpperRight},
                                        {A::MiddleLeft, A::MiddleCenter, A::MiddleRight},
                                        {A::LowerLeft, A::LowerCenter, A::LowerRight}};
            EXPECT_EQ(alignments[row][column], view.alignment) << name;
        }
    }
    auto bySprite = [this](const char* sprite) -> const SnapshotUiElement* {
        for (const SnapshotUiElement& e : snapshot.ui)
            if (e.sprite == sprite) return &e;
        return nullptr;
    };
    const SnapshotUiElement* settings = bySprite("Setting_Icon");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->kind, SnapshotUiKind::Button);
    EXPECT_TRUE(settings->interactable);
    EXPECT_EQ(bySprite("Setting_Panel"), nullptr) << "the settings panel starts closed";
    EXPECT_EQ(snapshot.ui.back().text, "label");
    EXPECT_EQ(snapshot.ui.back().align, 0);
    // Label ids are counted from kLabelIds; the only label of this frame gets the first one after
    // it.
    EXPECT_EQ(snapshot.ui.back().id, kLabelIds + 1);
}

// An id taken from an element's place in the list would shift when something is drawn before it.
// The test adds such an element and expects the settings icon to keep its id.
TEST_F(SnapshotBuilderTest, AnElementKeepsItsIdWhenAnotherIsDrawnBeforeIt)
{
    auto idOf = [this](const char* sprite) -> std::uint32_t {
        for (const SnapshotUiElement& e : snapshot.ui)
            if (e.sprite == sprite) return e.id;
        // Returns 0 for a sprite that isn't shown, which the checks below treat as no id at all.
        return 0;
    };
    const std::uint32_t settings = idOf("Setting_Icon");
    ASSERT_NE(settings, 0u);
    GameObject& splash = scene().CreateObject("splash", &scene().FindObjectOfType<Canvas>()->transform());
    splash.AddComponent<RectTransform>().SetSizeDelta({50.0f, 50.0f});
    splash.AddComponent<Image>().sprite = "Icon_Cow";
    // Drawing order follows the order of siblings, so as first sibling the new image comes ahead
    // of the canvas's other children.
    splash.transform().SetAsFirstSibling();
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    EXPECT_EQ(idOf("Setting_Icon"), settings);
    EXPECT_NE(idOf("Icon_Cow"), 0u);
    EXPECT_NE(idOf("Icon_Cow"), settings);
}

TEST_F(SnapshotBuilderTest, LinesSpritesAndEffectsAreInWorldSpace)
{
    GameObject& guide = scene().CreateObject("guide");
    guide.transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    LineRenderer& world = guide.AddComponent<LineRenderer>();
    // The guide stands at x = 5, but a line draws in world space unless told otherwise, so its
    // points must not be moved by that.
    world.SetPositions({{0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 3.0f}});
    world.startWidth = 0.5f;
    world.endWidth = 0.25f;
    world.color = {1.0f, 0.5f, 0.0f, 1.0f};
    GameObject& rope = scene().CreateObject("rope", &guide.transform());
    LineRenderer& local = rope.AddComponent<LineRenderer>();
    local.useWorldSpace = false;
    // The rope has no offset of its own and hangs under the guide at x = 5, so this point at x = 1
    // must come out at x = 6.
    local.SetPositions({{1.0f, 0.0f, 0.0f}});

    GameObject& marker = scene().CreateObject("marker");
    marker.transform().SetLocalPosition({1.0f, 0.1f, 2.0f});
    marker.transform().SetLocalScale({2.0f, 3.0f, 1.0f});
    marker.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    SpriteRenderer& area = marker.AddComponent<SpriteRenderer>();
    area.sprite = "TutorialArea";
    // The snapshot gives the drawn size, which is this size times the object's scale: 1.5 × 2 = 3
    // wide and 0.5 × 3 = 1.5 high.
    area.size = {1.5f, 0.5f};
    area.flipX = true;

    GameObject& dust = scene().CreateObject("dust");
    dust.transform().SetLocalPosition({-3.0f, 0.0f, 4.0f});
    ParticleSystem& effect = dust.AddComponent<ParticleSystem>();
    effect.looping = true;
    // The rate is high so that a single short frame already emits particles, which the check for a
    // count above zero needs.
    effect.rateOverTime = 600.0f;
    GameObject& spent = scene().CreateObject("spent");
    ParticleSystem& stopped = spent.AddComponent<ParticleSystem>();
    // A stopped effect on an active object is still listed, with playing false; it leaves the list
    // only when hidden.
    stopped.Stop();

    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    auto line = [this](std::uint32_t id) -> const SnapshotLine* {
        for (const SnapshotLine& l : snapshot.lines)
            if (l.id == id) return &l;
        return nullptr;
    };
    const SnapshotLine* w = line(world.renderId());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->points.size(), 2u);
    EXPECT_EQ(w->points[1].x, 2.0f) << "world points stay as they are";
    EXPECT_EQ(w->points[1].z, 3.0f);
    EXPECT_EQ(w->startWidth, 0.5f);
    EXPECT_EQ(w->endWidth, 0.25f);
    EXPECT_EQ(w->color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    const SnapshotLine* l = line(local.renderId());
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->points.size(), 1u);
    EXPECT_NEAR(l->points[0].x, 6.0f, 1e-5f) << "local points move with the object";

    const SnapshotSprite* s = nullptr;
    for (const SnapshotSprite& candidate : snapshot.sprites)
        if (candidate.id == area.renderId()) s = &candidate;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite, "TutorialArea");
    EXPECT_NEAR(s->position.z, 2.0f, 1e-5f);
    EXPECT_NEAR(s->width, 3.0f, 1e-5f);
    EXPECT_NEAR(s->height, 1.5f, 1e-5f);
    // The marker is turned 90° about x, so the quaternion's x is the square root of 0.5, up to
    // sign.
    EXPECT_NEAR(std::abs(s->rotation.x), std::sqrt(0.5f), 1e-5f);
    EXPECT_TRUE(s->flipX);
    EXPECT_FALSE(s->flipY);

    const SnapshotEffect* playing = nullptr;
    const SnapshotEffect* idle = nullptr;
    for (const SnapshotEffect& e : snapshot.effects) {
        if (e.id == effect.renderId()) playing = &e;
        if (e.id == stopped.renderId()) idle = &e;
    }
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(playing->playing);
    EXPECT_GT(playing->particles, 0);
    EXPECT_EQ(playing->position.x, -3.0f);
    EXPECT_FALSE(idle->playing);

    // Hidden ones leave the lists.
    const std::size_t lines = snapshot.lines.size();
    const std::size_t effects = snapshot.effects.size();
    // Two ways of hiding are tried: the line's component is disabled, while the effect's whole
    // object is made inactive.
    world.SetEnabled(false);
    spent.SetActive(false);
    // No frame is needed, since what is hidden is found out at build time.
    BuildRenderSnapshot(host, snapshot);
    EXPECT_EQ(snapshot.lines.size(), lines - 1);
    EXPECT_EQ(snapshot.effects.size(), effects - 1);
    EXPECT_EQ(line(world.renderId()), nullptr);
}

TEST_F(SnapshotBuilderTest, CarriesTheFramesVibrationsOnly)
{
    Frame([this] {
        scene().GetService<Haptics>().Vibrate(40);
        scene().GetService<Haptics>().Vibrate(0);  // nothing
        scene().GetService<Haptics>().Vibrate(15);
    });
    // The order of the calls is kept, and the request for 0 ms leaves no entry.
    EXPECT_EQ(snapshot.vibrations, (std::vector<int>{40, 15}));
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    EXPECT_TRUE(snapshot.vibrations.empty());
}

}  // namespace

// A camera with a target texture becomes a view, while the screen keeps to the main camera. The
// test adds one camera with a target and one without, and expects just one more view.
TEST_F(SnapshotBuilderTest, CamerasDrawingIntoAPictureAreListedAsViewsAndTheMainCameraStaysTheView)
{
    Camera* main = Camera::FindMain(scene());
    ASSERT_NE(main, nullptr);
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    const std::size_t ranchViews = snapshot.views.size();  // the ranch's own (the level-up stage's camera)
    for (const SnapshotView& view : snapshot.views) EXPECT_FALSE(view.target.empty());

    GameObject& stage = scene().CreateObject("model stage");
    // So far below the ranch that its position cannot be mistaken for the main camera's.
    stage.transform().SetLocalPosition({0.0f, -300.0f, 3.0f});
    Camera& model = stage.AddComponent<Camera>();
    model.orthographic = true;
    model.orthographicSize = 1.5f;
    model.targetTexture = "TestModelView";
    // It has no target, so it makes no view, and it isn't tagged as the main camera, so it must
    // not take over the screen either.
    scene().CreateObject("second screen camera").AddComponent<Camera>();
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);

    ASSERT_EQ(snapshot.views.size(), ranchViews + 1) << "only a camera with a target is a view";
    const SnapshotView& view = snapshot.views.back();  // the last enabled
    EXPECT_EQ(view.target, "TestModelView");
    EXPECT_TRUE(view.camera.orthographic);
    EXPECT_EQ(view.camera.orthographicSize, 1.5f);
    EXPECT_EQ(view.camera.position.y, -300.0f);
    EXPECT_EQ(snapshot.camera.position.y, main->transform().position().y) << "the screen still follows the main camera";

    model.SetEnabled(false);
    // Disabling the camera takes its view out at the next build, without a frame in between.
    BuildRenderSnapshot(host, snapshot);
    EXPECT_EQ(snapshot.views.size(), ranchViews);
}

// The texture placement is read from the material at each build, so a scrolling material shows its
// new offset without any change to the renderer.
TEST_F(SnapshotBuilderTest, ObjectsCarryTheirMaterialsNameAndTextureOffsetAsItScrolls)
{
    MeshRenderer& water = AddModel("Waterfall", {});
    Material& sheet = host.app().assets().Create<Material>("WaterfallWater");
    water.SetSharedMaterial(&sheet);
    MeshRenderer& plain = AddModel("Rock", {});
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    EXPECT_EQ(Find(water.renderId())->material, "WaterfallWater");
    EXPECT_EQ(Find(water.renderId())->textureOffset.y, 0.0f);
    // Without a material the name is empty and the texture scale is 1, so the picture is drawn at
    // its plain size.
    EXPECT_EQ(Find(plain.renderId())->material, "");
    EXPECT_EQ(Find(plain.renderId())->textureScale.x, 1.0f);

    sheet.SetTextureOffset(Material::kMainTexture, {0.0f, 0.625f});
    sheet.SetTextureScale(Material::kMainTexture, {1.0f, 2.0f});
    BuildRenderSnapshot(host, snapshot);
    EXPECT_EQ(Find(water.renderId())->textureOffset.y, 0.625f);
    EXPECT_EQ(Find(water.renderId())->textureScale.y, 2.0f);

    // A renderer that made its own copy scrolls alone; the snapshot follows the copy.
    water.material().SetTextureOffset(Material::kMainTexture, {0.25f, 0.0f});
    BuildRenderSnapshot(host, snapshot);
    EXPECT_EQ(Find(water.renderId())->textureOffset.x, 0.25f);
    // The shared sheet still has a y offset of 0.625; the 0 here shows that the snapshot reads the
    // renderer's own copy, on which both parts of the offset were set.
    EXPECT_EQ(Find(water.renderId())->textureOffset.y, 0.0f);
}
