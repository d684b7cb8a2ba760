// The screen-space signs around a catch: the catch bar following an animal and draining over the
// catch time, the level-lock sign's 2-second life, and the full-backpack sign.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "content/HuntFeedbackContent.h"
#include "core/events/GameEventsManager.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hunting/feedback/AnimalLock.h"
#include "hunting/feedback/AnimalLockHandler.h"
#include "hunting/feedback/AnimalsHP.h"
#include "hunting/feedback/AnimalsHPHandler.h"
#include "hunting/feedback/CharacterMaxSign.h"
#include "hunting/feedback/CharacterMaxSignHandler.h"

using engine::Vector3;

namespace {

// Drives the catch bar, the lock sign and the max sign through a small scene, one frame at a time.
// The fixture builds a camera, a HUD canvas and one animal, and AddHuntFeedback hangs the sign
// handlers on them. Each test asks a handler for a sign, moves the animal or lets frames pass,
// then reads the sign's place, fill or active flag. Because 0.125 has an exact binary form, a
// number of frames stands for an exact time, and the tests can look at the very frame on which a
// sign ends.
constexpr double kDt = 0.125;  // eight frames to a second, exactly

// Compares x and y only, in pixels; z is left out because a sign's depth plays no part in where it
// appears on the screen. It returns an AssertionResult so that a failure prints both points.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-2f)
{
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                       << expected.y << ")";
}

// A 1000 x 2000 screen; the camera at the origin looks along +z with a 90-degree view, so a
// point 10 m ahead lands at (500 + 100 x, 1000 + 100 y) pixels.
struct HuntFeedbackSignsTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>(), 7};
    // These pointers do not own anything. The scene's build callback fills them in, so they are
    // null until SetUp has run.
    engine::Camera* camera = nullptr;
    engine::Canvas* hud = nullptr;
    engine::GameObject* animal = nullptr;
    HuntFeedback feedback;

    void SetUp() override
    {
        app.SetScreenSize({1000, 2000});
        app.AddScene({"t", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          camera = &s.CreateObject("camera").AddComponent<engine::Camera>();
                          // At 90 degrees the half height of the view equals the distance: 10 m
                          // ahead, 10 m of height fill the 1000 pixels above the centre, which
                          // gives the 100 pixels per metre used by the expected positions.
                          camera->fieldOfView = 90.0f;
                          hud = &s.CreateObject("HUD").AddComponent<engine::Canvas>();
                          animal = &s.CreateObject("animal");
                          animal->transform().SetPosition({0.0f, 0.0f, 10.0f});
                          feedback = AddHuntFeedback(s, *hud, *camera);
                      }});
        app.LoadScene(0);
        // One frame has already passed when a test body starts, so the tests count time from the
        // spawn and not from zero.
        app.Frame(kDt);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) app.Frame(kDt);
    }
};

// ---- Catch bar ----

TEST_F(HuntFeedbackSignsTest, HandlersAreTheSceneSingletons)
{
    EXPECT_EQ(AnimalsHPHandler::Instance(), feedback.catchBars);
    EXPECT_EQ(AnimalLockHandler::Instance(), feedback.lockSigns);
    EXPECT_EQ(CharacterMaxSignHandler::Instance(), feedback.maxSign);
}

TEST_F(HuntFeedbackSignsTest, CatchBarFollowsTheMovingAnimalWithTheOffset)
{
    AnimalsHP* bar = AnimalsHPHandler::Instance()->SpawnHpBar(animal->transform(), 2.0f);
    ASSERT_NE(bar, nullptr);
    const Vector3 offset = HuntFeedbackValues().catchBarOffset;
    EXPECT_TRUE(bar->gameObject().activeInHierarchy());
    EXPECT_EQ(&bar->transform().parent()->gameObject(), &feedback.catchBars->gameObject());
    // No frame has run since the spawn, so SpawnHpBar itself has to place the bar. The offset is
    // added in pixels after the projection.
    EXPECT_TRUE(Near(bar->transform().position(), Vector3(500.0f, 1000.0f, 0.0f) + offset));
    animal->transform().SetPosition({1.0f, 2.0f, 10.0f});
    Frames(1);
    EXPECT_TRUE(Near(bar->transform().position(), Vector3(600.0f, 1200.0f, 0.0f) + offset));
    animal->transform().SetPosition({-3.0f, 0.0f, 10.0f});
    Frames(1);
    EXPECT_TRUE(Near(bar->transform().position(), Vector3(200.0f, 1000.0f, 0.0f) + offset));
}

