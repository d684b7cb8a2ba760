#pragma once
// The settings panel: a vibration toggle and a sound toggle whose states persist under
// "Vibrate" and "Sound" (the only keys stored without the save prefix; 1 on, 0 off, absent on,
// and any other number reads off).
//
// The toggles act: the sound setting mutes the scene's playback (AudioSystem; sounds go on
// playing silently, so music turned back on is where it would have been), and the vibration
// setting gates the requests gameplay makes through Vibrate.
//
// While the panel shows, the game is paused: the world stands still (no physics steps, game time
// and frame time stop) and only the panel's own clips run, on real time. A shade over the screen
// under the panel takes every touch outside it, and a tap there closes the panel as its close
// button does. A page that opens on its own while the panel shows (the level-up page, a moment
// after a pad is paid) closes the panel first: that page's clips and its OK button run on game
// time, so under a paused game it would never let the player out.
//
// A third toggle shows the frame-time overlay: its object is active exactly while the setting is
// on. That setting is stored like the game's own keys, under the save prefix ("ShowFrameTime",
// default off).
#include <string>

#include "engine/scene/Component.h"

class AnimalInfo;

namespace engine {
class Animation;
class GameObject;
class Image;
class KeyValueStore;
class Scene;
}  // namespace engine

class Setting : public engine::Component {
public:
    static inline const std::string VibrationKey = "Vibrate";
    static inline const std::string SoundKey = "Sound";
    static inline const std::string FrameTimeKey = "ShowFrameTime";  // stored with the save prefix

    struct SettingButtonsInfo {
        std::string buttonActive;    // sprite shown while the setting is on
        std::string buttonDeActive;  // sprite shown while it is off
    };

    engine::Image* VibrationIcon = nullptr;
    engine::Image* soundIcon = nullptr;
    SettingButtonsInfo vibrationInfo;
    SettingButtonsInfo soundInfo;
    engine::Animation* Anim = nullptr;  // plays "Setting_Open" and "Setting_Close"
    engine::Image* frameTimeIcon = nullptr;
    SettingButtonsInfo frameTimeInfo;
    engine::GameObject* frameTimeDisplay = nullptr;  // the overlay's object, shown while the setting is on
    engine::GameObject* panel = nullptr;  // the panel itself, shown by the open clip and hidden by the close clip
    engine::GameObject* shade = nullptr;  // the full-screen catcher of touches outside the panel, shown with it

    static bool IsVibratingValid(const engine::KeyValueStore& store);
    static void SetIsVibratingValid(engine::KeyValueStore& store, bool value);
    static bool IsSoundValid(const engine::KeyValueStore& store);
    static void SetIsSoundValid(engine::KeyValueStore& store, bool value);
    static bool IsFrameTimeShown(const engine::KeyValueStore& store);
    static void SetIsFrameTimeShown(engine::KeyValueStore& store, bool value);

    // Mutes the scene's playback unless the stored sound setting is on.
    static void ApplySound(engine::Scene& scene);
    // A vibration of that many milliseconds, asked of the scene's Haptics only while the
    // player has vibration on (the catch and the unlock call this).
    static void Vibrate(engine::Scene& scene, int milliseconds);

    void OnSettingIconClick();
    void OnCloseClicked();
    void OnVibrateClick();
    void OnSoundClick();
    // The open clip's first moment (true) and the close clip's end (false): shows or hides the
    // panel with its shade and pauses or resumes the game.
    void SetPanelShown(bool shown);
    bool IsPanelShown() const;
    void OnFrameTimeClick();
    // Points the toggle at the overlay's object (built after the panel) and shows or hides it.
    void SetFrameTimeDisplay(engine::GameObject* display);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelUpPageOpening(AnimalInfo* info);
    void RefreshVibrationIcon() const;
    void RefreshSoundIcon() const;
    void RefreshFrameTime() const;  // its icon and the overlay

    bool registered_ = false;
};
