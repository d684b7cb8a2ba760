/*
 * Each setting lives in the key-value store, and the toggle clicks follow one path: read the
 * stored value, write its opposite, then refresh what depends on it. Awake runs the same
 * refreshes, so the icons, the mute state and the overlay match the store from the start. The open
 * and close clicks only play clips; the showing and the pausing happen in SetPanelShown, which
 * those clips call.
 */
#include "progression/settings/Setting.h"

#include "core/data/SavedBool.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OpenLevelUpPageEvent.h"
#include "core/game/GameManager.h"
#include "engine/anim/Animation.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

namespace {

// A missing icon is skipped, so a partly built panel still works.
void ShowIcon(engine::Image* icon, const Setting::SettingButtonsInfo& info, bool on)
{
    if (icon) icon->sprite = on ? info.buttonActive : info.buttonDeActive;
}

}  // namespace

bool Setting::IsVibratingValid(const engine::KeyValueStore& store) { return SavedBool::Read(store, VibrationKey, true); }

void Setting::SetIsVibratingValid(engine::KeyValueStore& store, bool value) { SavedBool::Write(store, VibrationKey, value); }

bool Setting::IsSoundValid(const engine::KeyValueStore& store) { return SavedBool::Read(store, SoundKey, true); }

void Setting::SetIsSoundValid(engine::KeyValueStore& store, bool value) { SavedBool::Write(store, SoundKey, value); }

bool Setting::IsFrameTimeShown(const engine::KeyValueStore& store)
{
    // This key goes through GetSaveKey, and the writer below must build it the same way or the
    // stored value would not be found.
    return SavedBool::Read(store, GameManager::GetSaveKey(FrameTimeKey), false);
}

void Setting::SetIsFrameTimeShown(engine::KeyValueStore& store, bool value)
{
    SavedBool::Write(store, GameManager::GetSaveKey(FrameTimeKey), value);
}

void Setting::ApplySound(engine::Scene& scene)
{
    scene.GetService<engine::AudioSystem>().SetMuted(!IsSoundValid(scene.app().store()));
}

void Setting::Vibrate(engine::Scene& scene, int milliseconds)
{
    // The store is read at each request, so a toggle takes effect from the next one without
    // anything being notified.
    if (IsVibratingValid(scene.app().store())) scene.GetService<engine::Haptics>().Vibrate(milliseconds);
}

void Setting::OnSettingIconClick()
{
    if (Anim) Anim->Play("Setting_Open");
}

void Setting::OnCloseClicked()
{
    if (Anim) Anim->Play("Setting_Close");
}

void Setting::SetPanelShown(bool shown)
{
    if (panel) panel->SetActive(shown);
    if (shade) shade->SetActive(shown);
    // The pause is set even when panel and shade are missing, so a showing must be followed by a
    // hiding or game time stays stopped.
    app().time().SetPaused(shown);
}

// Still false between the click on the icon and the open clip's call to SetPanelShown.
bool Setting::IsPanelShown() const { return panel && panel->activeSelf(); }

void Setting::OnVibrateClick()
{
    engine::KeyValueStore& store = app().store();
    SetIsVibratingValid(store, !IsVibratingValid(store));
    RefreshVibrationIcon();
}

void Setting::OnSoundClick()
{
    engine::KeyValueStore& store = app().store();
    SetIsSoundValid(store, !IsSoundValid(store));
    RefreshSoundIcon();
    // The icon only displays the setting; the audio system learns of the change through this call.
    ApplySound(scene());
}

void Setting::OnFrameTimeClick()
{
    engine::KeyValueStore& store = app().store();
    SetIsFrameTimeShown(store, !IsFrameTimeShown(store));
    RefreshFrameTime();
}

void Setting::SetFrameTimeDisplay(engine::GameObject* display)
{
    // Awake's refresh may have found no overlay yet, so the stored state is applied again here;
    // null simply detaches it.
    frameTimeDisplay = display;
    RefreshFrameTime();
}

void Setting::Awake()
{
    RefreshVibrationIcon();
    RefreshSoundIcon();
    RefreshFrameTime();
    ApplySound(scene());
}

void Setting::Start()
{
    // A scene without the game's channels (a bare panel) has no level-up page to make way for.
    const GameEventsManager* events = GameEventsManager::Instance();
    // Leaving here keeps registered_ false, so OnDestroy does not unregister from a channel that
    // was not there.
    if (!events || !events->openLevelUpPageEvent) return;
    OpenLevelUpPageEvent::Register(OpenLevelUpPageEvent::Callback::Bind<&Setting::OnLevelUpPageOpening>(this));
    registered_ = true;
}

void Setting::OnDestroy()
{
    if (!registered_) return;
    OpenLevelUpPageEvent::UnRegister(OpenLevelUpPageEvent::Callback::Bind<&Setting::OnLevelUpPageOpening>(this));
    registered_ = false;
}

void Setting::OnLevelUpPageOpening(AnimalInfo* /*info*/)
{
    // Closes through the normal clip, so the game resumes when that clip ends, not at this call.
    if (IsPanelShown()) OnCloseClicked();
}

void Setting::RefreshVibrationIcon() const { ShowIcon(VibrationIcon, vibrationInfo, IsVibratingValid(app().store())); }

void Setting::RefreshSoundIcon() const { ShowIcon(soundIcon, soundInfo, IsSoundValid(app().store())); }

void Setting::RefreshFrameTime() const
{
    const bool shown = IsFrameTimeShown(app().store());
    ShowIcon(frameTimeIcon, frameTimeInfo, shown);
    if (frameTimeDisplay) frameTimeDisplay->SetActive(shown);
}
