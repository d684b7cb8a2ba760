// Projection between the world and the screen.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/ui/Camera.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using uitest::Near;

namespace {

// Each test gets a freshly loaded scene with one camera, which a test may move, turn or switch to
// orthographic. The pointer is borrowed from the component added to the scene's object.
struct CameraTest : uitest::UiScene {
    Camera* camera = nullptr;
    // A 1000 x 500 screen (aspect 2); a 90-degree view sees one metre up and two across per metre deep.
    void SetUp() override
    {
        Load({1000, 500});
        camera = &scene->CreateObject("camera").AddComponent<Camera>();
        camera->fieldOfView = 90.0f;
    }
};

TEST_F(CameraTest, WorldPointsLandWhereTheViewSeesThem)
{
    // The z of the expected screen point is the depth in metres along the view, not a pixel value.
    struct Case {
        const char* what;
        Vector3 world;
        Vector3 screen;
    };
    // At depth 10 the view reaches 20 m to the right, so x = 10 is half of the 500 pixels from
    // centre to edge: 500 + 250 = 750. At depth 2 it reaches 4 m across and 2 m up, so (-1, -1)
    // gives 500 - 125 = 375 and 250 - 125 = 125.
    const Case cases[] = {
        {"straight ahead: the centre", {0, 0, 10}, {500, 250, 10}},
        {"to the right", {10, 0, 10}, {750, 250, 10}},
        {"at the right edge", {20, 0, 10}, {1000, 250, 10}},
        {"above", {0, 5, 10}, {500, 375, 10}},
        {"below and left, nearer", {-1, -1, 2}, {375, 125, 2}},
        {"behind: negative depth", {0, 0, -10}, {500, 250, -10}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen)) << c.what;
    // Viewport coordinates are the same point as fractions of the screen, 750 / 1000 and 250 /
    // 500, with the depth left in metres.
    EXPECT_TRUE(Near(camera->WorldToViewportPoint({10, 0, 10}), {0.75f, 0.5f, 10.0f}));
}

TEST_F(CameraTest, ScreenRightFollowsTheCamerasRight)
{
    // Turned to look along +x, the camera's right is -z.
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    const Vector3 eye = camera->transform().position();
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(eye + Vector3(5, 0, 0)), {500, 250, 5}));
    // One metre along -z at depth 5, where the view reaches 10 m to the side, lands about 50
    // pixels right of the centre. A mirrored right axis would swap this check with the next.
    EXPECT_GT(camera->WorldToScreenPoint(eye + Vector3(5, 0, -1)).x, 500.0f);
    EXPECT_LT(camera->WorldToScreenPoint(eye + Vector3(5, 0, 1)).x, 500.0f);

    // Pitched down like a follow camera: a point along its up lands above the centre.
    camera->transform().SetRotation(Quaternion::Euler(40, 30, 0));
    const Transform& t = camera->transform();
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(eye + t.forward() * 8.0f), {500, 250, 8}));
    // Four metres up at depth 8 is half of the 8 m the view reaches, so y is 250 + 125 = 375. The
    // 8 m to the right below is half of 16 m, so x is 500 + 250 = 750.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(eye + t.forward() * 8.0f + t.up() * 4.0f), {500, 375, 8}));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(eye + t.forward() * 8.0f + t.right() * 8.0f), {750, 250, 8}));
    EXPECT_LT(camera->WorldToScreenPoint(eye - t.forward() * 3.0f).z, 0.0f);
}

