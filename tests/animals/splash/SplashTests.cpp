// Splash flights: the start on the screen, the swing kept on the screen, the random start
// shift, landing on a target that moves, end handlers, and pooled pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "animals/splash/SplashData.h"
#include "animals/splash/SplashHnadler.h"
#include "animals/splash/SplashObject.h"
#include "content/SplashContent.h"
#include "core/events/GameEventsManager.h"
#include "core/events/SendSplashEvent.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::AnimationCurve;
using engine::Vector2;
using engine::Vector3;

namespace {

// A power of two, so adding it up has no rounding error and a one-second flight ends on frame 8,
// not on frame 7 or 9.
constexpr double kDt = 0.125;  // eight frames to a second, exactly

// Compares axis by axis, with the tolerance itself still allowed. Returning an AssertionResult
// lets a failed EXPECT_TRUE print both points.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-2f)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Straight to the target in one second, no swing, no growth: positions are easy to predict.
SplashTuning StraightTuning()
{
    // The scale still runs along its curve, as 1 + 0.5 × progress: 1.25 halfway and 1.5 on
    // landing, which the moving-target test relies on.
    return {.time = 1.0f,
            .moveCurve = AnimationCurve::Linear01(),
            .horizontalOffsetMultiplier = 0.0f,
            .horizontalOffsetCurve = {},
            .verticalOffsetMultiplier = 0.0f,
            .verticalOffsetCurve = {},
            .scaleMultiplier = 0.5f,
            .scaleCurve = AnimationCurve::Linear01()};
}

// A 1000 x 2000 screen; the camera at the origin looks along +z with a 90-degree view, so a
// point 10 m ahead lands at (500 + 100 x, 1000 + 100 y) pixels.
struct SplashTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>(), 7};
    // The template and the data come from the app's assets; the pointers below them are set by the
    // scene's builder when the scene loads.
    SplashObject* splashTemplate = nullptr;
    SplashData* data = nullptr;
    engine::Camera* camera = nullptr;
    engine::Canvas* hud = nullptr;
    engine::RectTransform* icon = nullptr;   // top-left counter icon
    engine::RectTransform* icon2 = nullptr;  // top-right
    SplashHnadler* handler = nullptr;

    // Loads the scene but runs no frame. The handler starts listening only in its first frame, so
    // a test has to call Frames(1) before Send.
    void SetUp() override
    {
        app.SetScreenSize({1000, 2000});
        splashTemplate = &CreateSplashObjectPrefab(app.assets());
        // Needs the template first, as the data refers to it.
        data = &CreateSplashData(app.assets(), "TestSplash", *splashTemplate, StraightTuning());
        app.AddScene({"t", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          camera = &s.CreateObject("camera").AddComponent<engine::Camera>();
                          camera->fieldOfView = 90.0f;
                          hud = &s.CreateObject("HUD").AddComponent<engine::Canvas>();
                          // Anchors are fractions of the screen and the offset is in pixels: (0,
                          // 1) with (100, -100) puts this icon at (100, 1900), and (1, 1) with
                          // (-100, -100) puts the other at (900, 1900).
                          icon = &AddIcon("CowIcon", {0.0f, 1.0f}, {100.0f, -100.0f});
                          icon2 = &AddIcon("MoneyIcon", {1.0f, 1.0f}, {-100.0f, -100.0f});
                          // Comes after the HUD and the camera, which it is given here.
                          handler = &AddSplashHandler(hud->rectTransform(), *camera);
                      }});
        app.LoadScene(0);
    }

    engine::RectTransform& AddIcon(const char* name, Vector2 anchor, Vector2 position)
    {
        auto& rect = hud->gameObject().CreateChild(name).AddComponent<engine::RectTransform>();
        // Both anchors are the same point, so the size delta below is the full size, 80 x 80, and
        // doesn't stretch with the parent.
        rect.SetAnchors(anchor, anchor);
        rect.SetSizeDelta({80.0f, 80.0f});
        rect.SetAnchoredPosition(position);
        rect.gameObject().AddComponent<engine::Image>().sprite = name;
        return rect;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) app.Frame(kDt);
    }

    // Pictures in flight are direct children of the handler with isMovingValid set. One that has
    // landed goes back under its pool and drops out, and one created but not sent is skipped by
    // the flag.
    std::vector<SplashObject*> Flying() const
    {
        std::vector<SplashObject*> out;
        for (engine::Transform* child : handler->transform().children())
            if (auto* s = child->gameObject().GetComponent<SplashObject>(); s && s->isMovingValid) out.push_back(s);
        return out;
    }

    // Sends a flight from world start to target and returns the picture that took off.
    SplashObject* Send(Vector3 start, engine::RectTransform* target, std::vector<std::function<void()>> onEnd = {})
    {
        // Remembers who is flying already, so that the newcomer can be told apart even when it is
        // a reused picture.
        const std::vector<SplashObject*> before = Flying();
        // Refills the one shared asset, overwriting what the previous flight was given. A flight
        // must have taken its own copy of these values by the time Invoke returns.
        data->splashSprite = "Cow_Icon";
        data->imageSize = {72.0f, 64.0f};
        data->rawStartPos = start;
        data->targetTransform = target ? &target->transform() : nullptr;
        data->onEndAction = std::move(onEnd);
        SendSplashEvent::Invoke(data);
        // The picture takes off within Invoke, so it is found without running a frame. Null means
        // that no new flight began.
        for (SplashObject* s : Flying())
            if (std::find(before.begin(), before.end(), s) == before.end()) return s;
        return nullptr;
    }
};

}  // namespace

