// A canvas that keeps to the screen's safe area: anchors lay out inside the insets, rectangles that
// ignore the safe area still reach the screen's edges, and zero insets change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using uitest::AddRect;
using uitest::Layout;
using uitest::Near;

namespace {

using SafeAreaLayoutTest = uitest::UiScene;

struct ScreenBox {
    Vector2 low, high;  // screen pixels, bottom-left and top-right corners
};

ScreenBox BoxOf(const RectTransform& rt)
{
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    return {{corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}};
}

// The notch and status bar over the top, the home indicator under the bottom, rounded corners at
// the sides, on a 1000 x 2000 screen.
constexpr SafeAreaInsets kInsets{.left = 30, .top = 80, .right = 20, .bottom = 40};

TEST_F(SafeAreaLayoutTest, AnchoredPiecesMoveInByTheInsetsInScreenPixelsAtAnyCanvasScale)
{
    struct Case {
        const char* what;
        Layout layout;  // canvas units
        ScreenBox atScale1, atScale2;
    };
    // The safe rectangle is (30, 40) to (980, 1920) whatever the scale.
    const Case cases[] = {
        {"gear in the top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
         {{870, 1860}, {970, 1910}}, {{760, 1800}, {960, 1900}}},
        {"stick base at the bottom left", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}},
         {{40, 50}, {140, 100}}, {{50, 60}, {250, 160}}},
        {"centred card", {.size = {100, 50}}, {{455, 955}, {555, 1005}}, {{405, 930}, {605, 1030}}},
        {"bar along the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}},
         {{30, 1820}, {980, 1920}}, {{30, 1720}, {980, 1920}}},
        {"stretched over the canvas", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         {{30, 40}, {980, 1920}}, {{30, 40}, {980, 1920}}},
    };
    Load({1000, 2000});
    app.SetSafeAreaInsets(kInsets);
    Canvas& plain = AddCanvas("plain");  // not asked to keep to the safe area: the whole screen
    const RectTransform& whole = AddRect(plain.gameObject(), "whole", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Canvas& safe = AddCanvas("safe");
    safe.fitSafeArea = true;
    ui().Refresh();
    EXPECT_TRUE(Near(BoxOf(whole).low, {0, 0}));
    EXPECT_TRUE(Near(BoxOf(whole).high, {1000, 2000}));
    for (const Case& c : cases) {
        const RectTransform& rt = AddRect(safe.gameObject(), c.what, c.layout);
        for (const float scale : {1.0f, 2.0f}) {
            safe.SetScaleFactor(scale);
            const ScreenBox& expected = scale == 1.0f ? c.atScale1 : c.atScale2;
            EXPECT_TRUE(Near(BoxOf(rt).low, expected.low)) << c.what << " at scale " << scale;
            EXPECT_TRUE(Near(BoxOf(rt).high, expected.high)) << c.what << " at scale " << scale;
        }
        safe.SetScaleFactor(1.0f);
    }
}

