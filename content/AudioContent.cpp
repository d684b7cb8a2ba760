/*
 * Turns a table of tunings into clips and sound events held in the asset registry, and assembles
 * the two pieces of scene that use them: the audio manager object and the settings panel.
 * CreateRanchAudio runs first, because the other two builders take the pointers it returns. The
 * panel works through callbacks: its buttons call into Setting, and the open and close clips raise
 * an event whose handler shows or hides the panel. Sounds are looked up by name before they are
 * made, so a repeated call gets the same ones.
 */
#include "content/AudioContent.h"

#include <functional>
#include <string>
#include <utility>

#include "content/HudContent.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/audio/AudioEventStarter.h"
#include "progression/audio/AudioManager.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "progression/settings/Setting.h"

namespace {

// The defaults describe a one-shot effect at full volume on "SFX", so an effect lists only what
// differs. Both names are registry keys: two tunings with the same eventName would end up as one
// event, the first one made.
struct SoundTuning {
    const char* eventName;
    const char* clipName;
    float clipLength;  // seconds
    PlayTypes playType = PlayTypes::OneShot;
    const char* groupName = "SFX";
    float volume = 1.0f;
};

// Short and bright so that several can overlap; the music loop is long enough not to nag.
const SoundTuning kMusic{.eventName = "RanchMusic", .clipName = "Music_Ranch", .clipLength = 32.0f,
                         .playType = PlayTypes::Loop, .groupName = "MUSIC", .volume = 0.45f};
const SoundTuning kCatch{.eventName = "AnimalCatchSFX", .clipName = "Sfx_Catch", .clipLength = 0.6f};
const SoundTuning kThrow{.eventName = "ThrowInPastureSFX", .clipName = "Sfx_Throw", .clipLength = 0.4f, .volume = 0.8f};
const SoundTuning kUnlock{.eventName = "PastureUnlockSFX", .clipName = "Sfx_Unlock", .clipLength = 1.2f};
const SoundTuning kCoin{.eventName = "CoinSFX", .clipName = "Sfx_Coin", .clipLength = 0.25f, .volume = 0.7f};
const SoundTuning kStep{.eventName = "StepSFX", .clipName = "Sfx_Step", .clipLength = 0.15f, .volume = 0.35f};
const SoundTuning kClick{.eventName = "ClickSFX", .clipName = "Sfx_Click", .clipLength = 0.1f, .volume = 0.8f};

const HapticTuning kHaptics{.catchMilliseconds = 40, .unlockMilliseconds = 120};

// Never returns null. An event already in the registry comes back untouched, so the tuning counts
// only the first time its name is asked for.
SimpleAudioEvent* MakeSound(engine::Assets& assets, const SoundTuning& tuning)
{
    if (auto* existing = assets.Find<SimpleAudioEvent>(tuning.eventName)) return existing;
    // The clip is looked up apart from the event, so events that name the same clip share it;
    // clipLength is used only when the clip is made here.
    auto* clip = assets.Find<engine::AudioClip>(tuning.clipName);
    if (!clip) clip = &assets.Create<engine::AudioClip>(tuning.clipName, tuning.clipLength);
    auto& sound = assets.Create<SimpleAudioEvent>(tuning.eventName);
    sound.clip = clip;
    sound.playType = tuning.playType;
    sound.groupName = tuning.groupName;
    sound.volume = tuning.volume;
    return &sound;
}

// ---- The settings panel (HUD canvas units) ----

using Box = HudBox;

// Anchor and pivot are both the top-right corner, so the position is the gap between the two
// corners: the button starts 36 units in from the top and right edges and ends at 156.
const Box kSettingButton{.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f}, .position = {-36.0f, -36.0f}, .size = {120.0f, 120.0f}};
const Box kShade{};  // then stretched over the whole screen
const engine::Color kShadeColor{0.08f, 0.12f, 0.16f, 0.35f};
const Box kPanel{.size = {640.0f, 420.0f}};
const Box kTitle{.anchor = {0.5f, 1.0f}, .position = {0.0f, -60.0f}, .size = {480.0f, 80.0f}};
// The three toggles are 160 wide and 200 apart, which leaves 40 between neighbours: 3 x 160 + 2 x
// 40 = 560 of the panel's 640.
const Box kVibrateToggle{.position = {-200.0f, -40.0f}, .size = {160.0f, 160.0f}};
const Box kSoundToggle{.position = {0.0f, -40.0f}, .size = {160.0f, 160.0f}};
const Box kFrameTimeToggle{.position = {200.0f, -40.0f}, .size = {160.0f, 160.0f}};
const Box kCloseButton{.anchor = {1.0f, 1.0f}, .position = {-20.0f, -20.0f}, .size = {96.0f, 96.0f}};

