// The fixed stick: input and strength, the sharp-turn and free-zone rules, the drag channels and
// the broadcast switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/SetInputBroadcastStatusEvent.h"
#include "player/input/Joystick.h"
#include "tests/player/input/StickTestScene.h"

namespace {

using engine::Vector2;
using sticktest::Near;
using Strings = std::vector<std::string>;

using JoystickTest = sticktest::StickScene<Joystick>;

// The headings have length 1, diagonals included, so each puts the finger on the rim of the base
// and is not changed by clamping.
const Vector2 kEast{1.0f, 0.0f};
const Vector2 kWest{-1.0f, 0.0f};
const Vector2 kNorth{0.0f, 1.0f};
const Vector2 kNorthEast{0.7071068f, 0.7071068f};
const Vector2 kSouthWest{-0.7071068f, -0.7071068f};

TEST_F(JoystickTest, FirstFrameCentresTheKnobAndSwitchesBroadcastingOn)
{
    EXPECT_TRUE(stick->isSendingEventsValid);
    // With pivot and anchors all at the centre, an anchored position of zero means the knob sits
    // in the middle of the base.
    EXPECT_EQ(stick->handle->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(stick->handle->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(stick->handle->anchorMax(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(KnobUnits(), Vector2::zero());
    EXPECT_EQ(stick->background->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(stick->cam, nullptr);  // overlay canvas
}

TEST_F(JoystickTest, InputKnobAndStrengthFollowTheFinger)
{
    struct Case {
        Vector2 finger;  // base radii from the centre
        float multiplier;
        float handleRange;
        float deadZone;
        Vector2 direction;
        float strength;
        Vector2 knob;  // canvas units
    };
    // Strength is 1 + (length - 1) * multiplier, with length clamped to 1: half a radius at 0.9
    // gives 1 - 0.45 = 0.55. The knob moves by the clamped input times handleRange times the base
    // radius of 50 units, so (3, 4) becomes (0.6, 0.8) and, at half range, (15, 20).
    const Case cases[] = {
        {{0.0f, 0.0f}, 0.9f, 1.0f, 0.0f, {0.0f, 0.0f}, 0.1f, {0.0f, 0.0f}},  // centre: 1 - multiplier
        {{0.5f, 0.0f}, 0.9f, 1.0f, 0.0f, kEast, 0.55f, {25.0f, 0.0f}},
        {{0.0f, -1.0f}, 0.9f, 1.0f, 0.0f, {0.0f, -1.0f}, 1.0f, {0.0f, -50.0f}},  // on the rim
        {{3.0f, 4.0f}, 0.9f, 1.0f, 0.0f, {0.6f, 0.8f}, 1.0f, {30.0f, 40.0f}},    // far outside: clamped
        {{3.0f, 4.0f}, 0.9f, 0.5f, 0.0f, {0.6f, 0.8f}, 1.0f, {15.0f, 20.0f}},    // knob drawn at half range
        {{0.5f, 0.0f}, 1.5f, 1.0f, 0.0f, kEast, 0.5f, {25.0f, 0.0f}},            // multiplier clamped to 1
        {{0.5f, 0.0f}, -2.0f, 1.0f, 0.0f, kEast, 1.0f, {25.0f, 0.0f}},           // ... and to 0
        {{0.2f, 0.0f}, 0.9f, 1.0f, 0.3f, {0.0f, 0.0f}, 0.1f, {0.0f, 0.0f}},      // in the dead zone
        {{0.3f, 0.0f}, 0.9f, 1.0f, 0.3f, {0.0f, 0.0f}, 0.1f, {0.0f, 0.0f}},      // at its edge
        {{0.5f, 0.0f}, 0.9f, 1.0f, 0.3f, kEast, 0.55f, {25.0f, 0.0f}},           // past it: length kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "finger (" << c.finger.x << ", " << c.finger.y << ") multiplier "
                                          << c.multiplier << " range " << c.handleRange << " dead " << c.deadZone);
        stick->multiplier = c.multiplier;
        stick->handleRange = c.handleRange;
        stick->deadZone = c.deadZone;
        PressAway();
        // A press raises no drag update, so this move supplies the values that LastDrag returns.
        MoveTo(c.finger);
        // The direction has length 1 even when the finger is half way out; how far it is pushed
        // shows only in the strength.
        EXPECT_TRUE(Near(LastDrag().direction, c.direction));
        EXPECT_NEAR(LastDrag().strength, c.strength, 1e-4f);
        EXPECT_TRUE(Near(KnobUnits(), c.knob));
        EXPECT_LE(stick->Input().Magnitude(), 1.0f + 1e-5f);
        Release();
        // Release has to reset both knob and input, or the next case would start from this one's
        // position.
        EXPECT_EQ(KnobUnits(), Vector2::zero());
        EXPECT_EQ(stick->Input(), Vector2::zero());
    }
}

TEST_F(JoystickTest, ChannelsAreRaisedInGestureOrder)
{
    PressAway();
    // Take also empties the log, so each check sees only what was raised since the one before.
    EXPECT_EQ(log.Take(), Strings{"started"});  // a press is no drag update
    MoveTo({0.5f, 0.0f});
    MoveTo({0.6f, 0.1f});
    EXPECT_EQ(log.Take(), (Strings{"dragging", "dragging"}));
    Release();
    EXPECT_EQ(log.Take(), Strings{"ended"});
}

// A new drag is compared with the heading the previous one ended on. Here 90 degrees already
// counts as sharp and 45 does not, while between two updates of one drag exactly 90 is still
// allowed. The sharp turn is raised before the drag update it belongs to.
TEST_F(JoystickTest, SharpTurnOnTheFirstUpdateWhenADragStartsOffTheLastHeading)
{
    struct Case {
        const char* name;
        bool hasPrevious;
        Vector2 previousEnd;
        Vector2 start;
        bool sharp;
    };
    const Case cases[] = {
        {"very first drag of the game", false, {}, kNorth, false},
        {"east, then north (90)", true, kEast, kNorth, true},
        {"east, then north-east (45)", true, kEast, kNorthEast, false},
        {"east, then west", true, kEast, kWest, true},
        {"east, then east again", true, kEast, kEast, false},
    };
    // Without a listener the first-update test stays pending and would fire again on the second
    // move of a case.
    ListenForSharpTurns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stick->lastInput = Vector2::zero();  // no heading yet
        if (c.hasPrevious) Stroke({c.previousEnd});
        // Drops the events of the preparing stroke, which is there only to leave a heading behind.
        log.Take();

        PressAway();
        MoveTo(c.start);
        EXPECT_EQ(log.Take(), c.sharp ? (Strings{"started", "sharp", "dragging"}) : (Strings{"started", "dragging"}));
        MoveTo(c.start * 0.9f);  // decided once: later updates compare with the last one
        EXPECT_EQ(log.Take(), Strings{"dragging"});
        Release();
    }
}

TEST_F(JoystickTest, SharpTurnBetweenUpdatesOnlyPastNinetyDegrees)
{
    struct Case {
        Vector2 first, second;
        bool sharp;
    };
    // Only an angle beyond 90 degrees counts: east to north is exactly 90 and stays quiet, while
    // north to south-west is 135 and is sharp.
    const Case cases[] = {
        {kEast, kWest, true},
        {kEast, kNorth, false},  // exactly 90
        {kEast, kNorthEast, false},
        {kEast, {-0.7071068f, 0.7071068f}, true},  // 135
        {kNorth, kSouthWest, true},
    };
    ListenForSharpTurns();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.first.x << ", " << c.first.y << ") then (" << c.second.x
                                          << ", " << c.second.y << ")");
        Stroke({c.first});  // the next drag starts on the same heading
        PressAway();
        MoveTo(c.first);
        // Clears the start and the first update, so the log below holds the second update alone.
        log.Take();
        MoveTo(c.second);
        EXPECT_EQ(log.Take(), c.sharp ? (Strings{"sharp", "dragging"}) : Strings{"dragging"});
        // The heading moves on even after a sharp turn, so the next update is compared with the
        // new direction.
        EXPECT_TRUE(Near(stick->lastInput, c.second));
        Release();
    }
}

TEST_F(JoystickTest, OffCourseStartKeepsRaisingSharpTurnsUntilAMovementStateListens)
{
    Stroke({kEast});
    PressAway();
    // The result is dropped on purpose; the call clears what the stroke and the press may have
    // left.
    SharpTurnRaised();
    for (int i = 0; i < 3; ++i) {
        // The finger goes north at lengths 1, 0.9 and 0.8, so the updates do not turn against each
        // other. Each sharp turn comes from the pending comparison with the old east heading.
        MoveTo(kNorth * (1.0f - 0.1f * i));
        EXPECT_TRUE(SharpTurnRaised()) << "update " << i;
        EXPECT_TRUE(stick->hasJustStartedToDrag);
    }
    ListenForSharpTurns();
    MoveTo(kNorth);
    EXPECT_TRUE(SharpTurnRaised());  // still the pending first-drag test
    EXPECT_FALSE(stick->hasJustStartedToDrag);
    MoveTo(kNorth * 0.8f);
    EXPECT_FALSE(SharpTurnRaised());
}

TEST_F(JoystickTest, FreeZoneKeepsTheLastHeading)
{
    struct Case {
        const char* name;
        Vector2 finger;  // after a first update due east
        Vector2 direction;
        float strength;
        bool sharp;
        Vector2 lastInput;
    };
    // Inside the free zone a finger less than 90 degrees off keeps the old heading, but its
    // strength is its own: (0.2, 0.2) has length 0.283 and gives 0.355, still due east. At 90
    // degrees or more, or beyond 0.3, the new heading takes over and is stored unnormalized in
    // lastInput.
    const Case cases[] = {
        {"dead zone: last heading at 1 - multiplier", {0.05f, 0.0f}, kEast, 0.1f, false, kEast},
        {"free zone, 45 degrees off", {0.2f, 0.2f}, kEast, 1.0f + (0.2828427f - 1.0f) * 0.9f, false, kEast},
        {"free zone, but turned back", {-0.25f, 0.0f}, kWest, 1.0f + (0.25f - 1.0f) * 0.9f, true, {-0.25f, 0.0f}},
        {"free zone, exactly 90 off", {0.0f, 0.25f}, kNorth, 1.0f + (0.25f - 1.0f) * 0.9f, false, {0.0f, 0.25f}},
        {"past the free zone", {0.0f, 0.5f}, kNorth, 0.55f, false, {0.0f, 0.5f}},
    };
    stick->deadZone = 0.1f;
    stick->freeEffectZone = 0.3f;
    ListenForSharpTurns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stroke({kEast});
        PressAway();
        // This uses up the first update, which the free zone does not hold, so the move under test
        // is the second.
        MoveTo(kEast);
        log.Take();
        MoveTo(c.finger);
        EXPECT_EQ(log.Take(), c.sharp ? (Strings{"sharp", "dragging"}) : Strings{"dragging"});
        EXPECT_TRUE(Near(LastDrag().direction, c.direction));
        EXPECT_NEAR(LastDrag().strength, c.strength, 1e-4f);
        EXPECT_TRUE(Near(stick->lastInput, c.lastInput));
        Release();
    }
}

TEST_F(JoystickTest, FirstUpdateOfADragIsNeverHeldByTheFreeZone)
{
    stick->deadZone = 0.1f;
    stick->freeEffectZone = 0.3f;
    ListenForSharpTurns();
    Stroke({kEast});
    PressAway();
    // At length 0.05 the finger is in the dead zone. A later update would keep going east; as the
    // first one it gives no direction and also wipes the stored heading.
    MoveTo({0.05f, 0.0f});
    EXPECT_EQ(LastDrag().direction, Vector2::zero());
    EXPECT_EQ(stick->lastInput, Vector2::zero());
}

TEST_F(JoystickTest, SwitchingBroadcastOffEndsTheDragOnceAndSilencesIt)
{
    ListenForSharpTurns();
    PressAway();
    MoveTo(kEast);
    log.Take();

    SetInputBroadcastStatusEvent::Invoke(false);
    EXPECT_EQ(log.Take(), Strings{"ended"});
    EXPECT_EQ(KnobUnits(), Vector2::zero());
    // Switching off twice must not end the drag again, since listeners would get an end without a
    // start.
    SetInputBroadcastStatusEvent::Invoke(false);
    EXPECT_EQ(log.Take(), Strings{});

    // The held finger still moves the knob and the heading, but only sharp turns are raised.
    MoveTo({0.0f, 0.5f});
    EXPECT_TRUE(Near(KnobUnits(), {0.0f, 25.0f}));
    // From east to north to west in two steps of exactly 90 degrees, so neither move is sharp.
    MoveTo({-0.5f, 0.0f});
    EXPECT_EQ(stick->lastInput, Vector2(-0.5f, 0.0f));
    Release();
    Stroke({kEast});  // starts off the last heading (west)
    // The log covers both moves, the release and the whole stroke, so this single entry also shows
    // that no start, update or end got out.
    EXPECT_EQ(log.Take(), Strings{"sharp"});

    SetInputBroadcastStatusEvent::Invoke(true);
    // The silenced stroke still left the heading at east, which is why this one raises no sharp
    // turn.
    Stroke({kEast});
    EXPECT_EQ(log.Take(), (Strings{"started", "dragging", "ended"}));
}

TEST_F(JoystickTest, DestroyedStickLeavesTheBroadcastSwitch)
{
    // Held by reference, so the check after the destruction reads the live list and not an earlier
    // copy.
    const auto& listeners = manager->setInputBroadcastStatusEvent->listener;
    EXPECT_EQ(listeners.size(), 1u);
    scene->Destroy(*stick);
    // The frame gives the destruction time to finish before the list is read.
    app.Frame(1.0 / 60.0);
    EXPECT_TRUE(listeners.empty());
}

}  // namespace