TEST_F(HuntFeedbackSignsTest, CatchBarDrainsOverTheCatchTimeAndIsEmptyWhenItEnds)
{
    AnimalsHP* bar = AnimalsHPHandler::Instance()->SpawnHpBar(animal->transform(), 1.0f);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->barImage->fillAmount(), 1.0f);
    // With a catch time of 1 s each frame takes 0.125 off the fill, so seven frames lead from
    // 0.875 down to 0.125 with the bar still shown.
    const float expected[] = {0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f};
    for (float fill : expected) {
        Frames(1);
        EXPECT_NEAR(bar->barImage->fillAmount(), fill, 1e-4f);
        EXPECT_TRUE(bar->gameObject().activeSelf());
    }
    Frames(1);  // exactly the catch time
    EXPECT_FLOAT_EQ(bar->barImage->fillAmount(), 0.0f);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_FALSE(bar->isUpdatingValid);
    // The callback is emptied together with the bar's end, so an escape reported later finds
    // nothing to call on a pooled bar.
    EXPECT_FALSE(bar->onAnimalEscaped);
}

TEST_F(HuntFeedbackSignsTest, EscapeAtHalfTimeHidesTheBarHalfFull)
{
    AnimalsHP* bar = AnimalsHPHandler::Instance()->SpawnHpBar(animal->transform(), 1.0f);
    // Four frames are 0.5 s of a 1 s catch, so half of the bar is left.
    Frames(4);
    ASSERT_TRUE(bar->onAnimalEscaped);
    bar->onAnimalEscaped();
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_NEAR(bar->barImage->fillAmount(), 0.5f, 1e-4f);
    EXPECT_FALSE(bar->onAnimalEscaped);
    // Another full second is more than the half that was left; a bar that still updated would be
    // empty by now.
    Frames(8);
    EXPECT_NEAR(bar->barImage->fillAmount(), 0.5f, 1e-4f);  // no longer updated
}

TEST_F(HuntFeedbackSignsTest, PooledBarsAreReusedAndStartFull)
{
    // Collects the distinct bars handed out. Only one is out at a time, so six rounds may not need
    // more than the pool was filled with at the start.
    std::set<AnimalsHP*> seen;
    for (int round = 0; round < 6; ++round) {
        AnimalsHP* bar = AnimalsHPHandler::Instance()->SpawnHpBar(animal->transform(), 0.5f);
        ASSERT_NE(bar, nullptr);
        // A reused bar was drained in an earlier round, so the spawn has to fill it again.
        EXPECT_FLOAT_EQ(bar->barImage->fillAmount(), 1.0f) << round;
        seen.insert(bar);
        Frames(5);  // runs out and goes back
        EXPECT_FALSE(bar->gameObject().activeSelf());
    }
    EXPECT_LE(seen.size(), static_cast<std::size_t>(CreateAnimalsHPPrefab(app.assets()).initialPoolSize));
}

TEST_F(HuntFeedbackSignsTest, BarOfAnAnimalThatIsGoneGoesBackToThePool)
{
    AnimalsHP* bar = AnimalsHPHandler::Instance()->SpawnHpBar(animal->transform(), 3.0f);
    animal->scene().Destroy(*animal);
    // Only 0.25 s of the 3 s catch time pass, so the bar can't be hidden by running out; the
    // missing animal must be the cause.
    Frames(2);
    EXPECT_FALSE(bar->gameObject().activeSelf());
}

// ---- Lock sign ----

TEST_F(HuntFeedbackSignsTest, LockSignShowsTheLevelFollowsTheAnimalAndGoesAfterTwoSeconds)
{
    int ended = 0;
    AnimalLock* lock = AnimalLockHandler::Instance()->SpawnLock(animal->transform(), 7, [&] { ++ended; });
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->levelText->text, "7");
    EXPECT_TRUE(lock->gameObject().activeSelf());
    EXPECT_TRUE(lock->myAnimation->isPlaying());
    // Unlike the catch bar, the lock sign sits right on the projected point, with no offset.
    EXPECT_TRUE(Near(lock->transform().position(), {500.0f, 1000.0f, 0.0f}));
    animal->transform().SetPosition({2.0f, -1.0f, 10.0f});
    Frames(1);
    EXPECT_TRUE(Near(lock->transform().position(), {700.0f, 900.0f, 0.0f}));
    // With the frame above this makes 15 frames; the sixteenth reaches the 2 seconds.
    Frames(14);  // 1.875 s
    EXPECT_TRUE(lock->gameObject().activeSelf());
    EXPECT_EQ(ended, 0);
    Frames(1);  // 2 s
    EXPECT_FALSE(lock->gameObject().activeSelf());
    EXPECT_EQ(ended, 1);
    // Three more seconds, longer than a whole sign's life, show that the end is reported once and
    // not again.
    Frames(24);
    EXPECT_EQ(ended, 1);
}