TEST_F(SplashTest, HandlerListensFromItsFirstFrameUntilItIsDestroyed)
{
    // A reference, not a copy, so the later checks see the list as it changes.
    const auto& listeners = GameEventsManager::Instance()->sendSplashEvent->listener;
    EXPECT_TRUE(listeners.empty());
    Frames(1);
    EXPECT_EQ(listeners.size(), 1u);

    app.activeScene().Destroy(handler->gameObject());
    // The listener is gone once the frame after Destroy has run.
    Frames(1);
    EXPECT_TRUE(listeners.empty());
    SendSplashEvent::Invoke(data);  // nobody flies it, nothing breaks
    Frames(1);
}

TEST_F(SplashTest, SendTakesThePictureFromTheScreenPointOfTheWorldStart)
{
    Frames(1);
    SplashObject* splash = Send({1.0f, 2.0f, 10.0f}, icon);
    ASSERT_NE(splash, nullptr);
    // At 10 m a 90-degree view is 20 m high over 2000 pixels, 100 per metre: (500 + 100 × 1, 1000
    // + 100 × 2) = (600, 1200).
    EXPECT_TRUE(Near(data->startPos, {600.0f, 1200.0f, 0.0f}));
    EXPECT_EQ(data->mainCamera, camera);
    EXPECT_EQ(data->canvasRectTransform, &hud->rectTransform());

    EXPECT_TRUE(splash->gameObject().activeSelf());
    EXPECT_EQ(splash->transform().parent(), &handler->transform());
    EXPECT_EQ(splash->myImage->sprite, "Cow_Icon");
    EXPECT_EQ(splash->imageRectTransform->sizeDelta(), Vector2(72.0f, 64.0f));
    EXPECT_EQ(splash->transform().localScale(), Vector3::one());
    // Compared with the picture's own start, not the data's, because the random shift may have
    // moved it.
    EXPECT_TRUE(Near(splash->transform().position(), {splash->startPos.x, splash->startPos.y, 0.0f}));
}

