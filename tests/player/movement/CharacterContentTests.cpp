// The two characters as the content builders make them, on the ranch's own ground.
#include <gtest/gtest.h>

#include <memory>

#include "content/CharacterContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchGroundContent.h"
#include "content/RanchLayers.h"
#include "content/RanchLayout.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "core/events/OnDraggingEvent.h"
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/MemoryStore.h"
#include "player/movement/CharacterColliderHndler.h"
#include "player/movement/CharacterData.h"
#include "player/movement/CharacterMoveState.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/RiderMoveState.h"

namespace {

using engine::Vector3;

// Keeps the camera offsets in the order they were raised, so a test can check how many changes
// came as well as their values. The listener is bound to this object's address, so the log has to
// stay where it is while the channel can still call it.
struct OffsetLog {
    std::vector<Vector3> offsets;
    void On(Vector3 v) { offsets.push_back(v); }
};

// Builds the content assets once and a scene with both characters on the ranch ground, then runs
// one frame, so each test starts from a loaded scene with the hunter standing idle. Tests reach
// the characters through the raw pointers, which the scene builder fills in.
struct CharacterContentTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    PlayerData* playerData = nullptr;
    CharacterContent content;
    engine::GameObject* hunter = nullptr;
    engine::GameObject* rider = nullptr;
    OffsetLog log;

    void SetUp() override
    {
        PlayerDataTuning tuning = DefaultPlayerDataTuning();
        // Pins the full speed at 6, so the distance covered in the walking test doesn't hang on
        // the default tuning.
        tuning.speed.defaulValue = 6.0f;
        playerData = &CreatePlayerData(app.assets(), tuning);
        content = CreateCharacterContent(app.assets());
        // The builder reads content and playerData through the captured this, so both are set
        // before the scene is loaded.
        app.AddScene({"ranch", [this](engine::Scene& s) {
                          auto& manager = s.CreateObject("events").AddComponent<GameEventsManager>();
                          manager.AssignChannels(s.app().assets());
                          // The listener goes on before the characters are added, so an offset
                          // raised while they are being set up is logged too. A test that counts
                          // offsets clears the log first.
                          manager.SetCameraLocalOffsetFromTargetEvent->RegisterListener(
                              SetCameraLocalOffsetFromTargetEvent::Callback::Bind<&OffsetLog::On>(&log));
                          AddRanchGround(s);
                          hunter = &AddHunterCharacter(s, content, *playerData);
                          rider = &AddHorseRiderCharacter(s, content, *playerData);
                      }});
        app.LoadScene(0);
        app.Frame(0.02);
    }
};

}  // namespace

TEST_F(CharacterContentTest, CreatingTheContentTwiceFindsTheSameAssets)
{
    // SetUp has already created the content once, so this count includes it, and any asset made
    // anew by the second call would raise it.
    const std::size_t count = app.assets().count();
    const CharacterContent again = CreateCharacterContent(app.assets());
    EXPECT_EQ(app.assets().count(), count);
    EXPECT_EQ(again.hunterData, content.hunterData);
    EXPECT_EQ(again.riderController, content.riderController);
    EXPECT_EQ(again.footStepDust, content.footStepDust);
}

TEST_F(CharacterContentTest, BothCharactersAreCompleteAndOnlyTheHunterIsActive)
{
    const struct {
        engine::GameObject* character;
        const char* model;
        bool active;
        CharacterData* data;
    } cases[] = {{hunter, "Hunter", true, content.hunterData}, {rider, "HorseRider", false, content.riderData}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        engine::GameObject& go = *c.character;
        EXPECT_EQ(go.activeSelf(), c.active);
        // Exact equality holds even though a frame has run: gravity is off and no drag has begun,
        // so nothing has moved the hunter from the start point.
        EXPECT_EQ(go.transform().position(), RanchLayout::PlayerStart());
        EXPECT_TRUE(go.CompareTag("Player"));
        EXPECT_EQ(go.layer(), RanchLayers::Player);
        auto* body = go.GetComponent<engine::Rigidbody>();
        // Asserted rather than expected, because the next check dereferences the body and a null
        // has to end the test here.
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->useGravity);
        EXPECT_NE(go.GetComponent<engine::CapsuleCollider>(), nullptr);
        auto* movement = go.GetComponent<CharacterMovment>();
        ASSERT_NE(movement, nullptr);
        EXPECT_EQ(go.GetComponent<CharacterColliderHndler>()->CharacterController, movement);
        EXPECT_EQ(movement->data, c.data);
        ASSERT_NE(movement->idleState, nullptr);
        ASSERT_NE(movement->moveState, nullptr);
        EXPECT_EQ(movement->moveState->Parent(), &go.transform());
        // The rider's root is inactive, so true is passed to take inactive objects into the
        // search.
        auto* renderer = go.GetComponentInChildren<engine::MeshRenderer>(true);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->model, c.model);
        // The animator has to sit on a direct child of the character, neither on the root nor
        // deeper down.
        EXPECT_EQ(movement->moveState->CharacterAnimator()->gameObject().transform().parent(), &go.transform());
        EXPECT_EQ(c.data->marketLayer, engine::LayerMask::Layer(RanchLayers::MarketFloor));
        EXPECT_EQ(c.data->wildHuntLayer, engine::LayerMask::Layer(RanchLayers::WildHuntFloor));
        EXPECT_NE(c.data->footStepParticle, nullptr);
    }
    // The loop only shows that each move state exists. These casts tell the kinds apart, as
    // dynamic_cast gives null when the object is of another type.
    EXPECT_NE(dynamic_cast<CharacterMoveState*>(hunter->GetComponent<CharacterMovment>()->moveState), nullptr);
    EXPECT_NE(dynamic_cast<RiderMoveState*>(rider->GetComponent<CharacterMovment>()->moveState), nullptr);
}

