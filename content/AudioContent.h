#pragma once
// The ranch's sounds: clips (names and lengths; the browser synthesizes them by name), the
// sound events gameplay plays, the audio manager with its two channels, the settings panel on
// the HUD, and the lengths of the vibrations gameplay asks for.
namespace engine {
class Assets;
class Scene;
class Transform;
}  // namespace engine
class AudioManager;
class Setting;
class SimpleAudioEvent;

struct RanchAudio {
    SimpleAudioEvent* ranchMusic = nullptr;         // "Music_Ranch", looped on "MUSIC"
    SimpleAudioEvent* animalCatchSFX = nullptr;     // every kind's onAnimalCatchSFX
    SimpleAudioEvent* throwInPastureSFX = nullptr;  // the hunter's throInPAstureSFX
    SimpleAudioEvent* pastureUnlockSFX = nullptr;   // the pastures' pastureUnlockSFX
    SimpleAudioEvent* coinSFX = nullptr;            // a banknote collected
    SimpleAudioEvent* stepSFX = nullptr;            // a footstep
    SimpleAudioEvent* clickSFX = nullptr;           // a HUD button
};

// Milliseconds of the short vibrations of gameplay (asked through Setting::Vibrate).
struct HapticTuning {
    int catchMilliseconds;
    int unlockMilliseconds;
};
const HapticTuning& DefaultHapticTuning();

// Makes the clips and sound events in the registry (finds them when they exist already).
RanchAudio CreateRanchAudio(engine::Assets& assets);

// The "AudioManager" object with its channels and the music starting on the first frame.
// Add it before anything that may play a sound on its first frame.
AudioManager& AddAudioManager(engine::Scene& scene, const RanchAudio& audio);

// The settings button (top-right corner) and its panel under hudCanvas (an object with a
// RectTransform on the HUD canvas). The panel opens with the button and closes with its close
// button; every button clicks. Its third toggle shows the frame-time overlay once the overlay's
// object is handed to it (Setting::SetFrameTimeDisplay).
Setting& AddSettingsPanel(engine::Scene& scene, engine::Transform& hudCanvas, const RanchAudio& audio);