TEST_F(SplashTest, SwingIsCutSoItsFarPointStaysOnTheScreen)
{
    // A start in pixels, the swing asked for, and the swing left after the cut.
    struct Case {
        const char* what;
        Vector2 start;
        float horizontal, vertical;
        float expectHorizontal, expectVertical;
    };
    // Start plus swing must stay within 0..1000 across and 0..2000 up. For example 1960 + 100 =
    // 2060 is 60 too far, leaving 40, and 950 + 120 = 1070 leaves 50. The last row shows that a
    // cut only shortens a swing: with none to shorten, a start outside the screen isn't pulled
    // back in.
    const Case cases[] = {
        {"40 px below the top, rising 100: cut to 40", {500, 1960}, 0, 100, 0, 40},
        {"30 px from the left, swinging -50: cut to -30", {30, 1000}, -50, 0, -30, 0},
        {"near the bottom, dropping 100: cut to the start", {500, 60}, 0, -100, 0, -60},
        {"near the right, swinging 120: cut to the edge", {950, 1000}, 120, 0, 50, 0},
        {"ending exactly on the edges: kept", {900, 1900}, 100, 100, 100, 100},
        {"room enough both ways: kept", {500, 1000}, -200, 300, -200, 300},
        {"a start off the screen: no swing left to cut", {-20, 2100}, 0, 0, 0, 0},
    };
    Frames(1);
    // Created directly and not sent, so no random shift or flight touches the values set by hand
    // below.
    SplashObject* splash = SplashObject::Create(*splashTemplate, handler->transform());
    for (const Case& c : cases) {
        splash->startPos = c.start;
        splash->horizontalOffsetValue = c.horizontal;
        splash->verticalOffsetValue = c.vertical;
        splash->CorrectOffsetValue();
        EXPECT_FLOAT_EQ(splash->horizontalOffsetValue, c.expectHorizontal) << c.what;
        EXPECT_FLOAT_EQ(splash->verticalOffsetValue, c.expectVertical) << c.what;
    }
}

TEST_F(SplashTest, SwingIsCutAgainstTheStartBeforeItsRandomShift)
{
    data->verticalOffsetMultiplier = 100.0f;
    data->horizontalOffsetMultiplier = -50.0f;
    Frames(1);
    // (500 - 470, 1000 + 960) = (30, 1960): 40 px below the top and 30 px from the left.
    for (int i = 0; i < 8; ++i) {
        // Repeated because the shift is random. Cutting against a start shifted down by 30 or more
        // would leave at least 70 of the rise instead of 40, and a start shifted left by 30 or
        // more would leave no swing to the left.
        SplashObject* splash = Send({-4.7f, 9.6f, 10.0f}, icon);
        EXPECT_NEAR(splash->verticalOffsetValue, 40.0f, 1e-3f);
        EXPECT_NEAR(splash->horizontalOffsetValue, -30.0f, 1e-3f);
    }
}

// The shift is 100r pixels with r from 0.3 to 1, and each axis either takes it or stays. No frame
// runs between the sends, so none of the 64 flights lands during the test.
TEST_F(SplashTest, StartShiftsLeftAndDownByTheSameRandomAmountOrStays)
{
    Frames(1);
    std::set<std::pair<bool, bool>> seen;  // (moved left, moved down)
    for (int i = 0; i < 64; ++i) {
        SplashObject* splash = Send({0.0f, 0.0f, 10.0f}, icon);
        const float dx = splash->startPos.x - data->startPos.x;
        const float dy = splash->startPos.y - data->startPos.y;
        for (float d : {dx, dy})
            EXPECT_TRUE(d == 0.0f || (d <= -30.0f + 1e-3f && d >= -100.0f - 1e-3f)) << d;
        // Only when both axes moved can their amounts be compared.
        if (dx != 0.0f && dy != 0.0f) {
            EXPECT_NEAR(dx, dy, 1e-3f) << "one r for both";
        }
        seen.insert({dx != 0.0f, dy != 0.0f});
    }
    EXPECT_EQ(seen.size(), 4u) << "(0, 0), (-100r, 0), (0, -100r) and (-100r, -100r) all occur";
}

