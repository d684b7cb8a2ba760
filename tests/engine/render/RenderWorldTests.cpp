// The scene's list of what is drawn follows activation, enabling and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// A test sets build first and then calls Load. The scene's builder reaches build through this, so
// it uses whatever is assigned at load time. world() asks the active scene for its service, so it
// needs a loaded scene.
struct RenderWorldTest : testing::Test {
    Application app{std::make_unique<MemoryStore>()};
    std::function<void(Scene&)> build = [](Scene&) {};

    Scene& Load()
    {
        app.AddScene({"s", [this](Scene& s) { build(s); }});
        app.LoadScene(0);
        return app.activeScene();
    }
    RenderWorld& world() { return app.activeScene().GetService<RenderWorld>(); }
    // Compares addresses only and never looks inside the renderer.
    bool Listed(const MeshRenderer* r)
    {
        const auto& list = world().meshRenderers();
        return std::find(list.begin(), list.end(), r) != list.end();
    }
};

}  // namespace

TEST_F(RenderWorldTest, ListsExactlyTheRenderersEnabledOnActiveObjects)
{
    MeshRenderer* shown = nullptr;
    MeshRenderer* hidden = nullptr;
    MeshRenderer* child = nullptr;
    MeshRenderer* disabled = nullptr;
    build = [&](Scene& s) {
        shown = &s.CreateObject("shown").AddComponent<MeshRenderer>();
        GameObject& parent = s.CreateObject("hiddenParent");
        hidden = &parent.AddComponent<MeshRenderer>();
        child = &parent.CreateChild("child").AddComponent<MeshRenderer>();
        // Switched off while the scene is still being built, so neither the parent's renderer nor
        // the child's has been listed when Load returns.
        parent.SetActive(false);
        disabled = &s.CreateObject("disabled").AddComponent<MeshRenderer>();
        disabled->SetEnabled(false);
    };
    Load();
    EXPECT_EQ(world().meshRenderers(), std::vector<MeshRenderer*>{shown});

    hidden->gameObject().SetActive(true);  // the child comes back with its parent
    disabled->SetEnabled(true);
    EXPECT_TRUE(Listed(hidden) && Listed(child) && Listed(disabled));
    // The four are shown, hidden, child and disabled.
    EXPECT_EQ(world().count(), 4u);

    const std::uint32_t id = child->renderId();
    EXPECT_NE(id, 0u);
    hidden->gameObject().SetActive(false);
    EXPECT_FALSE(Listed(hidden) || Listed(child));
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(child->renderId(), id);  // same id after coming back: the client keeps its model

    app.activeScene().Destroy(shown->gameObject());
    EXPECT_TRUE(Listed(shown));  // destruction waits for the frame end
    app.Frame(1.0 / 60.0);
    EXPECT_EQ(world().meshRenderers().size(), 3u);
    // The object behind shown was destroyed at the frame end, so the pointer may be compared here
    // but no longer dereferenced.
    for (MeshRenderer* r : world().meshRenderers()) EXPECT_NE(r, shown);
}

TEST_F(RenderWorldTest, EveryKindHasItsOwnListAndIdsAreUnique)
{
    build = [](Scene& s) {
        GameObject& go = s.CreateObject("everything");
        go.AddComponent<MeshRenderer>();
        go.AddComponent<LineRenderer>();
        go.AddComponent<SpriteRenderer>();
        go.AddComponent<ParticleSystem>();
    };
    Load();
    ASSERT_EQ(world().meshRenderers().size(), 1u);
    ASSERT_EQ(world().lineRenderers().size(), 1u);
    ASSERT_EQ(world().spriteRenderers().size(), 1u);
    ASSERT_EQ(world().particleSystems().size(), 1u);
    // The set swallows duplicates, so four entries prove that the four ids differ across kinds,
    // not just within one list.
    const std::set<std::uint32_t> ids = {world().meshRenderers()[0]->renderId(), world().lineRenderers()[0]->renderId(),
                                         world().spriteRenderers()[0]->renderId(),
                                         world().particleSystems()[0]->renderId()};
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.count(0u), 0u);

    // All four components sit on this one object, so switching it off through any of them must
    // empty every list, and count() covers all kinds together.
    world().particleSystems()[0]->gameObject().SetActive(false);
    EXPECT_EQ(world().count(), 0u);
}

TEST_F(RenderWorldTest, RemovingFromTheMiddleKeepsTheOthersFindable)
{
    // Removal moves the last member into the hole; a stale slot would drop or keep the wrong one.
    std::vector<MeshRenderer*> all;
    build = [&](Scene& s) {
        for (int i = 0; i < 10; ++i) all.push_back(&s.CreateObject("r").AddComponent<MeshRenderer>());
    };
    Load();
    std::set<MeshRenderer*> expected(all.begin(), all.end());
    // The order forces moved members to be removed in turn. With the list in creation order,
    // removing 3 puts 9 into slot 3; removing 9 must then find it there, not at its old end slot,
    // and puts 8 in its place. Removing 0, 5 and 4 afterwards pulls in 7, 6 and 6 again.
    for (int i : {3, 9, 0, 5, 4}) {
        all[i]->SetEnabled(false);
        expected.erase(all[i]);
        const auto& list = world().meshRenderers();
        // Compared as sets because removal changes the order of the list.
        EXPECT_EQ(std::set<MeshRenderer*>(list.begin(), list.end()), expected) << "after removing " << i;
    }
    all[9]->SetEnabled(true);
    all[9]->SetEnabled(true);  // no double listing
    expected.insert(all[9]);
    all[1]->SetEnabled(false);
    expected.erase(all[1]);
    const auto& list = world().meshRenderers();
    // The set comparison below would hide a renderer listed twice, so the size is checked on its
    // own.
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_EQ(std::set<MeshRenderer*>(list.begin(), list.end()), expected);
}

TEST_F(RenderWorldTest, TemplatesAreNotListedButTheirCopiesAre)
{
    // The template is built before any scene is loaded, and its renderer must not turn up in the
    // scene's list later. Only the copy made by Instantiate counts, with the sprite name carried
    // over.
    Prefab& sign = app.assets().CreatePrefab("Sign", [](GameObject& root) { root.AddComponent<SpriteRenderer>().sprite = "cow"; });
    Scene& scene = Load();
    EXPECT_TRUE(world().spriteRenderers().empty());
    GameObject& copy = scene.Instantiate(sign);
    ASSERT_EQ(world().spriteRenderers().size(), 1u);
    EXPECT_EQ(world().spriteRenderers()[0], copy.GetComponent<SpriteRenderer>());
    EXPECT_EQ(world().spriteRenderers()[0]->sprite, "cow");
}
