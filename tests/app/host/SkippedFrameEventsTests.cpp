// Frames run without a snapshot between them (fast play, a replay's steps) still report their
// sounds and vibrations: the next snapshot carries them, each once.
#include "app/host/SkippedFrameEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "app/host/RenderSnapshotBuilder.h"
#include "engine/app/Application.h"
#include "engine/audio/Haptics.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

namespace {

struct Case {
    const char* what;
    int framesPerSnapshot;
};

}  // namespace

TEST(SkippedFrameEventsTest, ASoundAndAVibrationOfAnUnsnapshottedFrameReachTheNextSnapshotOnce)
{
    for (const Case& c : {Case{"a snapshot every frame", 1}, Case{"a snapshot every fourth frame", 4}}) {
        SCOPED_TRACE(c.what);
        auto store = std::make_unique<engine::MemoryStore>();
        store->SetInt("#SAVE_KEY#_Level", 1);
        GameHost host(std::move(store), 3, 1080, 1920);
        RenderSnapshot snapshot;
        SkippedFrameEvents kept;
        int clicks = 0;
        int buzzes = 0;
        int frames = 0;
        bool buzz = false;  // gameplay asks for a vibration in the next frame
        auto frame = [&] {
            kept.BeforeFrame(host);
            host.Frame(GameHost::kFrameSeconds);
            if (buzz) host.app().activeScene().GetService<engine::Haptics>().Vibrate(33);
            buzz = false;
            if (++frames % c.framesPerSnapshot != 0) return;
            BuildRenderSnapshot(host, snapshot);
            kept.AddTo(snapshot);
            clicks += static_cast<int>(std::count_if(snapshot.soundsStarted.begin(), snapshot.soundsStarted.end(),
                                                     [](const engine::SoundRecord& s) { return s.clip == "Sfx_Click"; }));
            buzzes += static_cast<int>(std::count(snapshot.vibrations.begin(), snapshot.vibrations.end(), 33));
        };
        for (int i = 0; i < 60; ++i) frame();  // the ranch is up
        BuildRenderSnapshot(host, snapshot);
        const SnapshotUiElement* icon = nullptr;
        for (const SnapshotUiElement& e : snapshot.ui)
            if (e.sprite == "Setting_Icon") icon = &e;
        ASSERT_NE(icon, nullptr);
        const float x = icon->x + icon->width * 0.5f;
        const float y = icon->y + icon->height * 0.5f;
        clicks = 0;

        // The press and the release's click land in the first two frames after a snapshot, the
        // buzz in the third: with a snapshot every fourth frame, none has a snapshot of its own.
        while (frames % 4 != 0) frame();
        host.PointerDown(0, x, y);
        frame();
        host.PointerUp(0, x, y);
        frame();
        buzz = true;
        for (int i = 0; i < 6; ++i) frame();
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(buzzes, 1);
    }
}
