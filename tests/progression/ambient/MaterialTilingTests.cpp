// The scrolling line: its own material's offset grows by Speed each second while the line is
// enabled, holds while it is disabled, and carries on from there when it is enabled again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "progression/ambient/MaterialTiling.h"

namespace {

struct LineScene {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::Material* shared = nullptr;
    engine::LineRenderer* line = nullptr;
    MaterialTiling* tiling = nullptr;

    LineScene()
    {
        shared = &app.assets().Create<engine::Material>("GuideLine");
        app.AddScene({"t", [this](engine::Scene& s) {
                          engine::GameObject& object = s.CreateObject("Line");
                          line = &object.AddComponent<engine::LineRenderer>();
                          // The material is set before MaterialTiling is added, since the tiling
                          // takes the line's material as soon as it is created.
                          line->SetSharedMaterial(shared);
                          tiling = &object.AddComponent<MaterialTiling>();
                          // Speed is set after the component exists, so it has to be read as
                          // frames run. It is in offset units per second: a 0.25 s frame adds 0.5
                          // to x and takes 0.25 from y.
                          tiling->Speed = {2.0f, -1.0f};
                      }});
        app.LoadScene(0);
    }
    // Reads the line's own copy through TargetMat; the shared asset would stay at 0.
    engine::Vector2 offset() const { return tiling->TargetMat->GetTextureOffset("_MainTex"); }
};

void ExpectOffset(const engine::Vector2& actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

}  // namespace

TEST(MaterialTilingTest, TakesTheLinesOwnMaterialWhenCreated)
{
    LineScene t;
    EXPECT_EQ(t.tiling->Line, t.line);
    ASSERT_NE(t.tiling->TargetMat, nullptr);
    EXPECT_NE(t.tiling->TargetMat, t.shared) << "a copy for this line alone";
    EXPECT_EQ(t.line->sharedMaterial(), t.tiling->TargetMat) << "the line draws with that copy";
    EXPECT_EQ(t.tiling->TargetMat->name(), "GuideLine");
    // Half a second moves the copy to (1, -0.5), so a zero offset on the shared material shows
    // that the scroll did not leak into the asset.
    t.app.Frame(0.5);
    ExpectOffset(t.shared->GetTextureOffset("_MainTex"), 0.0f, 0.0f);
}

TEST(MaterialTilingTest, ScrollFreezesWhileTheLineIsDisabledAndResumesFromTheSameOffset)
{
    LineScene t;
    t.app.Frame(0.25);
    ExpectOffset(t.offset(), 0.5f, -0.25f);
    t.app.Frame(0.25);
    ExpectOffset(t.offset(), 1.0f, -0.5f);

    t.line->SetEnabled(false);
    // One second passes here, which would add (2, -1) if the scroll ran on.
    for (int i = 0; i < 4; ++i) t.app.Frame(0.25);
    ExpectOffset(t.offset(), 1.0f, -0.5f);
    ExpectOffset(t.tiling->Current, 1.0f, -0.5f);

    t.line->SetEnabled(true);
    // 0.1 s adds (0.2, -0.1) to the held (1, -0.5). An offset worked out from total game time
    // would jump by the disabled second as well.
    t.app.Frame(0.1);
    ExpectOffset(t.offset(), 1.2f, -0.6f);

    // Hidden with its object (as the tutorial hides its guide): the scroll holds as well.
    t.line->gameObject().SetActive(false);
    // This frame must add nothing: only the 0.25 s after the object is shown again counts, so 1.2
    // + 0.5 gives 1.7 and -0.6 - 0.25 gives -0.85.
    t.app.Frame(0.25);
    t.line->gameObject().SetActive(true);
    t.app.Frame(0.25);
    ExpectOffset(t.offset(), 1.7f, -0.85f);
}