TEST_F(SplashTest, FollowsAMovingTargetAndLandsWhereItIsAtTheEnd)
{
    Frames(1);
    // Noted inside the handler, the last moment before the picture is handed back to its pool.
    std::vector<Vector3> landing;  // the picture and the target when the end handler runs
    // Declared ahead of Send because the handler captures it by reference and reads it only on
    // landing, long after the assignment.
    SplashObject* splash = nullptr;
    splash = Send({0.0f, 0.0f, 10.0f}, icon, {[&] {
                      landing = {splash->transform().position(), icon->position()};
                  }});
    const Vector2 start = splash->startPos;
    for (int frame = 1; frame <= 8; ++frame) {
        // Moved before the frame, so the flight sees the new place in the same frame. Over eight
        // frames this adds up to (200, -80), which takes the icon from (100, 1900) to (300, 1820).
        icon->SetAnchoredPosition(icon->anchoredPosition() + Vector2(25.0f, -10.0f));  // the counter slides
        Frames(1);
        // Four frames are 0.5 s of 1 s, and the move curve is linear. The midpoint is taken to the
        // target's present place, not to where it was at the send.
        if (frame == 4) {  // halfway on a straight line to where the target is now
            const Vector3 g = icon->position();
            EXPECT_TRUE(Near(splash->transform().position(),
                             {(start.x + g.x) / 2.0f, (start.y + g.y) / 2.0f, 0.0f}));
            EXPECT_FLOAT_EQ(splash->transform().localScale().x, 1.25f);
        }
    }
    ASSERT_EQ(landing.size(), 2u);
    EXPECT_TRUE(Near(landing[0], landing[1]));
    EXPECT_TRUE(Near(landing[1], {100.0f + 200.0f, 2000.0f - 100.0f - 80.0f, 0.0f}));
    EXPECT_FLOAT_EQ(splash->transform().localScale().x, 1.5f);
}

TEST_F(SplashTest, TheShippedCatchSplashLandsOnTheIconDespiteItsSwing)
{
    // Uses the game's own catch tuning in place of StraightTuning, so the fields are filled by
    // hand and Send, which works on the test's data, is left out.
    SplashData& catchData = CreateAnimalSplashData(app.assets());
    EXPECT_EQ(catchData.splashObject, splashTemplate) << "one template for every splash";
    Frames(1);
    catchData.splashSprite = "Cow_Icon";
    catchData.rawStartPos = {0.0f, -3.0f, 10.0f};
    catchData.targetTransform = &icon->transform();
    Vector3 landed;
    int ends = 0;
    bool leftTheLine = false;
    SplashObject* splash = nullptr;
    catchData.onEndAction = {[&] {
        ++ends;
        landed = splash->transform().position();
    }};
    SendSplashEvent::Invoke(&catchData);
    ASSERT_EQ(Flying().size(), 1u);
    splash = Flying().front();
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        // The straight line from the start to the icon runs up and to the left; the swing
        // pushes the picture to the right of it.
        const Vector3 p = splash->transform().position();
        const Vector3 g = icon->position();
        // The cross product of the line to the icon and the offset of the picture; its sign tells
        // the side, negative being right. For a line (-400, 1200) and a picture 10 px to the
        // right, it is -400 × 0 - 1200 × 10 = -12000. The limit of -1 keeps rounding from counting
        // as a swing.
        const float cross = (g.x - splash->startPos.x) * (p.y - splash->startPos.y) -
                            (g.y - splash->startPos.y) * (p.x - splash->startPos.x);
        // Being off the line in one of the three sampled frames is enough.
        leftTheLine = leftTheLine || cross < -1.0f;
    }
    EXPECT_TRUE(leftTheLine);
    // With the three above this makes eight frames, 1 s, enough for the flight to end.
    Frames(5);  // 0.9 s in all
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Near(landed, icon->position()));
}