// These pairs go to Setting and also supply the toggles' first pictures, so a renamed sprite is
// changed here alone.
const Setting::SettingButtonsInfo kVibrationIcons{"Setting_Vibrate_On", "Setting_Vibrate_Off"};
const Setting::SettingButtonsInfo kSoundIcons{"Setting_Sound_On", "Setting_Sound_Off"};
const Setting::SettingButtonsInfo kFrameTimeIcons{"FrameTimeOn", "FrameTimeOff"};
constexpr float kOpenClipLength = 0.25f;   // the panel pops in
constexpr float kCloseClipLength = 0.2f;   // and shrinks away before it hides
// The clips raise this name and the handler is registered under it; the integer sent along tells
// showing from hiding.
const char* const kPanelShownEvent = "SetPanelShown";

// Returns the image rather than its object, since callers go on to tint it or keep its address,
// and can still reach the object through it.
engine::Image& AddPicture(engine::GameObject& parent, std::string name, const Box& box, std::string sprite)
{
    auto& image = AddBox(parent, std::move(name), box).gameObject().AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    return image;
}

// A picture that calls action, then clicks (after the sound toggle, so turning sound on is heard).
engine::Image& AddButton(engine::GameObject& parent, std::string name, const Box& box, std::string sprite,
                         SimpleAudioEvent* click, std::function<void()> action)
{
    engine::Image& image = AddPicture(parent, std::move(name), box, std::move(sprite));
    // The listener owns its copy of action but holds click as a bare pointer, so the sound event
    // must outlive the button.
    image.gameObject().AddComponent<engine::Button>().onClick.AddListener([click, action = std::move(action)] {
        action();
        // A null click gives a silent button whose action still runs.
        if (click) click->Play();
    });
    return image;
}

}  // namespace

const HapticTuning& DefaultHapticTuning() { return kHaptics; }

// Each of the seven fields gets an event. The struct carries bare pointers, so copies of it name
// the same events.
RanchAudio CreateRanchAudio(engine::Assets& assets)
{
    RanchAudio audio;
    audio.ranchMusic = MakeSound(assets, kMusic);
    audio.animalCatchSFX = MakeSound(assets, kCatch);
    audio.throwInPastureSFX = MakeSound(assets, kThrow);
    audio.pastureUnlockSFX = MakeSound(assets, kUnlock);
    audio.coinSFX = MakeSound(assets, kCoin);
    audio.stepSFX = MakeSound(assets, kStep);
    audio.clickSFX = MakeSound(assets, kClick);
    return audio;
}

AudioManager& AddAudioManager(engine::Scene& scene, const RanchAudio& audio)
{
    engine::GameObject& object = scene.CreateObject("AudioManager");
    auto& manager = object.AddComponent<AudioManager>();
    object.AddComponent<AudioEventStarter>().audioEvent = audio.ranchMusic;
    return manager;
}

