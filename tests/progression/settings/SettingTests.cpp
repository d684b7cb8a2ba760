// The settings panel: stored toggles and their icons, the sound toggle muting playback, the
// vibration toggle gating haptics, and the panel opening and closing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/AudioContent.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "progression/audio/AudioManager.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "progression/settings/Setting.h"

namespace {

// The HUD with the settings panel, and the audio manager, as the ranch builds them.
struct SettingScene {
    // The application owns the store and the scene, and the two raw pointers below are filled in
    // when the scene is built, so they hold only after LoadScene. The scene builder captures this,
    // so the struct has to stay where it was constructed.
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    RanchAudio audio;
    Setting* setting = nullptr;
    AudioManager* manager = nullptr;

    // The stored value goes in under both keys before the scene loads, so the panel and the audio
    // manager meet it on their very first read. Without a value neither key exists, which is the
    // state of a fresh install.
    explicit SettingScene(std::optional<int> stored = std::nullopt)
    {
        if (stored) {
            app.store().SetInt("Vibrate", *stored);
            app.store().SetInt("Sound", *stored);
        }
        audio = CreateRanchAudio(app.assets());
        app.AddScene({"t", [this](engine::Scene& s) {
                          manager = &AddAudioManager(s, audio);
                          auto& hud = s.CreateObject("HUD").AddComponent<engine::Canvas>();
                          setting = &AddSettingsPanel(s, hud.transform(), audio);
                      }});
        app.LoadScene(0);
    }

