// The level-up page's model and camera: the model stands upright facing the camera across the
// ground in its idle state with its kind's clips, and goes when the page's OK is pressed; the
// camera swings like a pendulum around it and keeps the direction it ended in for the next page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/assets/Assets.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "tests/progression/level/LevelUpFixture.h"

using namespace level_test;
using engine::Vector3;

namespace {

struct RepresenterWorld : LevelUpWorld {
    engine::Transform& CameraTransform() const { return built.camera->transform(); }
    // The camera's turn about world up around the spot, from where it started, in degrees.
    float SwingAngle() const
    {
        const Vector3 start = stage.cameraOffset;
        const Vector3 now = CameraTransform().position() - Spot().position();
        return Vector3::SignedAngle(Vector3(start.x, 0.0f, start.z), Vector3(now.x, 0.0f, now.z), Vector3::up());
    }
    void ClosePage() { OnLvlUpPageClosedEvent::Invoke(); }
};

struct RepresenterTest : ::testing::Test, RepresenterWorld {};

}  // namespace

TEST_F(RepresenterTest, TheModelStandsUprightFacingTheCameraInItsIdleStateWithItsKindsClips)
{
    stage.cameraOffset = {6.0f, 1.4f, -8.0f};  // off to one side, so facing it is a turn
    auto& clips = app.assets().Create<engine::AnimatorOverrideController>("ZebraClips");
    Info(AnimalKind::Zebra).animatorOverrideController = &clips;
    Load(0);
    UnlockPastureOf(AnimalKind::Zebra);

    AnimalRepresenter* model = Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(&model->transform().parent()->gameObject(), &Spot().gameObject());
    EXPECT_EQ(model->transform().localPosition(), Vector3::zero());
    const Vector3 forward = model->transform().forward();
    EXPECT_NEAR(forward.x, 0.6f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.z, -0.8f, 1e-4f);
    EXPECT_NEAR(model->transform().up().y, 1.0f, 1e-4f) << "upright";
    EXPECT_EQ(model->myAnmator->overrideController(), &clips);
    Frame();
    EXPECT_TRUE(model->myAnmator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(built.camera->myCamera->orthographicSize, model->CameraSize());
}

TEST_F(RepresenterTest, OnlyTheModelOfTheOpenPageStandsAndItGoesWhenThePageCloses)
{
    Load(0);
    UnlockPastureOf(AnimalKind::Cow);
    // A second page over the first (two unlocks in a row) shows its own model alone.
    UnlockPastureOf(AnimalKind::Rhino);
    Frame();
    ASSERT_EQ(Spot().childCount(), 1u);
    EXPECT_EQ(Model()->animalInfo, &Info(AnimalKind::Rhino));

    ClosePage();
    Frame();
    EXPECT_EQ(Spot().childCount(), 0u);
    EXPECT_EQ(Model(), nullptr);
}

TEST_F(RepresenterTest, TheCameraSwingsHalfASwingFirstThenFullSwingsBackAndForthAndStopsOnClose)
{
    Load(0);
    const float swing = stage.rotationTime;
    const float reach = stage.rotateSpeed * swing * 0.5f;  // degrees from the start to either end
    UnlockPastureOf(AnimalKind::Cow);
    const float opened = Now();
    EXPECT_NEAR(SwingAngle(), 0.0f, 1e-3f);

    // The turns: when the swing reverses and how far out it was.
    std::vector<float> turnTimes, turnAngles;
    float last = SwingAngle(), direction = 0.0f;
    while (Now() - opened < 3.2f * swing) {
        Frame();
        const float angle = SwingAngle();
        const float step = angle - last;
        if (direction != 0.0f && step * direction < 0.0f) {
            turnTimes.push_back(Now() - opened);
            turnAngles.push_back(last);
        }
        if (step != 0.0f) direction = step;
        last = angle;
        // The view turns with the camera: it looks at the spot across the ground all the way.
        const Vector3 toSpot = Spot().position() - CameraTransform().position();
        const Vector3 look = CameraTransform().forward();
        ASSERT_NEAR(Vector3::SignedAngle(Vector3(look.x, 0.0f, look.z), Vector3(toSpot.x, 0.0f, toSpot.z), Vector3::up()),
                    0.0f, 0.05f);
    }
    const float frame = static_cast<float>(kDt) * 1.5f;
    ASSERT_EQ(turnTimes.size(), 3u);
    const float expectedTimes[] = {0.5f * swing, 1.5f * swing, 2.5f * swing};
    const float expectedAngles[] = {reach, -reach, reach};  // first toward +yaw: the speed starts positive
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("turn " + std::to_string(i));
        EXPECT_NEAR(turnTimes[i], expectedTimes[i], frame);
        EXPECT_NEAR(turnAngles[i], expectedAngles[i], stage.rotateSpeed * frame);
    }

    ClosePage();
    const Vector3 stoppedAt = CameraTransform().position();
    RunFor(1.0f);
    EXPECT_EQ(CameraTransform().position(), stoppedAt) << "the camera stays where it stopped";
}

TEST(RepresenterCameraTest, TheNextPageStartsFromTheOriginTurningTheWayThePreviousSwingEnded)
{
    struct Case {
        float closeAfter;  // in units of rotationTime
        float firstTurn;   // sign of the next page's first step
    };
    const Case cases[] = {
        {0.3f, +1.0f},  // still on the first half swing
        {0.8f, -1.0f},  // turned once
        {1.7f, +1.0f},  // turned twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("closed after " + std::to_string(c.closeAfter) + " swings");
        RepresenterWorld t;
        t.Load(0);
        t.UnlockPastureOf(AnimalKind::Cow);
        t.RunFor(c.closeAfter * t.stage.rotationTime);
        t.ClosePage();
        t.Frame();

        t.UnlockPastureOf(AnimalKind::Giraffe);
        EXPECT_NEAR(t.SwingAngle(), 0.0f, 1e-3f) << "back at the origin";
        EXPECT_EQ(t.CameraTransform().position(), t.built.camera->originStartPoint);
        t.Frame();
        EXPECT_GT(t.SwingAngle() * c.firstTurn, 0.0f);
    }
}

TEST_F(RepresenterTest, TheModelCameraDrawsIntoThePagesPictureAndIsNeverTheMainCamera)
{
    Load(0);
    const engine::Camera& camera = *built.camera->myCamera;
    EXPECT_TRUE(camera.orthographic);
    EXPECT_EQ(camera.targetTexture, "LevelUpModelView");
    EXPECT_NE(camera.gameObject().tag(), "MainCamera");
    EXPECT_EQ(engine::Camera::FindMain(app.activeScene()), nullptr);
    EXPECT_EQ(Card("ModelView").GetComponent<engine::Image>()->sprite, camera.targetTexture);
}