Setting& AddSettingsPanel(engine::Scene& scene, engine::Transform& hudCanvas, const RanchAudio& audio)
{
    scene.BeginBatch();  // the panel reads the stored settings once its fields are set
    engine::GameObject& root = hudCanvas.gameObject().CreateChild("Settings");
    auto& rootRect = root.AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with a zero size delta make the root as large as the canvas, so
    // a child anchored to a corner of the root meets the canvas's corner.
    rootRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rootRect.SetSizeDelta({0.0f, 0.0f});
    // Setting and the animation sit on the root, which stays active; only the panel and the shade
    // are switched off, so taps and clips still work while the panel is hidden.
    auto& setting = root.AddComponent<Setting>();
    setting.vibrationInfo = kVibrationIcons;
    setting.soundInfo = kSoundIcons;
    setting.frameTimeInfo = kFrameTimeIcons;

    // The open clip shows the panel as it starts, the close clip hides it as it ends.
    auto& anim = root.AddComponent<engine::Animation>();
    // A clip that started by itself could show the panel unasked, since the open clip raises its
    // event at time 0.
    anim.playAutomatically = false;
    anim.clips = {
        {.name = "Setting_Open", .length = kOpenClipLength, .events = {{.time = 0.0f, .functionName = kPanelShownEvent, .intParameter = 1}}},
        {.name = "Setting_Close", .length = kCloseClipLength,
         .events = {{.time = kCloseClipLength, .functionName = kPanelShownEvent, .intParameter = 0}}},
    };
    anim.unscaledTime = true;  // the panel pauses the game: its clips run on real time
    setting.Anim = &anim;

    SimpleAudioEvent* click = audio.clickSFX;
    // The captured reference stays valid after this function returns, because it names the
    // component on the root and not a local; the buttons are children of that same root.
    AddButton(root, "SettingButton", kSettingButton, "Setting_Icon", click, [&setting] { setting.OnSettingIconClick(); });

    // Under the panel: a dim shade over the whole screen that takes the touches outside the panel
    // (nothing reaches the game under it) and closes the panel when tapped.
    engine::Image& shade = AddButton(root, "SettingShade", kShade, "", click, [&setting] { setting.OnCloseClicked(); });
    shade.color = kShadeColor;
    auto* shadeRect = shade.gameObject().GetComponent<engine::RectTransform>();
    shadeRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    shadeRect->SetSizeDelta({0.0f, 0.0f});
    shadeRect->SetAnchoredPosition({0.0f, 0.0f});
    shadeRect->SetIgnoresSafeArea(true);  // out to the screen's edges, past a notch
    setting.shade = &shade.gameObject();
    engine::GameObject& panel = AddPicture(root, "SettingPanel", kPanel, "Setting_Panel").gameObject();
    setting.panel = &panel;
    // Turns the event's integer back into a flag: the open clip sends 1 at 0 s, which gives true,
    // and the close clip sends 0 at 0.2 s, which gives false.
    anim.AddEventHandler(kPanelShownEvent, [&setting](const engine::AnimationEvent& e) { setting.SetPanelShown(e.intParameter != 0); });
    auto& title = AddBox(panel, "Title", kTitle).gameObject().AddComponent<engine::Text>();
    title.text = "Settings";
    title.fontSize = 56;
    title.alignment = engine::Text::Alignment::MiddleCenter;
    title.raycastTarget = false;
    setting.VibrationIcon =
        &AddButton(panel, "VibrateButton", kVibrateToggle, kVibrationIcons.buttonActive, click, [&setting] { setting.OnVibrateClick(); });
    setting.soundIcon =
        &AddButton(panel, "SoundButton", kSoundToggle, kSoundIcons.buttonActive, click, [&setting] { setting.OnSoundClick(); });
    // Starts from the off picture, while the two toggles above start from the on picture.
    setting.frameTimeIcon = &AddButton(panel, "FrameTimeButton", kFrameTimeToggle, kFrameTimeIcons.buttonDeActive, click,
                                       [&setting] { setting.OnFrameTimeClick(); });
    AddButton(panel, "CloseButton", kCloseButton, "Setting_CloseButton", click, [&setting] { setting.OnCloseClicked(); });
    panel.SetActive(false);
    shade.gameObject().SetActive(false);
    // Fields such as panel, shade and the three icons must be filled before the batch ends, and a
    // return added above this call would leave the batch open.
    scene.EndBatch();
    return setting;
}
