// The sticks whose base moves: the floating one shows up under the thumb, the dynamic one trails
// it; one finger steers at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/SetInputBroadcastStatusEvent.h"
#include "engine/scene/GameObject.h"
#include "player/input/DynamicJoystick.h"
#include "player/input/FloatingJoystick.h"
#include "tests/player/input/StickTestScene.h"

namespace {

using engine::Vector2;
using sticktest::Near;
using Strings = std::vector<std::string>;

using FloatingJoystickTest = sticktest::StickScene<FloatingJoystick>;
using DynamicJoystickTest = sticktest::StickScene<DynamicJoystick>;

bool BaseShown(const Joystick& stick) { return stick.background->gameObject().activeSelf(); }

Vector2 ScreenOf(const engine::RectTransform& rect)
{
    // On this canvas world x and y are screen pixels, so z can be dropped.
    const engine::Vector3 p = rect.position();
    return {p.x, p.y};
}

TEST_F(FloatingJoystickTest, BaseAppearsWhereTheThumbLandsAndHidesOnRelease)
{
    EXPECT_FALSE(BaseShown(*stick));
    struct Case {
        Vector2 press;  // pixels
    };
    // The last press is two pixels from the corner: the base is centred on the thumb even where
    // part of it falls off the screen.
    for (const Case& c : {Case{{300.0f, 1400.0f}}, Case{{900.0f, 60.0f}}, Case{{2.0f, 2.0f}}}) {
        SCOPED_TRACE(::testing::Message() << "press at (" << c.press.x << ", " << c.press.y << ")");
        Press(c.press);
        EXPECT_TRUE(BaseShown(*stick));
        EXPECT_TRUE(Near(ScreenOf(*stick->background), c.press));
        // Anchored positions are in canvas units, two pixels each, so a press at (300, 1400) is
        // stored as (150, 700).
        EXPECT_TRUE(Near(stick->background->anchoredPosition(), c.press / kScale));
        EXPECT_TRUE(Near(ScreenOf(*stick->handle), c.press));
        EXPECT_EQ(log.Take(), Strings{"started"});

        // The drag is read from where the base now stands.
        Move(c.press + Vector2(0.0f, 0.5f * kRadius));
        EXPECT_TRUE(Near(LastDrag().direction, {0.0f, 1.0f}));
        // Half a radius from the new base gives 1 - 0.5 * 0.9 = 0.55; measured from the old place,
        // the finger would be far outside and the strength 1.
        EXPECT_NEAR(LastDrag().strength, 0.55f, 1e-4f);
        Release();
        EXPECT_FALSE(BaseShown(*stick));
        EXPECT_EQ(log.Take(), (Strings{"dragging", "ended"}));
    }
}

TEST_F(FloatingJoystickTest, ScreenPointBecomesTheBasePositionFromTheAreaCorner)
{
    // The base's anchors sit at the area's bottom-left corner, so the point comes out in canvas
    // units from there, whatever the area's pivot.
    stick->baseRect->SetPivot({0.0f, 1.0f});
    EXPECT_TRUE(Near(stick->ScreenPointToAnchoredPosition({300.0f, 1400.0f}), {150.0f, 700.0f}));
    stick->background->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});  // anchored from the top-right
    // The same point, measured from the opposite corner of an area of 500 by 1000 units, comes out
    // as (-350, -300).
    EXPECT_TRUE(Near(stick->ScreenPointToAnchoredPosition({300.0f, 1400.0f}), {150.0f - 500.0f, 700.0f - 1000.0f}));
}

TEST_F(FloatingJoystickTest, BroadcastSwitchHidesTheBaseAndEndsTheDragOnce)
{
    Press({300.0f, 1400.0f});
    Move({400.0f, 1400.0f});
    log.Take();
    SetInputBroadcastStatusEvent::Invoke(false);
    EXPECT_FALSE(BaseShown(*stick));
    EXPECT_EQ(log.Take(), Strings{"ended"});
    // The finger is still down from before the switch. Its move and release, and the whole second
    // gesture, must leave the log empty at the end.
    Move({300.0f, 1500.0f});
    Release();
    Press({200.0f, 200.0f});
    EXPECT_TRUE(BaseShown(*stick));  // the knob still answers the thumb
    Move({200.0f, 300.0f});
    Release();
    EXPECT_EQ(log.Take(), Strings{});
}

