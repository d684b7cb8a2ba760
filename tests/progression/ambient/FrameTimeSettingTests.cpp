// The settings panel's frame-time toggle: stored under the save prefix, off on a fresh install,
// and the overlay's object active exactly while it is on, from the start and after each tap.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "content/AmbientContent.h"
#include "content/AudioContent.h"
#include "engine/app/Application.h"
#include "engine/render/DebugLabels.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "progression/settings/Setting.h"

namespace {

constexpr const char* kKey = "#SAVE_KEY#_ShowFrameTime";

// The HUD's settings panel and the ambient pieces, as the ranch builds them; the store survives
// a reopen of the scene.
struct FrameTimeScene {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    RanchAudio audio;
    Setting* setting = nullptr;
    AmbientScene ambient;

    // The stored value has to be in the store before LoadScene, because the panel and the overlay
    // take their first state from it. With nullopt nothing is written and the key stays absent,
    // which is the fresh-install case.
    explicit FrameTimeScene(std::optional<int> stored = std::nullopt)
    {
        if (stored) app.store().SetInt(kKey, *stored);
        audio = CreateRanchAudio(app.assets());
        // This builder fills in setting and ambient, so both point into the scene it built last.
        // The panel comes before the ambient effects because AddAmbientEffects takes the Setting.
        app.AddScene({"t", [this](engine::Scene& s) {
                          AddAudioManager(s, audio);  // the toggles click
                          auto& hud = s.CreateObject("HUD").AddComponent<engine::Canvas>();
                          setting = &AddSettingsPanel(s, hud.transform(), audio);
                          ambient = AddAmbientEffects(s, setting);
                      }});
        app.LoadScene(0);
    }
    // Loads the same scene entry on the same app, so whatever the taps wrote to the MemoryStore is
    // still there for the new panel to read.
    void Reopen() { app.LoadScene(0); }
    engine::KeyValueStore& store() { return app.store(); }
    bool overlayShown() const { return ambient.frameTimeDisplay->activeSelf(); }
    std::size_t labels() { return app.activeScene().GetService<engine::DebugLabels>().labels().size(); }
    const std::string& icon() const { return setting->frameTimeIcon->sprite; }
    // Invokes onClick directly, without a touch position. The ASSERT returns from Tap alone, so
    // after a missing button the calling test still runs on.
    void Tap()
    {
        engine::Transform* button = setting->transform().Find("SettingPanel/FrameTimeButton");
        ASSERT_NE(button, nullptr);
        button->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    }
};

}  // namespace

TEST(FrameTimeSettingTest, StoredValueShowsTheOverlayExactlyWhenOne)
{
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool shown;
    };
    // The 2 case pins the rule to exactly 1: a plain non-zero test would show the overlay there.
    const Case cases[] = {
        {"fresh install: off", std::nullopt, false},
        {"1: on", 1, true},
        {"0: off", 0, false},
        {"2: off", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimeScene t(c.stored);
        t.app.Frame(1.0 / 60.0);
        EXPECT_EQ(Setting::IsFrameTimeShown(t.store()), c.shown);
        EXPECT_EQ(t.overlayShown(), c.shown);
        // The overlay accounts for one debug label per frame and nothing else in this scene adds
        // one, so the count tells whether it really drew.
        EXPECT_EQ(t.labels(), c.shown ? 1u : 0u);
        EXPECT_EQ(t.icon(), c.shown ? "FrameTimeOn" : "FrameTimeOff");
        EXPECT_EQ(t.store().HasKey(kKey), c.stored.has_value()) << "written only by its toggle";
        EXPECT_FALSE(t.store().HasKey("ShowFrameTime")) << "not one of the unprefixed settings";
    }
}

TEST(FrameTimeSettingTest, EachTapFlipsTheOverlayAndTheChoiceOutlivesAReopen)
{
    FrameTimeScene t;
    t.app.Frame(1.0 / 60.0);
    ASSERT_FALSE(t.overlayShown());

    t.Tap();
    // The -99 default is neither of the two values a toggle stores, so a missing key cannot pass
    // for off.
    EXPECT_EQ(t.store().GetInt(kKey, -99), 1);
    EXPECT_EQ(t.icon(), "FrameTimeOn");
    EXPECT_TRUE(t.overlayShown());
    // The object becomes active within the tap, but its label is only there once a frame has run.
    t.app.Frame(1.0 / 60.0);
    EXPECT_EQ(t.labels(), 1u) << "drawn from the next frame";
    EXPECT_FALSE(t.store().HasKey("Vibrate"));
    EXPECT_EQ(t.store().GetInt("Sound", -99), 1) << "the other toggles keep their state";

    t.Reopen();
    t.app.Frame(1.0 / 60.0);
    EXPECT_TRUE(t.overlayShown()) << "shown again after the reopen";
    EXPECT_EQ(t.icon(), "FrameTimeOn");
    EXPECT_EQ(t.labels(), 1u);

    t.Tap();
    // Switching off stores an explicit 0 and keeps the key, unlike a fresh install where there is
    // none.
    EXPECT_EQ(t.store().GetInt(kKey, -99), 0);
    EXPECT_EQ(t.icon(), "FrameTimeOff");
    EXPECT_FALSE(t.overlayShown());
    t.app.Frame(1.0 / 60.0);
    EXPECT_EQ(t.labels(), 0u);
}