TEST_F(SafeAreaLayoutTest, AShadeThatIgnoresTheSafeAreaCoversTheWholeScreenAtAnyDepth)
{
    Load({1000, 2000});
    app.SetSafeAreaInsets(kInsets);
    Canvas& canvas = AddCanvas();
    canvas.fitSafeArea = true;
    canvas.SetScaleFactor(2.0f);
    const Layout stretched{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // A page root filling the canvas, holding its gear (inside the safe area) and its shade; a
    // touch area straight on the canvas.
    RectTransform& root = AddRect(canvas.gameObject(), "Settings", stretched);
    RectTransform& gear = AddRect(root.gameObject(), "Gear", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}});
    RectTransform& shade = AddRect(root.gameObject(), "Shade", stretched);
    shade.SetIgnoresSafeArea(true);
    RectTransform& touchArea = AddRect(canvas.gameObject(), "TouchArea", stretched);
    touchArea.SetIgnoresSafeArea(true);
    Graphic& shadeImage = shade.gameObject().AddComponent<Image>();
    touchArea.gameObject().AddComponent<Image>();
    root.transform().SetAsLastSibling();  // the shade draws over the touch area: a touch in any band lands on it

    for (const RectTransform* full : {&shade, &touchArea}) {
        EXPECT_TRUE(Near(BoxOf(*full).low, {0, 0})) << full->gameObject().name();
        EXPECT_TRUE(Near(BoxOf(*full).high, {1000, 2000})) << full->gameObject().name();
    }
    EXPECT_TRUE(Near(BoxOf(gear).high, {980, 1920}));
    // What the host draws and what a touch hits agree with the layout.
    std::vector<UiElementView> views;
    ui().CollectVisible(views);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(Near(views[1].screenRect.min(), {0, 0}));
    EXPECT_TRUE(Near(views[1].screenRect.max(), {1000, 2000}));
    for (const Vector2 band : {Vector2{5, 1995}, Vector2{15, 1000}, Vector2{990, 10}, Vector2{500, 1990}})
        EXPECT_EQ(ui().RaycastTop(band), &shadeImage) << band.x << ", " << band.y;
    // A child of the shade is laid out in the shade: anchored on the screen's corner.
    const RectTransform& inShade = AddRect(shade.gameObject(), "Corner", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {10, 10}});
    EXPECT_TRUE(Near(BoxOf(inShade).low, {0, 1980}));
    // The whole screen again once the insets are gone.
    app.SetSafeAreaInsets({});
    ui().Refresh();
    EXPECT_TRUE(Near(BoxOf(gear).high, {1000, 2000}));
    EXPECT_TRUE(Near(BoxOf(shade).low, {0, 0}));
}

TEST_F(SafeAreaLayoutTest, ZeroInsetsLayOutExactlyAsACanvasThatIgnoresThem)
{
    // Pieces of every kind, built in two canvases alike but for fitSafeArea and the shade's flag:
    // each corner must be the same float. Insets that came and went leave no trace either.
    const Layout layouts[] = {
        {{1, 1}, {1, 1}, {1, 1}, {-14, -14}, {96, 96}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {260, 260}},
        {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -137}, {300, 90}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
        {{0.1f, 0.3f}, {0.7f, 0.9f}, {0.25f, 0.75f}, {3.5f, -7.25f}, {-11, 13}},
    };
    Load({1170, 2532});
    Canvas& today = AddCanvas("today");
    Canvas& safe = AddCanvas("safe");
    safe.fitSafeArea = true;
    for (Canvas* canvas : {&today, &safe}) canvas->SetScaleFactor(0.8215f);
    std::vector<const RectTransform*> todays, safes;
    for (const Layout& layout : layouts) {
        todays.push_back(&AddRect(AddRect(today.gameObject(), "page", layout).gameObject(), "piece", layout));
        RectTransform& page = AddRect(safe.gameObject(), "page", layout);
        RectTransform& piece = AddRect(page.gameObject(), "piece", layout);
        page.SetIgnoresSafeArea(true);
        piece.SetIgnoresSafeArea(true);
        safes.push_back(&piece);
    }
    const auto expectSame = [&](const char* when) {
        for (std::size_t i = 0; i < todays.size(); ++i) {
            Vector3 a[4], b[4];
            todays[i]->GetWorldCorners(a);
            safes[i]->GetWorldCorners(b);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(a[k].x, b[k].x) << when << ", layout " << i << ", corner " << k;
                EXPECT_EQ(a[k].y, b[k].y) << when << ", layout " << i << ", corner " << k;
            }
        }
    };
    ui().Refresh();
    expectSame("never inset");
    app.SetSafeAreaInsets({.left = 0, .top = 141, .right = 0, .bottom = 102});
    ui().Refresh();
    app.SetSafeAreaInsets({});
    ui().Refresh();
    expectSame("after insets came and went");
}

TEST_F(SafeAreaLayoutTest, InsetsBeyondTheScreenLeaveAnEmptyRectangleAtItsEdge)
{
    Load({400, 800});
    app.SetSafeAreaInsets({.left = 300, .top = 900, .right = 300, .bottom = 100});
    Canvas& canvas = AddCanvas();
    canvas.fitSafeArea = true;
    const RectTransform& stretched = AddRect(canvas.gameObject(), "stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    ui().Refresh();
    EXPECT_TRUE(Near(BoxOf(stretched).low, {300, 100}));
    EXPECT_TRUE(Near(BoxOf(stretched).high, {300, 100}));
    EXPECT_TRUE(Near(canvas.size(), {0, 0}));
}

}  // namespace