// The animal keeps its sign until the sign ends, and asks for one each frame it is seen.
TEST_F(HuntFeedbackSignsTest, AnAnimalInViewShowsTheSignAgainEveryTwoSeconds)
{
    AnimalLock* current = nullptr;
    std::vector<float> shownAt;
    for (int frame = 0; frame < 48; ++frame) {  // six seconds in view
        if (!current) {
            // The end callback clears current, which lets the next pass ask for a new sign.
            // Without that the loop would show a single sign.
            current = AnimalLockHandler::Instance()->SpawnLock(animal->transform(), 3, [&] { current = nullptr; });
            shownAt.push_back(app.time().time());
        }
        app.Frame(kDt);
    }
    // Signs of 16 frames each start at passes 0, 16 and 32; the one that would follow at 48 falls
    // outside the loop.
    ASSERT_EQ(shownAt.size(), 3u);
    for (std::size_t i = 1; i < shownAt.size(); ++i) {
        EXPECT_GE(shownAt[i] - shownAt[i - 1], 2.0f - 1e-4f);
        // A new sign may come up to one frame late, since the request is made only once per frame.
        EXPECT_LE(shownAt[i] - shownAt[i - 1], 2.0f + kDt + 1e-4f);
    }
}

// ---- Max sign ----

TEST_F(HuntFeedbackSignsTest, MaxSignAppearsAfterTheDelayOverTheTargetThenBounces)
{
    CharacterMaxSignHandler& handler = *CharacterMaxSignHandler::Instance();
    // The target is a child 2 m above the animal, so it projects to y = 1000 + 200. Moving only
    // the animal later checks that the sign follows the child's world position.
    engine::GameObject& head = animal->CreateChild("head");
    head.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    handler.SpawnMaxSignWitDelay(head.transform(), 1.5f);
    Frames(11);  // 1.375 s
    EXPECT_EQ(handler.currentMaxSign, nullptr);
    Frames(1);  // 1.5 s
    CharacterMaxSign* sign = handler.currentMaxSign;
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->gameObject().activeSelf());
    EXPECT_TRUE(sign->myAnimation->IsPlaying("SpawnAnim"));
    EXPECT_TRUE(Near(sign->transform().position(), {500.0f, 1200.0f, 0.0f}));
    animal->transform().SetPosition({1.0f, 0.0f, 10.0f});
    Frames(3);  // past the spawn clip's end
    EXPECT_TRUE(Near(sign->transform().position(), {600.0f, 1200.0f, 0.0f}));
    EXPECT_TRUE(sign->myAnimation->IsPlaying("MaxSignBounce"));
    Frames(16);
    EXPECT_TRUE(sign->myAnimation->IsPlaying("MaxSignBounce"));  // loops until hidden

    handler.DisableMaxSign();
    EXPECT_EQ(handler.currentMaxSign, nullptr);
    EXPECT_FALSE(sign->gameObject().activeSelf());
}

TEST_F(HuntFeedbackSignsTest, MaxSignShowsOnlyOneSignAtATime)
{
    CharacterMaxSignHandler& handler = *CharacterMaxSignHandler::Instance();
    handler.SpawnMaxSign(animal->transform());
    CharacterMaxSign* first = handler.currentMaxSign;
    // The sign already shown goes at the request, not when the new delay ends.
    handler.SpawnMaxSignWitDelay(animal->transform(), 0.5f);
    EXPECT_EQ(handler.currentMaxSign, nullptr);  // hidden while the next one waits
    EXPECT_FALSE(first->gameObject().activeSelf());
    Frames(4);
    ASSERT_NE(handler.currentMaxSign, nullptr);
    std::vector<CharacterMaxSign*> signs;
    handler.gameObject().GetComponentsInChildren(signs);
    EXPECT_EQ(signs.size(), 1u);
}

// Emptying the backpack before the delay is over must not let the sign pop up afterwards.
TEST_F(HuntFeedbackSignsTest, DisablingDuringTheDelayDropsTheWaitingSign)
{
    CharacterMaxSignHandler& handler = *CharacterMaxSignHandler::Instance();
    handler.SpawnMaxSignWitDelay(animal->transform(), 1.5f);
    Frames(4);
    handler.DisableMaxSign();
    // Two seconds carry the test well past the 1.5 s mark, where a request that was still waiting
    // would have set currentMaxSign.
    Frames(16);
    EXPECT_EQ(handler.currentMaxSign, nullptr);
}

}  // namespace
