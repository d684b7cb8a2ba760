// The sounds and vibrations that gameplay asks for reach the client: a catch in the wild and a
// tap on a HUD button each show up in the render snapshot of the frame they happened in.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "animals/agent/Animal.h"
#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "content/AudioContent.h"
#include "content/RanchLayout.h"
#include "engine/store/MemoryStore.h"
#include "player/movement/CharacterMovment.h"
#include "tests/app/TouchPlay.h"

namespace {

using touch_play::kThumbX;
using touch_play::kThumbY;
const std::string kCowKey = "#SAVE_KEY#_Animals_Cow";

// A ranch at level 1 whose every frame is snapshotted, as the browser client does; the sounds
// started and vibrations asked for are gathered over all the frames run.
struct SnapshottedRanch {
    GameHost host;
    RenderSnapshot snapshot;
    std::vector<std::string> soundsStarted;  // clip names, in order
    std::vector<int> vibrations;

    explicit SnapshottedRanch(std::unique_ptr<engine::MemoryStore> store) : host(std::move(store), 3, 1080, 1920)
    {
        for (int i = 0; i < 60; ++i) Frame();  // the ranch is loaded, its music has started
    }

    void Frame()
    {
        host.Frame(GameHost::kFrameSeconds);
        BuildRenderSnapshot(host, snapshot);
        for (const engine::SoundRecord& s : snapshot.soundsStarted) soundsStarted.push_back(s.clip);
        vibrations.insert(vibrations.end(), snapshot.vibrations.begin(), snapshot.vibrations.end());
    }
    void Forget()
    {
        soundsStarted.clear();
        vibrations.clear();
    }
    int Count(const std::string& clip) const
    {
        return static_cast<int>(std::count(soundsStarted.begin(), soundsStarted.end(), clip));
    }

    // Walks north into the wild by touch and chases the nearest cow until one is caught (or a
    // minute has passed); then lets the catch's flight land. Returns the cows caught.
    int CatchACow()
    {
        host.PointerDown(0, kThumbX, kThumbY);
        Frame();
        const double start = host.app().time().time();
        while (host.app().store().GetInt(kCowKey, 0) == 0 && host.app().time().time() - start < 60.0) {
            touch_play::ThumbPush(host, touch_play::HuntDirection(host));
            Frame();
        }
        host.PointerUp(0, kThumbX, kThumbY);
        for (int i = 0; i < 60; ++i) Frame();
        return host.app().store().GetInt(kCowKey, 0);
    }

    // The centre of the HUD element showing that sprite in the last snapshot.
    engine::Vector2 CentreOf(const std::string& sprite) const
    {
        for (const SnapshotUiElement& e : snapshot.ui)
            if (e.sprite == sprite) return {e.x + e.width * 0.5f, e.y + e.height * 0.5f};
        ADD_FAILURE() << "no " << sprite << " on the HUD";
        return {};
    }
};

std::unique_ptr<engine::MemoryStore> LevelOneStore(int vibrate)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 1);
    store->SetInt("Vibrate", vibrate);
    return store;
}

}  // namespace

TEST(GameplaySoundSnapshotTest, ACatchPlaysItsSoundAndVibratesOnlyWhileVibrationIsOn)
{
    const int buzz = DefaultHapticTuning().catchMilliseconds;
    struct Case {
        const char* what;
        int vibrate;  // the stored setting
        bool vibrates;
    };
    for (const Case& c : {Case{"vibration on", 1, true}, Case{"vibration off", 0, false}}) {
        SCOPED_TRACE(c.what);
        SnapshottedRanch ranch(LevelOneStore(c.vibrate));
        ASSERT_GE(ranch.Count("Music_Ranch"), 1) << "the music loop is already reported";
        ranch.Forget();

        const int caught = ranch.CatchACow();
        ASSERT_GE(caught, 1) << "no cow caught within a minute";
        EXPECT_EQ(ranch.Count("Sfx_Catch"), caught) << "one catch sound per catch";
        EXPECT_EQ(ranch.vibrations, std::vector<int>(c.vibrates ? caught : 0, buzz));
    }
}

TEST(GameplaySoundSnapshotTest, ATapOnAHudButtonClicksInTheSnapshotOfTheFrameThatTookTheTap)
{
    SnapshottedRanch ranch(LevelOneStore(1));
    const engine::Vector2 button = ranch.CentreOf("Setting_Icon");
    ranch.host.PointerDown(0, button.x, button.y);
    ranch.Frame();
    ranch.Forget();
    ranch.host.PointerUp(0, button.x, button.y);  // the button acts on release
    ranch.Frame();
    EXPECT_EQ(ranch.Count("Sfx_Click"), 1) << "the click is in the frame the release was delivered in";
    for (int i = 0; i < 10; ++i) ranch.Frame();
    EXPECT_EQ(ranch.Count("Sfx_Click"), 1) << "and reported once";
}
