// Rectangle layout on a canvas: anchors, pivot, scaling to the screen, and screen-point conversions.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using uitest::AddImage;
using uitest::AddRect;
using uitest::Layout;
using uitest::Near;

namespace {

using RectLayoutTest = uitest::UiScene;

Vector2 Corner(const RectTransform& rt, int i)
{
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    return {corners[i].x, corners[i].y};
}
Vector2 BottomLeft(const RectTransform& rt) { return Corner(rt, 0); }
Vector2 TopRight(const RectTransform& rt) { return Corner(rt, 2); }

TEST_F(RectLayoutTest, AnchorsAndPivotPlaceTheRectangleOnTheScreen)
{
    struct Case {
        const char* what;
        Layout layout;
        Vector2 bottomLeft, topRight;  // screen pixels
    };
    // The canvas spans a 1000 x 2000 screen at scale 1.
    const Case cases[] = {
        {"centred", {.size = {100, 50}}, {450, 975}, {550, 1025}},
        {"centred, pivot at its corner", {.pivot = {0, 0}, .size = {100, 50}}, {500, 1000}, {600, 1050}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20}, {110, 70}},
        {"top-right corner, moved inward", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {890, 1930}, {990, 1980}},
        {"stretched, inset by sizeDelta", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20}, {990, 1980}},
        {"bar along the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}}, {0, 1890}, {1000, 1990}},
        {"middle half, 10 high", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 10}}, {250, 995}, {750, 1005}},
        {"stretched with pivot off centre", {{0, 0}, {1, 0}, {0, 0}, {5, 5}, {-10, 30}}, {5, 5}, {995, 35}},
    };
    Load({1000, 2000});
    GameObject& canvas = AddCanvas().gameObject();
    for (const Case& c : cases) {
        const RectTransform& rt = AddRect(canvas, c.what, c.layout);
        EXPECT_TRUE(Near(BottomLeft(rt), c.bottomLeft)) << c.what;
        EXPECT_TRUE(Near(TopRight(rt), c.topRight)) << c.what;
        const Vector2 pivotPixel = c.bottomLeft + Vector2::Scale(c.layout.pivot, c.topRight - c.bottomLeft);
        EXPECT_TRUE(Near({rt.position().x, rt.position().y}, pivotPixel)) << c.what;
        EXPECT_TRUE(Near(rt.anchoredPosition(), c.layout.position)) << c.what;
    }
}

TEST_F(RectLayoutTest, ChildrenLayOutInsideTheirParentAndFollowItsScale)
{
    Load({1000, 2000});
    GameObject& canvas = AddCanvas().gameObject();
    RectTransform& panel = AddRect(canvas, "panel", {.size = {200, 100}});
    panel.transform().SetLocalScale({2, 2, 1});
    // At the panel's top-right corner: 100 x 50 units out from the panel's centre, twice as big.
    const RectTransform& badge = AddRect(panel.gameObject(), "badge", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {}, {10, 10}});
    EXPECT_TRUE(Near({badge.position().x, badge.position().y}, {700, 1100}));
    EXPECT_TRUE(Near(TopRight(badge) - BottomLeft(badge), {20, 20}));
    // A stretched child takes its parent's size, whatever its own scale does to the pixels.
    const RectTransform& fill = AddRect(panel.gameObject(), "fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    EXPECT_TRUE(Near(fill.size(), {200, 100}));
    EXPECT_TRUE(Near(BottomLeft(fill), {300, 900}));
}