    engine::Scene& scene() { return app.activeScene(); }
    engine::KeyValueStore& store() { return app.store(); }
    bool muted() { return scene().GetService<engine::AudioSystem>().muted(); }
    // The list covers the current frame alone, so read it before the next call to Frame.
    const std::vector<int>& vibrations() { return scene().GetService<engine::Haptics>().VibrationsThisFrame(); }
    // Looks directly under the settings object first and then inside SettingPanel, so callers need
    // not know where a button sits. It invokes onClick itself, without pointer input, so a button
    // in the closed panel works too. A failed ASSERT leaves only this helper, not the calling
    // test.
    void Click(const std::string& name)
    {
        engine::Transform* t = setting->transform().Find(name);
        if (!t) t = setting->transform().Find("SettingPanel/" + name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    }
    engine::GameObject& panel() { return setting->transform().Find("SettingPanel")->gameObject(); }
};

}  // namespace

TEST(SettingTest, StoredValuesReadOnExactlyWhenOneAndAbsentReadsOn)
{
    struct Case {
        const char* what;
        std::optional<int> stored;  // under both keys
        bool on;
        int soundAfterFirstFrame;  // the audio manager writes the setting back
    };
    // Only exactly 1 counts as on. A stored 2 reads as off, and the first frame turns the sound
    // key into 0, while the vibration key still holds 2.
    const Case cases[] = {
        {"fresh install", std::nullopt, true, 1},
        {"1: on", 1, true, 1},
        {"0: off", 0, false, 0},
        {"2: off, and rewritten as 0", 2, false, 0},
        {"-1: off, and rewritten as 0", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own application and store, so no value carries over from the case
        // before.
        SettingScene t(c.stored);
        EXPECT_EQ(Setting::IsVibratingValid(t.store()), c.on);
        EXPECT_EQ(Setting::IsSoundValid(t.store()), c.on);
        EXPECT_EQ(t.setting->VibrationIcon->sprite, c.on ? "Setting_Vibrate_On" : "Setting_Vibrate_Off");
        EXPECT_EQ(t.setting->soundIcon->sprite, c.on ? "Setting_Sound_On" : "Setting_Sound_Off");
        EXPECT_EQ(t.muted(), !c.on) << "playback follows the stored sound setting from the start";
        EXPECT_EQ(t.manager->isSound_on(), c.on);
        EXPECT_EQ(t.manager->isMusic_on(), c.on);

        t.app.Frame(1.0 / 60.0);
        // The fallback of -99 tells a missing key apart from a stored 0.
        EXPECT_EQ(t.store().GetInt("Sound", -99), c.soundAfterFirstFrame);
        EXPECT_EQ(t.store().HasKey("Vibrate"), c.stored.has_value()) << "written only by its toggle";
        if (c.stored) {
            EXPECT_EQ(t.store().GetInt("Vibrate"), *c.stored);
        }
        // Both settings live under their bare names, without the save-key prefix.
        EXPECT_FALSE(t.store().HasKey("#SAVE_KEY#_Sound"));
        EXPECT_FALSE(t.store().HasKey("#SAVE_KEY#_Vibrate"));
    }
}

TEST(SettingTest, VibrationToggleFlipsTheStoredValueTheIconAndTheHapticsGate)
{
    SettingScene t;
    t.app.Frame(1.0 / 60.0);
    Setting::Vibrate(t.scene(), 40);
    EXPECT_EQ(t.vibrations(), (std::vector<int>{40}));

    // A new frame empties the list of the first 40, so the empty list further down can only come
    // from the toggle.
    t.app.Frame(1.0 / 60.0);
    t.Click("VibrateButton");
    EXPECT_EQ(t.store().GetInt("Vibrate", -99), 0);
    EXPECT_EQ(t.setting->VibrationIcon->sprite, "Setting_Vibrate_Off");
    Setting::Vibrate(t.scene(), 40);
    EXPECT_TRUE(t.vibrations().empty()) << "vibration off: nothing asked of the device";
    EXPECT_FALSE(t.muted()) << "the sound setting is untouched";

    t.Click("VibrateButton");
    EXPECT_EQ(t.store().GetInt("Vibrate", -99), 1);
    EXPECT_EQ(t.setting->VibrationIcon->sprite, "Setting_Vibrate_On");
    // No frame has passed since the refused request of 40. A list of just 120 shows that the
    // refused one was dropped and not held back until vibration came on again.
    Setting::Vibrate(t.scene(), 120);
    EXPECT_EQ(t.vibrations(), (std::vector<int>{120}));
}

TEST(SettingTest, SoundToggleMutesPlaybackWhichGoesOnSilently)
{
    SettingScene t;
    t.app.Frame(1.0 / 60.0);  // the music starts on its first frame
    engine::AudioSource* music = t.manager->musicSource();
    ASSERT_EQ(music->playingClip(), t.audio.ranchMusic->clip);

    t.Click("SoundButton");
    EXPECT_EQ(t.store().GetInt("Sound", -99), 0);
    EXPECT_EQ(t.setting->soundIcon->sprite, "Setting_Sound_Off");
    EXPECT_TRUE(t.muted());
    // Half a second passes while muted. Muting must not stop the source, or the music would have
    // no clip to come back to.
    t.app.Frame(0.5);
    EXPECT_EQ(music->playingClip(), t.audio.ranchMusic->clip) << "the loop keeps its place";
    t.audio.animalCatchSFX->Play();
    std::vector<engine::SoundRecord> playing;
    t.scene().GetService<engine::AudioSystem>().CollectPlaying(playing);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(playing.empty());
    for (const auto& record : playing) EXPECT_TRUE(record.muted) << record.clip;

    t.Click("SoundButton");
    EXPECT_EQ(t.store().GetInt("Sound", -99), 1);
    EXPECT_EQ(t.setting->soundIcon->sprite, "Setting_Sound_On");
    EXPECT_FALSE(t.muted());
    // The catch sound also started in this frame, so the click is taken from the back of the list.
    // Its record must be unmuted, which needs the mute lifted by the time the click is recorded.
    const auto& started = t.scene().GetService<engine::AudioSystem>().SoundsStartedThisFrame();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back().clip, "Sfx_Click");
    EXPECT_FALSE(started.back().muted) << "turning sound on is heard";

    t.manager->SetIsSound_on(false);  // the manager's properties act the same way
    EXPECT_EQ(t.store().GetInt("Sound", -99), 0);
    EXPECT_TRUE(t.muted());
    // Sound was switched off just above, yet switching music on lifts the mute: both properties
    // act on the same one.
    t.manager->SetIsMusic_on(true);
    EXPECT_FALSE(t.muted());
}

TEST(SettingTest, SettingsButtonOpensThePanelAndTheCloseButtonHidesItOnceTheClipHasRun)
{
    SettingScene t;
    // The panel starts hidden, before any button is pressed.
    t.app.Frame(0.05);
    EXPECT_FALSE(t.panel().activeSelf());

    t.Click("SettingButton");
    EXPECT_TRUE(t.setting->Anim->IsPlaying("Setting_Open"));
    t.app.Frame(0.05);
    EXPECT_TRUE(t.panel().activeSelf());
    t.app.Frame(0.5);
    EXPECT_TRUE(t.panel().activeSelf()) << "stays open";

    t.Click("CloseButton");
    EXPECT_TRUE(t.setting->Anim->IsPlaying("Setting_Close"));
    t.app.Frame(0.1);
    EXPECT_TRUE(t.panel().activeSelf()) << "shown while it shrinks away";
    // The two frames add up to 0.25 s after the click: still shown at 0.1 s, hidden by 0.25 s.
    t.app.Frame(0.15);
    EXPECT_FALSE(t.panel().activeSelf());

    // Opened again while closing: the panel stays.
    t.Click("SettingButton");
    t.app.Frame(0.05);
    t.Click("CloseButton");
    t.app.Frame(0.05);
    t.Click("SettingButton");
    // Half a second is twice the time in which the close above had hidden the panel, so a hide
    // left over from the interrupted close would show up here.
    t.app.Frame(0.5);
    EXPECT_TRUE(t.panel().activeSelf());
}

TEST(HapticsTest, KeepsTheCurrentFramesRequestsOnly)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    // An empty scene is enough, since haptics is a service the scene provides without any object
    // in it.
    app.AddScene({"t", [](engine::Scene&) {}});
    app.LoadScene(0);
    app.Frame(1.0 / 60.0);
    auto& haptics = app.activeScene().GetService<engine::Haptics>();
    EXPECT_TRUE(haptics.VibrationsThisFrame().empty());
    haptics.Vibrate(40);
    // Durations of zero or less are dropped without a trace, and the valid ones keep the order in
    // which they were asked for.
    haptics.Vibrate(0);
    haptics.Vibrate(-5);
    haptics.Vibrate(120);
    EXPECT_EQ(haptics.VibrationsThisFrame(), (std::vector<int>{40, 120}));
    app.Frame(1.0 / 60.0);
    EXPECT_TRUE(haptics.VibrationsThisFrame().empty()) << "a frame without requests reads empty";
    // The first request after an empty frame starts a new list, so 30 stands alone and does not
    // join the earlier 40 and 120.
    haptics.Vibrate(30);
    EXPECT_EQ(haptics.VibrationsThisFrame(), (std::vector<int>{30}));
}
