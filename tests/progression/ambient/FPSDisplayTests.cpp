// The frame-time overlay: its text, its smoothing from a cold start, and the label's place and
// size on screens of several heights.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/DebugLabels.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "progression/ambient/FPSDisplay.h"

namespace {

struct OverlayScene {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    FPSDisplay* display = nullptr;

    explicit OverlayScene(engine::ScreenSize screen = {})
    {
        // The size is set before the scene is built, so the overlay's first frame already uses it.
        // Loading runs no frame: a test calls Frame itself before it reads the labels.
        app.SetScreenSize(screen);
        app.AddScene({"t", [this](engine::Scene& s) { display = &s.CreateObject("FPSDisplay").AddComponent<FPSDisplay>(); }});
        app.LoadScene(0);
    }
    const std::vector<engine::ScreenLabel>& labels() { return app.activeScene().GetService<engine::DebugLabels>().labels(); }
};

}  // namespace

TEST(FPSDisplayTest, TextIsMillisecondsThenFramesPerSecondInTheStreamsDefaultFormat)
{
    struct Case {
        float smoothed;
        const char* text;
    };
    const Case cases[] = {
        {1.0f / 60.0f, "16.6667  ms  60  fps"},  // six significant digits, trailing zeros dropped
        {0.02f, "20  ms  50  fps"},
        {0.25f, "250  ms  4  fps"},
        {0.1f / 60.0f, "1.66667  ms  600  fps"},  // the first frame at 60 fps
        {0.000001f, "0.001  ms  1e+06  fps"},     // large numbers switch to the exponent form
        {0.0f, "0  ms  inf  fps"},                // a first frame of no time at all
    };
    // The two numbers are the time multiplied by 1000 and its reciprocal: 0.25 s gives 250 and 4.
    // For zero the reciprocal is infinity, which prints as inf.
    for (const Case& c : cases) EXPECT_EQ(FPSDisplay::FormatLabel(c.smoothed), c.text) << c.smoothed;
}

TEST(FPSDisplayTest, SetsTheTargetFrameRateWhenCreated)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    // Starting from 30 shows that the component sets the 60. No frame is run, so it has to happen
    // while the scene loads.
    app.SetTargetFrameRate(30);
    app.AddScene({"t", [](engine::Scene& s) { s.CreateObject("FPSDisplay").AddComponent<FPSDisplay>(); }});
    app.LoadScene(0);
    EXPECT_EQ(app.targetFrameRate(), 60);
}

TEST(FPSDisplayTest, SmoothedFrameTimeStartsAtZeroSoTheFirstFramesShowAVeryLargeFrameRate)
{
    OverlayScene t;
    constexpr double kFrame = 1.0 / 60.0;
    t.app.Frame(kFrame);
    // Each frame adds a tenth of the gap to the true time: 0 + 0.1 x 1/60 is about 0.00167 s,
    // shown as 600 fps. The second frame brings the share to 0.1 + 0.1 x 0.9 = 0.19.
    EXPECT_NEAR(t.display->deltaTime, 0.1 * kFrame, 1e-7);
    ASSERT_EQ(t.labels().size(), 1u);
    EXPECT_EQ(t.labels()[0].text, FPSDisplay::FormatLabel(t.display->deltaTime));
    EXPECT_EQ(t.labels()[0].text, "1.66667  ms  600  fps");

    t.app.Frame(kFrame);
    EXPECT_NEAR(t.display->deltaTime, 0.19 * kFrame, 1e-7) << "a tenth of the way each frame";

    float previous = t.display->deltaTime;
    // With the two frames above this makes 60. The gap left is 0.9^60, about 0.0018 of the frame
    // time, so the rate is near 60.11, between the two bounds below.
    for (int i = 0; i < 58; ++i) {
        t.app.Frame(kFrame);
        EXPECT_GT(t.display->deltaTime, previous);
        previous = t.display->deltaTime;
    }
    EXPECT_GT(1.0f / t.display->deltaTime, 60.0f) << "approaches the true rate from above";
    EXPECT_LT(1.0f / t.display->deltaTime, 60.2f) << "after a second at 60 fps";

    // A slow frame moves the average a tenth of the way toward it, not all the way.
    t.app.Frame(0.1);
    // The average goes from about 0.0166 s to about 0.0250 s, so a single 0.1 s frame lowers the
    // display to about 40 fps and not to 10.
    EXPECT_NEAR(t.display->deltaTime, previous + (0.1f - previous) * 0.1f, 1e-6);
    ASSERT_EQ(t.labels().size(), 1u) << "one label per frame";
}

TEST(FPSDisplayTest, LabelIsAFiftiethOfTheScreenHighAcrossTheTopInOpaqueDarkBlue)
{
    struct Case {
        engine::ScreenSize screen;
        int height;  // pixels, also the font size
    };
    const Case cases[] = {
        {{1920, 1080}, 21},  // integer division: 21.6 becomes 21
        {{1080, 1920}, 38},
        {{1170, 2532}, 50},
        {{390, 844}, 16},
        {{300, 49}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        OverlayScene t(c.screen);
        t.app.Frame(1.0 / 60.0);
        ASSERT_EQ(t.labels().size(), 1u);
        const engine::ScreenLabel& label = t.labels()[0];
        EXPECT_EQ(label.position.x, 0.0f);
        EXPECT_EQ(label.position.y, 0.0f) << "the top-left corner";
        EXPECT_EQ(label.size.x, static_cast<float>(c.screen.width));
        // The height is the screen height divided by 50 and rounded down: 2532 gives 50 and 844
        // gives 16. On a screen under 50 pixels high it is 0, and the label is still issued, with
        // font size 0.
        EXPECT_EQ(label.size.y, static_cast<float>(c.height));
        EXPECT_EQ(label.fontSize, c.height);
        EXPECT_EQ(label.color.r, 0.0f);
        EXPECT_EQ(label.color.g, 0.0f);
        EXPECT_EQ(label.color.b, 0.5f);
        EXPECT_EQ(label.color.a, 1.0f);
    }
}