TEST_F(CameraTest, OrthographicViewIgnoresDepth)
{
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;  // 10 m high, 20 m wide
    // The size is half the view's height, so 500 pixels cover 10 m and a metre is 50 pixels at any
    // depth: 500 + 10 * 50 = 1000.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({10, 0, 3}), {1000, 250, 3}));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({10, 0, 300}), {1000, 250, 300}));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({-5, -5, 1}), {250, 0, 1}));
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld)
{
    camera->transform().SetPosition({4, 12, -7});
    camera->transform().SetRotation(Quaternion::Euler(35, -120, 10));
    // The centre, two opposite corners and an arbitrary point, from half a metre to 80 m deep.
    const Vector3 screens[] = {{500, 250, 10}, {0, 0, 0.5f}, {1000, 500, 80}, {123, 456, 3}};
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        for (const Vector3& s : screens) {
            // The slack is in pixels. At depth 0.5 a pixel is 0.002 m, so 2e-3 of one is 4e-6 m,
            // only a few float steps at coordinates near 12.
            EXPECT_TRUE(Near(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s)), s, 2e-3f))
                << (ortho ? "orthographic " : "perspective ") << ::testing::PrintToString(s);
        }
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassUnderTheirScreenPoint)
{
    camera->transform().SetPosition({-3, 9, 5});
    camera->transform().SetRotation(Quaternion::Euler(50, 200, 0));
    const Vector2 screens[] = {{500, 250}, {10, 490}, {999, 1}};
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        for (const Vector2& s : screens) {
            const Ray ray = camera->ScreenPointToRay(s);
            // A unit direction makes the distance given to GetPoint a length in metres.
            EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
            EXPECT_TRUE(Near(camera->WorldToScreenPoint(ray.origin), {s.x, s.y, camera->nearClipPlane}, 2e-3f));
            // A point further along the ray must cover the same pixel, which holds only if both
            // the origin and the direction are right.
            const Vector3 far = camera->WorldToScreenPoint(ray.GetPoint(40.0f));
            EXPECT_TRUE(Near({far.x, far.y}, s, 2e-3f)) << (ortho ? "orthographic" : "perspective");
            EXPECT_GT(far.z, camera->nearClipPlane);
        }
        EXPECT_TRUE(Near(camera->ScreenPointToRay({500, 250}).direction, camera->transform().forward(), 1e-5f));
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera)
{
    // SetUp's camera stays untagged throughout, so it must not turn up in any result below.
    EXPECT_EQ(Camera::FindMain(*scene), nullptr);  // only an untagged camera so far
    auto& first = scene->CreateObject("first").AddComponent<Camera>();
    first.gameObject().SetTag("MainCamera");
    auto& second = scene->CreateObject("second").AddComponent<Camera>();
    second.gameObject().SetTag("MainCamera");
    // Both tagged cameras qualify here, and the one created first wins.
    EXPECT_EQ(Camera::FindMain(*scene), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::FindMain(*scene), &second);
    // An inactive object rules out its camera even though the component itself is still enabled.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::FindMain(*scene), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::FindMain(*scene), &first);
}

}  // namespace

TEST_F(CameraTest, OnTheLongSideALandscapeScreenShowsThingsAsItsPortraitTurnDoes)
{
    // One metre up at ten metres ahead, on a phone held both ways: with the angle on the long
    // side, the metre is as many pixels tall in landscape as in portrait, and portrait is as
    // with the plain vertical angle.
    struct Case {
        const char* what;
        int width, height;
        bool longSide;
        float verticalFov;
        float metrePixels;
    };
    // In landscape the 90 degrees span the 1000-pixel width, so the vertical angle is 2 * atan(250
    // / 500) = 53.13 degrees. Half the long side, 500 pixels, then covers 10 m at depth 10, which
    // gives 50 pixels per metre. With the plain vertical angle, 250 pixels cover those 10 m and a
    // metre is 25.
    const Case cases[] = {
        {"portrait, vertical angle", 500, 1000, false, 90.0f, 50.0f},
        {"portrait, long side: the same", 500, 1000, true, 90.0f, 50.0f},
        {"landscape, vertical angle: a smaller world", 1000, 500, false, 90.0f, 25.0f},
        {"landscape, long side: as in portrait", 1000, 500, true, 53.130102f, 50.0f},
        {"square, long side: as vertical", 800, 800, true, 90.0f, 40.0f},
    };
    for (const Case& c : cases) {
        scene->app().SetScreenSize({c.width, c.height});
        camera->fieldOfViewOnLongSide = c.longSide;
        EXPECT_NEAR(camera->verticalFieldOfView(), c.verticalFov, 1e-3f) << c.what;
        // Taking the difference of two heights cancels the screen centre, which moves with the
        // screen size.
        const float low = camera->WorldToScreenPoint({0, 0, 10}).y;
        const float high = camera->WorldToScreenPoint({0, 1, 10}).y;
        EXPECT_NEAR(high - low, c.metrePixels, 1e-2f) << c.what;
    }
}
