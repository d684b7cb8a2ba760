// The hunter that comes alive sets the camera's distance: the rider backs the camera off to see
// more of the field around the horse, and the hunter on foot brings it back to its start offset.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/host/GameHost.h"
#include "content/PlayerControlContent.h"
#include "engine/store/MemoryStore.h"
#include "hunting/hunter/Hunter.h"
#include "player/camera/CameraMovment.h"

namespace {

using engine::Vector3;

testing::AssertionResult Near(const Vector3& actual, const Vector3& expected)
{
    if (Vector3::Distance(actual, expected) <= 1e-3f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not " << testing::PrintToString(expected);
}

}  // namespace

TEST(HunterCameraOffsetTest, EnablingTheRiderBacksTheCameraOffAndTheHunterOnFootBringsItBack)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 3, 1080, 1920);
    host.Run(0.5);
    engine::Scene& scene = host.app().activeScene();
    std::vector<Hunter*> hunters;
    scene.FindObjectsOfType<Hunter>(hunters, true);
    Hunter* onFoot = nullptr;
    Hunter* rider = nullptr;
    for (Hunter* h : hunters) (h->IsRiding() ? rider : onFoot) = h;
    ASSERT_NE(onFoot, nullptr);
    ASSERT_NE(rider, nullptr);
    CameraMovment& camera = *scene.FindObjectOfType<CameraMovment>();
    const Vector3 start = DefaultCameraRigTuning().positionFromTarget;
    ASSERT_TRUE(Near(camera.currentCameraOffset, start));

    // The stable's swap: one character off, the other on; the offset tweens over a second.
    struct Swap {
        const char* what;
        Hunter* off;
        Hunter* on;
        Vector3 offset;
    };
    const Vector3 riding{36.0f, 36.0f, 0.0f};  // the rider's view, higher and further back
    for (const Swap& s : {Swap{"mounting", onFoot, rider, riding},
                          Swap{"leaving the horse", rider, onFoot, start}}) {
        SCOPED_TRACE(s.what);
        s.off->gameObject().SetActive(false);
        s.on->gameObject().SetActive(true);
        host.Run(0.5);
        EXPECT_FALSE(Near(camera.currentCameraOffset, s.offset)) << "still on its way";
        host.Run(0.75);
        EXPECT_TRUE(Near(camera.currentCameraOffset, s.offset));
        EXPECT_NEAR(camera.transform().position().y, s.offset.y, 1e-3f) << "the rig's height is the offset's";
    }
}