TEST_F(SplashTest, EndHandlersRunOnceInOrderThenThePictureGoesBackToItsPool)
{
    Frames(1);
    std::vector<int> calls;
    SplashObject* splash = Send({0.0f, 0.0f, 10.0f}, icon, {[&] { calls.push_back(1); }, [&] { calls.push_back(2); }});
    // 0.875 s, one frame short of landing.
    Frames(7);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(splash->isMovingValid);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(splash->isMovingValid);
    EXPECT_FALSE(splash->gameObject().activeSelf());
    // The handlers and the clock are cleared on landing, so the next flight of this picture starts
    // from nothing.
    EXPECT_TRUE(splash->onSplashEnd.empty());
    EXPECT_EQ(splash->currentTime, 0.0f);
    // Another full flight time, to show that a parked picture doesn't run its handlers again.
    Frames(8);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_NE(splash->transform().parent(), &handler->transform()) << "parked under its pool";
}

TEST_F(SplashTest, AFlightOfNoTimeLandsOnItsFirstFrame)
{
    // With no duration there is no elapsed share to work out, yet the picture must still reach its
    // target and run its handler, not hang or end up at an undefined place.
    data->time = 0.0f;
    Frames(1);
    int ends = 0;
    Vector3 landed;
    SplashObject* splash = nullptr;
    splash = Send({0.0f, 0.0f, 10.0f}, icon, {[&] {
                      ++ends;
                      landed = splash->transform().position();
                  }});
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Near(landed, icon->position()));
    EXPECT_FALSE(splash->gameObject().activeSelf());
}

TEST_F(SplashTest, PicturesComeFromThePoolAndEachFlightKeepsItsOwnValues)
{
    Frames(1);
    int firstEnds = 0, secondEnds = 0;
    Vector3 firstLanding, secondLanding;
    SplashObject* first = nullptr;
    SplashObject* second = nullptr;
    first = Send({0.0f, 0.0f, 10.0f}, icon, {[&] {
                     ++firstEnds;
                     firstLanding = first->transform().position();
                 }});
    Frames(2);
    // The same asset, refilled for another flight while the first is under way.
    second = Send({2.0f, 0.0f, 10.0f}, icon2, {[&] {
                      ++secondEnds;
                      secondLanding = second->transform().position();
                  }});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The first has now flown 2 + 6 = 8 frames and lands; the second has flown 6 and needs the two
    // below.
    Frames(6);
    EXPECT_EQ(firstEnds, 1);
    EXPECT_EQ(secondEnds, 0);
    EXPECT_TRUE(Near(firstLanding, icon->position()));
    Frames(2);
    EXPECT_EQ(firstEnds, 1);
    EXPECT_EQ(secondEnds, 1);
    EXPECT_TRUE(Near(secondLanding, icon2->position()));

    // Both are back: as many flights as the pool holds need no new picture.
    Frames(1);
    std::set<SplashObject*> reused;
    // Sent without a frame in between, so no picture returns early and each send has to take a
    // different one.
    for (int i = 0; i < splashTemplate->initialPoolSize; ++i) {
        SplashObject* splash = Send({0.0f, 0.0f, 10.0f}, icon, {[] {}});
        reused.insert(splash);
        EXPECT_EQ(splash->onSplashEnd.size(), 1u) << "a reused picture holds only the new handlers";
    }
    // Both are found again only if each landing really returned its picture to the pool.
    EXPECT_TRUE(reused.count(first) && reused.count(second));
    std::vector<SplashObject*> all;
    app.activeScene().FindObjectsOfType(all, true);
    // Counted over the whole scene: a total equal to the initial pool size means that no extra
    // picture was made.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(splashTemplate->initialPoolSize));
}

TEST_F(SplashTest, ATargetRemovedMidFlightLeavesTheLandingWhereItWasLastSeen)
{
    Frames(1);
    int ends = 0;
    Vector3 landed;
    SplashObject* splash = nullptr;
    splash = Send({0.0f, 0.0f, 10.0f}, icon, {[&] {
                      ++ends;
                      landed = splash->transform().position();
                  }});
    Frames(3);
    // Read before the icon is destroyed, as the pointer must not be used after that.
    const Vector3 lastSeen = icon->position();
    app.activeScene().Destroy(icon->gameObject());
    // Completes the eight frames: losing the target neither stops the flight nor drops its
    // handler.
    Frames(5);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Near(landed, lastSeen));
}
