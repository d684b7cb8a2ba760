// The follow rig: the jump to a new target, the clamped follow with the offset's own height, the
// side shift of the camera child on the wild-hunt floor, and the offset tween.
#include <gtest/gtest.h>

#include "core/events/OnDraggingEvent.h"
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"
#include "core/events/SetCameraOffsetFromTargetEvent.h"
#include "core/events/SetCameraTargetEvent.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "tests/player/camera/CameraTestScene.h"

namespace {

using cameratest::Near;
using engine::Vector2;
using engine::Vector3;

using CameraMovmentTest = cameratest::CameraScene;

const Vector3 kWildHuntShift{4.5f, 0.0f, 0.0f};

TEST_F(CameraMovmentTest, NothingMovesBeforeATargetIsSet)
{
    EXPECT_EQ(rig->currentCameraOffset, Vector3(0.0f, 20.0f, -10.0f));
    EXPECT_EQ(rig->cameraInitialOffset, Vector3(0.0f, 20.0f, -10.0f));
    EXPECT_TRUE(Near(rig->transform().eulerAngles(), {50.0f, 0.0f, 0.0f}));

    // A floor shift, a full drag and a foreign rotation are all in place, so a step that ran
    // without a target would move the child or turn the rig back to its 50-degree pitch.
    SetCameraLocalOffsetFromTargetEvent::Invoke(kWildHuntShift);
    OnDraggingEvent::Invoke({{1.0f, 0.0f}, 1.0f});
    rig->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    Steps(5);
    EXPECT_EQ(RigPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(Near(rig->transform().eulerAngles(), {0.0f, 30.0f, 0.0f}));
    EXPECT_EQ(ChildLocal(), Vector3::zero());
}

TEST_F(CameraMovmentTest, NewTargetJumpsTheRigThenTheFollowTakesItsHeightFromTheOffset)
{
    SetCameraTargetEvent::Invoke(&hunter->transform());  // hunter at (4, 5, 6)
    EXPECT_EQ(rig->target, &hunter->transform());
    // The jump happens inside the event call, before any step: (4, 5, 6) plus the offset (0, 20,
    // -10).
    EXPECT_EQ(RigPosition(), Vector3(4.0f, 25.0f, -4.0f));  // all three axes at once
    Steps(1);
    // The follow drops the hunter's height of 5 and uses the offset's 20 alone, so the rig sinks
    // from 25 to 20 while x and z are already at their goal.
    EXPECT_TRUE(Near(RigPosition(), {4.0f, 20.0f, -4.0f}));
}

TEST_F(CameraMovmentTest, FollowMovesAClampedShareOfTheWayEachStep)
{
    struct Case {
        float cameraSpeed;
        float x;  // after one step toward a goal 10 m east
    };
    // The share is cameraSpeed times a 0.02 s step, clamped to 0..1. Speed 10 gives 0.2 and x = 4
    // + 0.2 * 10 = 6; speed 50 already covers the whole way, and a negative speed stands still
    // instead of backing off.
    const Case cases[] = {{10.0f, 6.0f}, {25.0f, 9.0f}, {50.0f, 14.0f}, {500.0f, 14.0f}, {0.0f, 4.0f}, {-5.0f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cameraSpeed " << c.cameraSpeed);
        hunter->transform().SetPosition({4.0f, 5.0f, 6.0f});
        // Setting the target again jumps the rig back to x = 4, so a case does not start where the
        // previous one ended. The hunter moves only after this, which leaves 10 m to follow.
        SetCameraTargetEvent::Invoke(&hunter->transform());
        rig->cameraSpeed = c.cameraSpeed;
        hunter->transform().SetPosition({14.0f, 9.0f, 6.0f});  // the hunter's height never counts
        Steps(1);
        // The height is 20 even at speed 0, so y is assigned outright and takes no part in the
        // blend.
        EXPECT_TRUE(Near(RigPosition(), {c.x, 20.0f, -4.0f}));
    }
}

TEST_F(CameraMovmentTest, RotationIsHeldEveryStep)
{
    SetCameraTargetEvent::Invoke(&hunter->transform());
    rig->transform().SetEulerAngles({10.0f, 90.0f, 0.0f});
    // One step restores the pitch completely; the rotation is set, not eased.
    Steps(1);
    EXPECT_TRUE(Near(rig->transform().eulerAngles(), {50.0f, 0.0f, 0.0f}));
}

TEST_F(CameraMovmentTest, WildHuntFloorShiftsTheCameraByTheDragsX)
{
    struct Case {
        Vector3 floorShift;
        Vector2 drag;
        float afterOneStep;  // along the rig's x, with half the way per step
        float settled;
    };
    // The goal is the floor's shift times the drag's x: 4.5 * -0.6 = -2.7, of which the first step
    // covers half, -1.35.
    const Case cases[] = {
        {kWildHuntShift, {1.0f, 0.0f}, 2.25f, 4.5f},
        {kWildHuntShift, {-0.6f, 0.8f}, -1.35f, -2.7f},
        {kWildHuntShift, {0.0f, 1.0f}, 0.0f, 0.0f},  // a vertical drag gives no shift
        {Vector3::zero(), {1.0f, 0.0f}, 0.0f, 0.0f},  // market floor
    };
    SetCameraTargetEvent::Invoke(&hunter->transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag (" << c.drag.x << ", " << c.drag.y << ")");
        // The child keeps its place between cases, so it is put back to zero for the one-step
        // value to start from there.
        child->transform().SetLocalPosition(Vector3::zero());
        SetCameraLocalOffsetFromTargetEvent::Invoke(c.floorShift);
        // The second value is 0.3 here, yet the results match the drag's x alone, so it does not
        // scale the shift.
        OnDraggingEvent::Invoke({c.drag, 0.3f});
        Steps(1);
        EXPECT_TRUE(Near(ChildLocal(), {c.afterOneStep, 0.0f, 0.0f}));
        // The rig's own field holds the full goal at once; only the child's position lags behind
        // it.
        EXPECT_TRUE(Near(rig->currentCameraLocalOffsetFromTarget, c.floorShift * c.drag.x));
        // Halving the gap 31 times in all leaves about 2e-9 of 4.5.
        Steps(30);
        EXPECT_TRUE(Near(ChildLocal(), {c.settled, 0.0f, 0.0f}));
    }
}

TEST_F(CameraMovmentTest, ShiftReturnsToZeroWhenTheFloorAsksForNone)
{
    SetCameraTargetEvent::Invoke(&hunter->transform());
    SetCameraLocalOffsetFromTargetEvent::Invoke(kWildHuntShift);
    // Sent once only. The rig remembers the drag, so the later floor shifts are scaled by the same
    // x of 1.
    OnDraggingEvent::Invoke({{1.0f, 0.0f}, 1.0f});
    Steps(30);
    ASSERT_TRUE(Near(ChildLocal(), kWildHuntShift));

    SetCameraLocalOffsetFromTargetEvent::Invoke({3.0f, 0.0f, 0.0f});  // replaces, does not add
    Steps(30);
    EXPECT_TRUE(Near(ChildLocal(), {3.0f, 0.0f, 0.0f}));

    SetCameraLocalOffsetFromTargetEvent::Invoke(Vector3::zero());  // the idle floor check
    Steps(1);
    EXPECT_TRUE(Near(ChildLocal(), {1.5f, 0.0f, 0.0f}));
    Steps(30);
    EXPECT_TRUE(Near(ChildLocal(), Vector3::zero()));
}

// The ease-out-cubic blend at progress t.
float OutCubic(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }

TEST_F(CameraMovmentTest, OffsetTweensOverOneSecondWithEaseOutCubic)
{
    const Vector3 initial{0.0f, 20.0f, -10.0f};
    const Vector3 riding{36.0f, 36.0f, 0.0f};
    SetCameraTargetEvent::Invoke(&hunter->transform());

    // With false the given offset is the goal; with true the vector is ignored and the goal is the
    // initial offset, as the 99s further down show.
    SetCameraOffsetFromTargetEvent::Invoke(false, riding);
    EXPECT_TRUE(scene->GetService<engine::Tweens>().IsTweening(rig->gameObject()));
    EXPECT_EQ(rig->currentCameraOffset, initial);  // the first advance comes with the next frame
    // Four quarter-second frames. At t = 0.5 the blend is already 0.875, so the height is 20 +
    // 0.875 * 16 = 34.
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
        app.Frame(0.25);
        EXPECT_TRUE(Near(rig->currentCameraOffset, Vector3::Lerp(initial, riding, OutCubic(t)))) << "t " << t;
    }
    EXPECT_FALSE(scene->GetService<engine::Tweens>().IsTweening(rig->gameObject()));
    // The tween changes only the offset; the rig takes the new height in its next follow step.
    Steps(1);
    EXPECT_NEAR(RigPosition().y, 36.0f, 1e-4f);

    SetCameraOffsetFromTargetEvent::Invoke(true, {99.0f, 99.0f, 99.0f});  // back to the initial offset
    app.Frame(0.25);
    app.Frame(0.25);
    EXPECT_TRUE(Near(rig->currentCameraOffset, Vector3::Lerp(riding, initial, OutCubic(0.5f))));
    app.Frame(0.25);
    app.Frame(0.25);
    EXPECT_TRUE(Near(rig->currentCameraOffset, initial));
}

TEST_F(CameraMovmentTest, LaterOffsetTweenOverwritesARunningOne)
{
    const Vector3 initial{0.0f, 20.0f, -10.0f};
    const Vector3 riding{36.0f, 36.0f, 0.0f};
    SetCameraOffsetFromTargetEvent::Invoke(false, riding);
    app.Frame(0.25);
    app.Frame(0.25);
    const Vector3 halfway = rig->currentCameraOffset;
    SetCameraOffsetFromTargetEvent::Invoke(true, Vector3::zero());
    app.Frame(0.25);
    // The second tween starts from where the first one had got to, so the camera does not jump:
    // the height goes from 34 toward 20, and a quarter of the way in time it is about 25.9.
    EXPECT_TRUE(Near(rig->currentCameraOffset, Vector3::Lerp(halfway, initial, OutCubic(0.25f))));
    app.Frame(0.25);  // the first tween ends here, before the second one's update
    // The ending tween writes its final offset in this frame, and the later one writes over it.
    // Its end must not stop the newer tween either, which still has half a second to run.
    EXPECT_TRUE(Near(rig->currentCameraOffset, Vector3::Lerp(halfway, initial, OutCubic(0.5f))));
    app.Frame(0.25);
    app.Frame(0.25);
    EXPECT_TRUE(Near(rig->currentCameraOffset, initial));
}

TEST_F(CameraMovmentTest, GoneTargetStopsTheFollow)
{
    SetCameraTargetEvent::Invoke(&hunter->transform());
    Steps(1);
    // The hunter moves far away before it is destroyed, so a follow that kept using its last
    // position would visibly drag the rig along.
    hunter->transform().SetPosition({100.0f, 5.0f, 6.0f});
    scene->Destroy(*hunter);
    app.Frame(0.001);  // freed at the frame's end, before any further step
    const Vector3 before = RigPosition();
    Steps(3);
    // Target() gives null once the object is freed, so the follow has to ask it each step and not
    // rely on a stored pointer.
    EXPECT_EQ(rig->Target(), nullptr);
    EXPECT_EQ(RigPosition(), before);
}

TEST_F(CameraMovmentTest, DestroyedRigLeavesItsChannels)
{
    GameEventsManager& m = *GameEventsManager::Instance();
    // The single listener beforehand is the rig, so an empty list afterwards means that the rig
    // removed itself.
    ASSERT_EQ(m.onDragging->listener.size(), 1u);
    scene->Destroy(rig->gameObject());
    // Destruction takes effect at the end of the frame. A listener left behind after it would be
    // called on a freed rig by the next event.
    app.Frame(0.001);
    EXPECT_TRUE(m.setCameraTargetEvent->listener.empty());
    EXPECT_TRUE(m.SetCameraLocalOffsetFromTargetEvent->listener.empty());
    EXPECT_TRUE(m.setCameraOffsetFromTargetEvent->listener.empty());
    EXPECT_TRUE(m.onDragging->listener.empty());
}

}  // namespace
