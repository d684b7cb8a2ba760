// The ranch's camera rig frames the hunter on a phone held upright, and the screen's axes match
// the way the move states read a drag (right: world +z, up: world -x).
#include <gtest/gtest.h>

#include <memory>

#include "content/PlayerControlContent.h"
#include "content/RanchLayout.h"
#include "core/events/GameEventsManager.h"
#include "core/events/SetCameraTargetEvent.h"
#include "engine/app/Application.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "player/camera/CameraMovment.h"
#include "tests/player/camera/CameraTestScene.h"

namespace {

using engine::Vector3;

struct CameraRigContentTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::Scene* scene = nullptr;
    CameraMovment* rig = nullptr;
    engine::GameObject* hunter = nullptr;

    void SetUp() override
    {
        app.SetScreenSize({390, 844});
        app.AddScene({"ranch", [this](engine::Scene& s) {
                          scene = &s;
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          rig = &AddCameraRig(s);
                          hunter = &s.CreateObject("Hunter");
                          hunter->transform().SetPosition(RanchLayout::PlayerStart());
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
    }
};

TEST_F(CameraRigContentTest, MainCameraFramesTheHunterWithDragAxesOnScreen)
{
    engine::Camera* camera = engine::Camera::FindMain(*scene);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(&camera->gameObject(), rig->cameraLocal);
    EXPECT_EQ(camera->transform().parent(), &rig->transform());

    SetCameraTargetEvent::Invoke(&hunter->transform());
    for (int i = 0; i < 10; ++i) app.Frame(0.02);
    const Vector3 start = RanchLayout::PlayerStart();
    const Vector3 centre = camera->WorldToScreenPoint(start);
    EXPECT_NEAR(centre.x, 195.0f, 0.5f);
    EXPECT_NEAR(centre.y, 422.0f, 0.5f);
    EXPECT_GT(centre.z, 0.0f);

    const Vector3 east = camera->WorldToScreenPoint(start + Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_GT(east.x, centre.x + 5.0f);
    EXPECT_NEAR(east.y, centre.y, 0.5f);
    const Vector3 up = camera->WorldToScreenPoint(start + Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_GT(up.y, centre.y + 5.0f);
    EXPECT_NEAR(up.x, centre.x, 0.5f);

    // A hunter of about 1.8 m stands a readable height on screen, and the view is wide enough
    // to see where he is going.
    const Vector3 head = camera->WorldToScreenPoint(start + Vector3(0.0f, 1.8f, 0.0f));
    EXPECT_GT(head.y - centre.y, 30.0f);
    EXPECT_LT(head.y - centre.y, 120.0f);
    const Vector3 edge = camera->WorldToScreenPoint(start + Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_LT(edge.x, 390.0f);
}

}  // namespace
