// The ranch's stick on a HUD canvas: a thumb anywhere steers, the HUD's buttons keep their presses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/PlayerControlContent.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "engine/app/Application.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/input/FloatingJoystick.h"

namespace {

using engine::Vector2;

struct HudJoystickTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    engine::Scene* scene = nullptr;
    FloatingJoystick* stick = nullptr;
    int clicks = 0;
    int started = 0;
    int ended = 0;
    // The channels are bound to the addresses of these functors, so they are fixture members and
    // stay in place for the whole test, where locals of SetUp would be gone.
    struct Count {
        int* n;
        void operator()() const { ++*n; }
    } onStarted{&started}, onEnded{&ended};

    void SetUp() override
    {
        // The width ratio to the reference resolution is 1170 / 1080, about 1.083 pixels per
        // canvas unit, and the button test converts with that number.
        app.SetScreenSize({1170, 2532});  // a phone held upright
        app.AddScene({"hud", [this](engine::Scene& s) {
                          scene = &s;
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          engine::GameObject& hud = s.CreateObject("HUD");
                          auto& canvas = hud.AddComponent<engine::Canvas>();
                          auto& scaler = hud.AddComponent<engine::CanvasScaler>();
                          scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
                          scaler.referenceResolution = {1080.0f, 1920.0f};
                          stick = &AddJoystick(s, canvas);
                          // A HUD button in the top-right corner, added after the stick.
                          auto& rect = hud.CreateChild("Settings").AddComponent<engine::RectTransform>();
                          // With both anchors in the corner, the offset of -100 is measured from
                          // there and the size delta is the button's full size.
                          rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
                          rect.SetSizeDelta({160.0f, 160.0f});
                          rect.SetAnchoredPosition({-100.0f, -100.0f});
                          rect.gameObject().AddComponent<engine::Image>().sprite = "Settings";
                          rect.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
        // Registration waits until the scene is loaded, because the manager that is given the
        // channels is created by the scene builder.
        OnDragStartedEvent::Register(OnDragStartedEvent::Callback::Bind(&onStarted));
        OnDragEndedEvent::Register(OnDragEndedEvent::Callback::Bind(&onEnded));
    }

    engine::EventSystem& events() { return scene->GetService<engine::EventSystem>(); }
};

TEST_F(HudJoystickTest, ThumbAnywhereOffTheButtonsSteers)
{
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
    // Pixels, not canvas units. The last two lie near the button but miss it: it spans roughly x
    // 975 to 1148 and y 2337 to 2510, so one thumb is below it and the other far to its left.
    const Vector2 presses[] = {{10.0f, 10.0f}, {585.0f, 1266.0f}, {1160.0f, 2000.0f}, {10.0f, 2520.0f}};
    int expected = 0;
    for (Vector2 at : presses) {
        SCOPED_TRACE(::testing::Message() << "thumb at (" << at.x << ", " << at.y << ")");
        events().PointerDown(0, at);
        // The counts run on through the loop, so a press that raised two starts would fail here,
        // and a release that raised two ends would fail below.
        EXPECT_EQ(started, ++expected);
        EXPECT_TRUE(stick->background->gameObject().activeSelf());
        // On this canvas the world position is in screen pixels, so it can be compared with the
        // thumb directly.
        const engine::Vector3 base = stick->background->position();
        EXPECT_NEAR(base.x, at.x, 0.1f);
        EXPECT_NEAR(base.y, at.y, 0.1f);
        events().PointerUp(0, at);
        EXPECT_EQ(ended, expected);
    }
}

TEST_F(HudJoystickTest, ButtonOverTheTouchAreaKeepsItsPress)
{
    // The button's centre is 100 canvas units in from the top and right edges, which is about
    // 108.3 pixels, giving roughly (1061.7, 2423.7).
    const Vector2 onButton{1170.0f - 100.0f * 1170.0f / 1080.0f, 2532.0f - 100.0f * 1170.0f / 1080.0f};
    events().PointerDown(0, onButton);
    events().PointerUp(0, onButton);
    EXPECT_EQ(clicks, 1);
    // The touch area lies under the button as well, so a press that reached both would steer and
    // click at once.
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
}

}  // namespace
