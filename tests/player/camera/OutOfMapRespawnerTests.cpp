// The volume below the map puts a fallen player back on the market floor, and nothing else.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "content/PlayerControlContent.h"
#include "content/RanchLayout.h"
#include "core/events/GameEventsManager.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "player/camera/OutOfMapRespawner.h"
#include "player/movement/CharacterColliderHndler.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/UnderSurfaceType.h"
#include "tests/player/camera/CameraTestScene.h"

namespace {

using cameratest::Near;
using engine::Vector3;

const Vector3 kAbove{0.0f, 30.0f, 0.0f};
const Vector3 kInside{2.0f, -20.0f, 1.0f};

struct OutOfMapRespawnerTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::GameObject* character = nullptr;

    // A body whose shape carries `tag`, reaching its (switched-off) movement through the handler,
    // above a volume of its own or the ranch's.
    void Load(const std::string& tag, bool ranchVolume = false)
    {
        app.AddScene({"fall", [this, tag, ranchVolume](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          if (ranchVolume) {
                              AddOutOfMapVolume(s);
                          } else {
                              engine::GameObject& volume = s.CreateObject("OutOfMapVolume");
                              volume.transform().SetPosition({0.0f, -20.0f, 0.0f});
                              auto& box = volume.AddComponent<engine::BoxCollider>();
                              box.size = {100.0f, 10.0f, 100.0f};
                              box.isTrigger = true;
                              box.isStatic = true;
                              volume.AddComponent<OutOfMapRespawner>();
                          }

                          character = &s.CreateObject("Hunter");
                          character->transform().SetPosition(kAbove);
                          auto& body = character->AddComponent<engine::Rigidbody>();
                          body.isKinematic = true;
                          body.useGravity = false;
                          // Only its transform is used here; its states are someone else's test.
                          character->AddComponent<CharacterMovment>().SetEnabled(false);
                          engine::GameObject& shape = character->CreateChild("Collider");
                          shape.SetTag(tag);
                          shape.AddComponent<engine::SphereCollider>();
                          shape.AddComponent<CharacterColliderHndler>().CharacterController =
                              character->GetComponent<CharacterMovment>();
                      }});
        app.LoadScene(app.sceneCount() - 1);
        for (int i = 0; i < 3; ++i) app.Frame(0.02);
    }

    // Falls to `where` and reports where it ends up a few steps later.
    Vector3 FallTo(Vector3 where)
    {
        character->transform().SetPosition(where);
        for (int i = 0; i < 3; ++i) app.Frame(0.02);
        return character->transform().position();
    }
};

TEST_F(OutOfMapRespawnerTest, OnlyAPlayerShapeIsPutBack)
{
    struct Case {
        const char* tag;
        bool respawned;
    };
    for (const Case& c : {Case{"Player", true}, Case{"Untagged", false}, Case{"Animal", false}}) {
        SCOPED_TRACE(c.tag);
        Load(c.tag);
        EXPECT_TRUE(Near(FallTo(kInside), c.respawned ? OutOfMapRespawner::kRespawnPoint : kInside));
    }
}

TEST_F(OutOfMapRespawnerTest, RanchVolumeCatchesAFallAnywhereBelowTheGrounds)
{
    using namespace RanchLayout;
    Load("Player", true);
    const Vector3 falls[] = {
        {0.0f, -18.0f, 0.0f},                                                   // under the market
        {kMarketHalfSize + 10.0f, -18.0f, -kMarketHalfSize - 10.0f},                     // past its corner
        {-(kWildCentreNorth + kWildHalfLength) - 10.0f, -18.0f, kWildHalfWidth + 10.0f},  // past the wild hunt
    };
    for (const Vector3& fall : falls) {
        SCOPED_TRACE(::testing::PrintToString(fall));
        EXPECT_TRUE(Near(FallTo(fall), OutOfMapRespawner::kRespawnPoint));
    }
    EXPECT_TRUE(Near(FallTo({0.0f, -2.0f, 0.0f}), {0.0f, -2.0f, 0.0f}));  // just under a floor: not yet
}

// Characters have no gravity: a player put back in the air would walk on in the air. The ranch's
// hunter lands on the market floor under the respawn point and walks off along it.
TEST(OutOfMapRespawnerRanchTest, APlayerFallingOffTheRanchIsPutBackOnTheMarketFloor)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 5, 1080, 1920);
    host.Run(0.5);
    auto* hunter = host.app().activeScene().FindObjectOfType<CharacterMovment>();
    ASSERT_NE(hunter, nullptr);
    const float floor = RanchLayout::PlayerStart().y;  // the top of the market floor

    hunter->transform().SetPosition({0.0f, -18.0f, 0.0f});  // fallen through, into the volume
    host.Run(0.1);
    const Vector3 point = OutOfMapRespawner::kRespawnPoint;
    EXPECT_TRUE(Near(hunter->transform().position(), {point.x, floor, point.z}))
        << ::testing::PrintToString(hunter->transform().position());

    // A drag up the screen walks it north along the floor, not above it.
    host.PointerDown(0, 540.0f, 500.0f);
    host.Frame(GameHost::kFrameSeconds);
    for (int i = 0; i < 30; ++i) {
        host.PointerMove(0, 540.0f, 720.0f + (i % 2));
        host.Frame(GameHost::kFrameSeconds);
    }
    host.PointerUp(0, 540.0f, 720.0f);
    host.Run(1.0);
    const Vector3 walked = hunter->transform().position();
    EXPECT_LT(walked.x, point.x - 1.0f) << "it walked north";
    EXPECT_NEAR(walked.y, floor, 1e-4f);
    EXPECT_EQ(hunter->CurrentUnderSurface(), UnderSurfaceType::MarketFloor);
}

}  // namespace