TEST_F(CharacterContentTest, TheHunterControllerWalksOnALightDragAndRunsOnAFirmOne)
{
    engine::Animator& animator = *hunter->GetComponent<CharacterMovment>()->moveState->CharacterAnimator();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    OnDragStartedEvent::Invoke();
    // The strength changes within a single drag, and the last row goes back to 0.1 so that the way
    // from Run to Walk is covered as well as the way up.
    const struct {
        float strength;
        const char* state;
    } cases[] = {{0.1f, "Walk"}, {0.8f, "Run"}, {0.1f, "Walk"}};
    for (const auto& c : cases) {
        // The drag is raised again before each frame, as a held finger would do, and three frames
        // give the animator time to change state before it is checked.
        for (int i = 0; i < 3; ++i) {
            OnDraggingEvent::Invoke({{1.0f, 0.0f}, c.strength});
            app.Frame(0.02);
        }
        EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.strength;
    }
    OnDragEndedEvent::Invoke();
    // The character eases to a stop after the drag ends, so Idle isn't expected at once: 30 frames
    // of 0.02 s allow 0.6 s for it.
    for (int i = 0; i < 30; ++i) app.Frame(0.02);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(CharacterContentTest, TheRiderControllerGallopsWhileRunning)
{
    engine::Animator& animator = *rider->GetComponent<CharacterMovment>()->moveState->CharacterAnimator();
    // Swaps the active character, as the rider starts out inactive. The parameter is then set by
    // hand with no drag raised, so the test covers the controller's transitions rather than the
    // move state that would drive them.
    hunter->SetActive(false);
    rider->SetActive(true);
    animator.SetBool("IsRunning", true);
    app.Frame(0.02);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    animator.SetBool("IsRunning", false);
    app.Frame(0.02);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(CharacterContentTest, TheHunterWalksUpThePathOntoTheWildHuntGround)
{
    // Drops whatever was logged during setup, so the count below covers this walk alone.
    log.offsets.clear();
    OnDragStartedEvent::Invoke();
    // North (a drag up the screen: world −x) for six seconds at 6 m/s, past the path's start.
    for (int i = 0; i < 300; ++i) {
        // 300 frames of 0.02 s at 6 m/s give at most 36 m. The real distance west is a little
        // less, because the first strides go along the old heading while the hunter is still
        // turning.
        OnDraggingEvent::Invoke({{0.0f, 1.0f}, 1.0f});
        app.Frame(0.02);
    }
    EXPECT_LT(hunter->transform().position().x, -(RanchLayout::kPathStart + 1.0f));
    EXPECT_EQ(hunter->GetComponent<CharacterMovment>()->CurrentUnderSurface(), UnderSurfaceType::WildHuntFloor);
    // The first step of a move counts as market floor and raises a zero offset, and reaching the
    // wild-hunt floor raises the second. Steps that stay on the same floor raise nothing, so a
    // long walk still gives exactly two. This is an assert because the lines below index both
    // entries.
    ASSERT_EQ(log.offsets.size(), 2u);
    EXPECT_EQ(log.offsets[0], Vector3::zero());
    EXPECT_EQ(log.offsets[1], Vector3(4.5f, 0.0f, 0.0f));
}