TEST_F(FloatingJoystickTest, SecondFingerNeitherMovesNorEndsTheDrag)
{
    Press({300.0f, 1400.0f}, 0);
    Move({400.0f, 1400.0f}, 0);
    log.Take();

    Press({800.0f, 300.0f}, 1);
    EXPECT_TRUE(Near(ScreenOf(*stick->background), {300.0f, 1400.0f}));
    Move({800.0f, 500.0f}, 1);
    // Only the finger that started the drag may end it, so this release must neither hide the base
    // nor raise an end.
    Release(1);
    EXPECT_EQ(log.Take(), Strings{});
    EXPECT_TRUE(BaseShown(*stick));

    Move({300.0f, 1500.0f}, 0);
    // Straight up is right only if the base still stands at (300, 1400); measured from the second
    // finger's press, the direction would point up and to the left.
    EXPECT_TRUE(Near(LastDrag().direction, {0.0f, 1.0f}));
    Release(0);
    EXPECT_EQ(log.Take(), (Strings{"dragging", "ended"}));

    Press({800.0f, 300.0f}, 1);  // free again
    EXPECT_EQ(log.Take(), Strings{"started"});
    Release(1);
}

TEST_F(FloatingJoystickTest, ReleaseMissedWhileSwitchedOffDoesNotLockTheStick)
{
    Press({300.0f, 1400.0f}, 0);
    // Switched off in mid-drag, the stick misses the release, so it must not go on waiting for
    // finger 0.
    stick->SetEnabled(false);
    Release(0);  // the stick does not hear it
    stick->SetEnabled(true);
    log.Take();
    // A different finger is used because finger 0 could get through even if the stick were still
    // locked to it.
    Press({800.0f, 300.0f}, 1);
    EXPECT_EQ(log.Take(), Strings{"started"});
    EXPECT_TRUE(Near(ScreenOf(*stick->background), {800.0f, 300.0f}));
}

TEST_F(DynamicJoystickTest, BaseTrailsTheFingerPastTheThreshold)
{
    struct Case {
        float threshold;
        float finger;  // radii east of the base's centre
        float baseShift;  // canvas units east
        float input;
    };
    // The base moves by the part of the finger's distance beyond the threshold, times 50 units:
    // (0.8 - 0.5) * 50 = 15 and (3 - 1) * 50 = 100. The input is taken from before that shift and
    // clamped to 1, so the third case reads 0.8 and not 0.5.
    const Case cases[] = {
        {1.0f, 1.5f, 25.0f, 1.0f},  // half a radius
        {1.0f, 0.8f, 0.0f, 0.8f},
        {0.5f, 0.8f, 15.0f, 0.8f},
        {1.0f, 3.0f, 100.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "threshold " << c.threshold << " finger " << c.finger);
        stick->moveThreshold = c.threshold;
        Press(kCentre);
        // Read after the press, because the press itself puts the base under the finger.
        const Vector2 start = stick->background->anchoredPosition();
        EXPECT_TRUE(Near(start, kCentre / kScale));
        MoveTo({c.finger, 0.0f});
        EXPECT_TRUE(Near(stick->background->anchoredPosition(), start + Vector2(c.baseShift, 0.0f)));
        EXPECT_TRUE(Near(stick->Input(), {c.input, 0.0f}));
        Release();
    }
}

TEST_F(DynamicJoystickTest, PressCallsTheTouchDownListOnlyAndLeavesTheBaseHidden)
{
    int touches = 0;
    stick->onTouchDownEvent.AddListener([&touches] { ++touches; });
    EXPECT_FALSE(BaseShown(*stick));
    Press({300.0f, 1400.0f});
    EXPECT_FALSE(BaseShown(*stick));
    // The press places the base although it stays hidden, so a listener that shows it finds it
    // already under the thumb.
    EXPECT_TRUE(Near(stick->background->anchoredPosition(), {150.0f, 700.0f}));
    Release();
    Press({600.0f, 600.0f});
    Release();
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(log.Take(), (Strings{"started", "ended", "started", "ended"}));

    // A designer binding that shows the base.
    stick->onTouchDownEvent.AddListener([this] { stick->background->gameObject().SetActive(true); });
    // The counting listener is still registered and runs here too, so the local it captured by
    // reference has to live until the end of the test.
    Press({300.0f, 1400.0f});
    EXPECT_TRUE(BaseShown(*stick));
    Release();
    // Release hides the base whoever showed it, so such a binding needs no counterpart for the
    // touch ending.
    EXPECT_FALSE(BaseShown(*stick));
}

}  // namespace
