// The waterfall's water: one cycle tweens the sheet's texture offset from 0 to 1 over the
// handler's time, then the next cycle starts again from 0, for ever.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "progression/ambient/WaterFallHandler.h"

namespace {

struct WaterfallScene {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::Material* shared = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    WaterFallHandler* handler = nullptr;

    explicit WaterfallScene(float animationTime)
    {
        shared = &app.assets().Create<engine::Material>("WaterfallWater");
        app.AddScene({"t", [this, animationTime](engine::Scene& s) {
                          engine::GameObject& object = s.CreateObject("Waterfall");
                          renderer = &object.AddComponent<engine::MeshRenderer>();
                          renderer->SetSharedMaterial(shared);
                          handler = &object.AddComponent<WaterFallHandler>();
                          handler->waterFallRenderer = renderer;
                          handler->animationTime = animationTime;
                      }});
        app.LoadScene(0);
    }
    engine::Vector2 offset() const { return renderer->sharedMaterial()->GetTextureOffset("_MainTex"); }
};

}  // namespace

TEST(WaterFallHandlerTest, OffsetRisesFromZeroToOneOverACycleThenStartsAgainFromZero)
{
    WaterfallScene t(1.0f);
    // Frames of a quarter second: the cycle starts on the first frame and advances from the next.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f,  // the first cycle reaches 1 exactly
                              0.25f, 0.5f, 0.75f, 1.0f,        // the next starts over from 0
                              0.25f};
    for (int frame = 0; frame < static_cast<int>(std::size(expected)); ++frame) {
        t.app.Frame(0.25);
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_FLOAT_EQ(t.offset().y, expected[frame]);
        EXPECT_EQ(t.offset().x, 0.0f) << "the water only scrolls vertically";
    }
    EXPECT_TRUE(t.renderer->hasOwnMaterial()) << "the renderer scrolls its own copy";
    EXPECT_EQ(t.renderer->sharedMaterial()->name(), "WaterfallWater") << "which keeps the look's name";
    EXPECT_EQ(t.shared->GetTextureOffset("_MainTex").y, 0.0f) << "the asset itself is untouched";
}

TEST(WaterFallHandlerTest, KeepsCyclingWithinZeroToOneOverUnevenFrames)
{
    WaterfallScene t(2.0f);
    float previous = 0.0f;
    int restarts = 0;
    for (int frame = 0; frame < 600; ++frame) {
        t.app.Frame(frame % 3 == 0 ? 0.05 : 0.013);
        const float y = t.offset().y;
        ASSERT_GE(y, 0.0f);
        ASSERT_LE(y, 1.0f);
        if (y < previous) ++restarts;
        previous = y;
    }
    // 600 frames of 0.025 s on average: 15 s, so about seven cycles of 2 s.
    EXPECT_GE(restarts, 6);
    EXPECT_LE(restarts, 8);
}
