// What the host hands the client to draw: the listed renderers at their world placement, the
// screen labels as bottom-left rects, and the frame's sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// Runs a call from inside the next Update, where game code draws labels and plays sounds.
class Caller : public Component {
public:
    std::function<void()> next;
    void Update() override
    {
        if (next) std::exchange(next, nullptr)();
    }
};

struct SnapshotBuilderTest : testing::Test {
    GameHost host{std::make_unique<MemoryStore>(), 7, 1080, 1920};
    RenderSnapshot snapshot;
    std::size_t scenery = 0;  // what the ranch itself draws before a test adds anything

    // The boot scene hands over to the ranch on the first frame.
    SnapshotBuilderTest()
    {
        host.Run(0.5);  // the ranch is loaded and its first frames (tutorial guides...) are over
        BuildRenderSnapshot(host, snapshot);
        scenery = snapshot.objects.size();
    }
    Scene& scene() { return host.app().activeScene(); }
    MeshRenderer& AddModel(const char* model, Vector3 position, Transform* parent = nullptr)
    {
        GameObject& object = scene().CreateObject(model, parent);
        object.transform().SetLocalPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.model = model;
        return renderer;
    }
    const SnapshotObject* Find(std::uint32_t id) const
    {
        for (const SnapshotObject& o : snapshot.objects)
            if (o.id == id) return &o;
        return nullptr;
    }
    void Frame(std::function<void()> duringUpdate)
    {
        scene().CreateObject("caller").AddComponent<Caller>().next = std::move(duringUpdate);
        host.Frame(0.25);
        BuildRenderSnapshot(host, snapshot);
    }
};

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

    ASSERT_EQ(snapshot.objects.size(), scenery + 2u);
    EXPECT_EQ(Find(hidden.renderId()), nullptr);
    const SnapshotObject* c = Find(cow.renderId());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->model, "Cow");
    // One unit along the parent's x, turned 90° (x becomes -z) and doubled: two units toward -z.
    EXPECT_NEAR(c->position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(c->position.z, -2.0f, 1e-4f);
    EXPECT_NEAR(c->scale.y, 2.0f, 1e-5f);
    EXPECT_NEAR(std::abs(c->rotation.y), std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(c->color, (Color{0.25f, 0.25f, 1.0f, 0.5f}));
    EXPECT_EQ(Find(pasture.renderId())->color, Color::white());
}

TEST_F(SnapshotBuilderTest, RebuildsInPlaceAndDropsWhatWasDestroyed)
{
    MeshRenderer& a = AddModel("Cow", {});
    MeshRenderer& b = AddModel("Zebra", {});
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    ASSERT_EQ(snapshot.objects.size(), scenery + 2u);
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

TEST_F(SnapshotBuilderTest, LabelsBecomeTextElementsMeasuredFromTheBottomLeft)
{
    Frame([this] {
        scene().GetService<DebugLabels>().Add({{10.0f, 20.0f}, {200.0f, 40.0f}, "12 ms", 24, Color(1.0f, 0.0f, 0.0f)});
        scene().GetService<DebugLabels>().Add({{0.0f, 1880.0f}, {100.0f, 40.0f}, "bottom", 0, Color::white()});
    });
    ASSERT_EQ(snapshot.ui.size(), 2u);
    const SnapshotUiElement& top = snapshot.ui[0];
    EXPECT_EQ(top.kind, SnapshotUiKind::Text);
    EXPECT_EQ(top.text, "12 ms");
    EXPECT_EQ(top.fontSize, 24);
    EXPECT_EQ(top.x, 10.0f);
    EXPECT_EQ(top.y, 1920.0f - 20.0f - 40.0f);
    EXPECT_EQ(top.width, 200.0f);
    EXPECT_EQ(top.height, 40.0f);
    EXPECT_EQ(snapshot.ui[1].y, 0.0f);
    EXPECT_NE(snapshot.ui[0].id, snapshot.ui[1].id);

    // Labels last one frame: the next build has none.
    host.Frame(GameHost::kFrameSeconds);
    BuildRenderSnapshot(host, snapshot);
    EXPECT_TRUE(snapshot.ui.empty());
}

TEST_F(SnapshotBuilderTest, CarriesTheFramesSoundStartsAndStops)
{
    AudioClip& lasso = host.app().assets().Create<AudioClip>("Lasso", 0.25f);
    GameObject& hunter = scene().CreateObject("hunter");
    AudioSource& source = hunter.AddComponent<AudioSource>();
    source.playOnAwake = false;

    // The ranch's own music may start alongside: look for the lasso's voice.
    auto lassoVoices = [](const auto& records) {
        std::vector<std::uint32_t> voices;
        for (const auto& r : records)
            if (r.clip == "Lasso") voices.push_back(r.voice);
        return voices;
    };
    Frame([&] { source.PlayOneShot(&lasso); });
    const auto started = lassoVoices(snapshot.soundsStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(lassoVoices(snapshot.soundsStopped).empty());

    // A 0.25 s clip ends by the next 0.25 s frame.
    host.Frame(0.25);
    BuildRenderSnapshot(host, snapshot);
    EXPECT_TRUE(lassoVoices(snapshot.soundsStarted).empty());
    EXPECT_EQ(lassoVoices(snapshot.soundsStopped), started);
}

}  // namespace