TEST_F(RectLayoutTest, ScalerFitsTheDesignResolutionToAPhone)
{
    struct Case {
        float match;
        float scale;  // pixels per canvas unit on a 390 x 844 screen for a 1080 x 1920 design
    };
    const Case cases[] = {{0.0f, 390.0f / 1080.0f}, {1.0f, 844.0f / 1920.0f},
                          {0.5f, std::sqrt(390.0f / 1080.0f * 844.0f / 1920.0f)}};
    for (const Case& c : cases) {
        Load({390, 844});
        Canvas& canvas = AddCanvas();
        auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = c.match;
        // A counter in the top-right corner, 40 units in from both edges.
        const RectTransform& counter =
            AddRect(canvas.gameObject(), "counter", {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}});
        ui().Refresh();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << "match " << c.match;
        EXPECT_TRUE(Near(canvas.size(), {390 / c.scale, 844 / c.scale}, 1e-2f)) << "match " << c.match;
        EXPECT_TRUE(Near(TopRight(counter), {390 - 40 * c.scale, 844 - 40 * c.scale})) << "match " << c.match;
        EXPECT_TRUE(Near(TopRight(counter) - BottomLeft(counter), {200 * c.scale, 100 * c.scale})) << "match " << c.match;
    }
}

TEST_F(RectLayoutTest, ElementsBuiltWithTheSceneKeepTheirAnchorsWhenTheScreenChanges)
{
    RectTransform* top = nullptr;
    RectTransform* corner = nullptr;
    // Laid out while the scene is built, before the canvas knows the screen.
    Load({1000, 2000}, [&](Scene& s) {
        GameObject& canvas = s.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        top = &AddRect(canvas, "top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {50, 50}});
        corner = &AddRect(canvas, "corner", {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 50}});
    });
    EXPECT_TRUE(Near({top->position().x, top->position().y}, {500, 1900}));
    EXPECT_TRUE(Near(BottomLeft(*corner), {945, 5}));

    // Moved through its Transform just before the screen changes: it keeps its offset from its anchor.
    corner->transform().SetPosition({990, 10, 0});
    app.SetScreenSize({800, 1500});
    ui().Refresh();
    // Read through the Transforms, as code that follows a HUD node does.
    const Vector3 topWorld = top->transform().position();
    EXPECT_TRUE(Near({topWorld.x, topWorld.y}, {400, 1400}));
    const Vector3 cornerWorld = corner->transform().position();
    EXPECT_TRUE(Near({cornerWorld.x, cornerWorld.y}, {790, 10}));
    EXPECT_TRUE(Near(top->anchoredPosition(), {0, -100}));
    EXPECT_TRUE(Near(corner->anchoredPosition(), {-10, 10}));

    app.SetScreenSize({1000, 2000});  // the frame's own refresh picks it up too
    app.Frame(1.0 / 60.0);
    EXPECT_TRUE(Near({top->position().x, top->position().y}, {500, 1900}));
}

TEST_F(RectLayoutTest, MovingTheTransformMovesTheAnchoredPosition)
{
    Load({1000, 2000});
    GameObject& canvas = AddCanvas().gameObject();
    RectTransform& sign = AddRect(canvas, "sign", {.size = {40, 20}});
    // A sign placed on a screen point, the way signs follow world nodes.
    sign.transform().SetPosition({300, 400, 0});
    EXPECT_TRUE(Near(sign.anchoredPosition(), {-200, -600}));
    EXPECT_TRUE(Near(BottomLeft(sign), {280, 390}));
    sign.SetPosition({310, 420, 0});
    EXPECT_TRUE(Near(sign.anchoredPosition(), {-190, -580}));

    // Moved under another parent without keeping its world placement: its anchored position stays.
    RectTransform& corner = AddRect(canvas, "corner", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}});
    sign.SetAnchoredPosition({10, 10});
    sign.transform().SetParent(&corner.transform(), false);
    EXPECT_TRUE(Near({sign.position().x, sign.position().y}, {210, 210}));  // the corner's centre + 10
    EXPECT_TRUE(Near(sign.anchoredPosition(), {10, 10}));
    // Keeping the world placement instead: the anchored position follows from where it stands.
    sign.transform().SetParent(&canvas.transform(), true);
    EXPECT_TRUE(Near({sign.position().x, sign.position().y}, {210, 210}));
    EXPECT_TRUE(Near(sign.anchoredPosition(), {-290, -790}));
}

TEST_F(RectLayoutTest, ScreenPointsConvertToLocalPoints)
{
    struct Case {
        const char* what;
        Vector2 pivot;
        float scale;
        float turn;  // degrees about z
        Vector2 screen;
        Vector2 local;
        bool inside;
    };
    // A 200 x 100 rectangle whose pivot sits at the screen point (300, 500).
    const Case cases[] = {
        {"on the pivot", {0.5f, 0.5f}, 1, 0, {300, 500}, {0, 0}, true},
        {"right of a centred pivot", {0.5f, 0.5f}, 1, 0, {390, 540}, {90, 40}, true},
        {"past the right edge", {0.5f, 0.5f}, 1, 0, {401, 500}, {101, 0}, false},
        {"pivot at the bottom-left", {0, 0}, 1, 0, {350, 560}, {50, 60}, true},
        {"below a bottom-left pivot", {0, 0}, 1, 0, {350, 499}, {50, -1}, false},
        {"scaled twice", {0.5f, 0.5f}, 2, 0, {390, 540}, {45, 20}, true},
        {"turned a quarter", {0.5f, 0.5f}, 1, 90, {300, 580}, {80, 0}, true},
        {"turned, outside its height", {0.5f, 0.5f}, 1, 90, {380, 500}, {0, -80}, false},
    };
    Load({1000, 2000});
    GameObject& canvas = AddCanvas().gameObject();
    for (const Case& c : cases) {
        RectTransform& rt = AddRect(canvas, c.what, {.pivot = c.pivot, .position = {-200, -500}, .size = {200, 100}});
        rt.transform().SetLocalScale({c.scale, c.scale, 1});
        rt.transform().SetLocalRotation(Quaternion::Euler(0, 0, c.turn));
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local)) << c.what;
        EXPECT_TRUE(Near(local, c.local)) << c.what;
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen, nullptr), c.inside) << c.what;
    }
}

TEST_F(RectLayoutTest, PointsMissRectanglesSeenEdgeOnOrScaledToNothing)
{
    Load({1000, 2000});
    GameObject& canvas = AddCanvas().gameObject();
    RectTransform& rt = AddRect(canvas, "r", {});
    Vector2 local;
    rt.transform().SetLocalScale({0, 1, 1});  // a pop-up at the start of its grow animation
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 1000}, nullptr));
    rt.transform().SetLocalScale({1, 1, 1});
    rt.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {500, 1000}, nullptr, local));
}

TEST_F(RectLayoutTest, CameraCanvasSitsOnAPlaneThatCoversTheView)
{
    Load({1000, 2000});
    auto& camera = scene->CreateObject("camera").AddComponent<Camera>();
    camera.transform().SetPosition({5, 20, -10});
    camera.transform().SetRotation(Quaternion::Euler(45, 30, 0));
    Canvas& canvas = AddCanvas();
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 12.0f;
    canvas.SetScaleFactor(2.0f);
    const RectTransform& rt = AddRect(canvas.gameObject(), "r", {{0, 0}, {0, 0}, {0, 0}, {100, 150}, {50, 50}});
    ui().Refresh();

    // Canvas units are half a pixel's worth at scale 2: the corner is at (200, 300) pixels, 12 m deep.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint(rt.position()), {200, 300, 12}, 2e-2f));
    EXPECT_TRUE(Near(RectTransformUtility::WorldToScreenPoint(&camera, rt.position()), {200, 300}, 2e-2f));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {260, 340}, &camera, local));
    EXPECT_TRUE(Near(local, {30, 20}, 2e-2f));
    EXPECT_EQ(canvas.eventCamera(), &camera);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {260, 340}, canvas.eventCamera()));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {190, 340}, canvas.eventCamera()));

    // The canvas follows the camera at the frame's refresh.
    camera.transform().SetPosition({-50, 3, 8});
    app.Frame(1.0 / 60.0);
    EXPECT_TRUE(Near(camera.WorldToScreenPoint(rt.position()), {200, 300, 12}, 2e-2f));
}

}  // namespace
