// Audio channels in game time, and what the host learns about them each frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/MemoryStore.h"

using namespace engine;

namespace {

// Runs a call from inside the next Update, where game code plays its sounds.
class Caller : public Component {
public:
    // Set by FrameCalling; empty means there is nothing to do in this Update.
    std::function<void()> next;
    void Update() override
    {
        // The exchange empties next before the call runs, so a call happens in one Update only,
        // and one that sets next again is kept for the following frame.
        if (next) std::exchange(next, nullptr)();
    }
};

// Frames of 0.25 s (exact in binary): a 0.5 s clip lasts two frames.
struct AudioTest : testing::Test {
    // Declared first because members are initialized in order, and the clips below are created
    // through app.assets().
    Application app{std::make_unique<MemoryStore>()};
    AudioClip& catchSfx = app.assets().Create<AudioClip>("Catch", 0.5f);
    AudioClip& unlockSfx = app.assets().Create<AudioClip>("Unlock", 1.0f);
    AudioClip& music = app.assets().Create<AudioClip>("Theme", 0.75f);
    // These pointers stay null until the scene's build function runs during SetUp. They refer to
    // components made by AddComponent, so the fixture does not delete them.
    AudioSource* sfx = nullptr;
    AudioSource* musicChannel = nullptr;
    Caller* caller = nullptr;

    void SetUp() override
    {
        app.AddScene({"s", [this](Scene& s) {
                          GameObject& manager = s.CreateObject("AudioManager");
                          sfx = &manager.AddComponent<AudioSource>();
                          musicChannel = &manager.AddComponent<AudioSource>();
                          caller = &manager.AddComponent<Caller>();
                      }});
        app.LoadScene(0);
        // One frame runs before the test body, so the tests begin with a scene that is already
        // going.
        app.Frame(0.25);
    }
    AudioSystem& audio() { return app.activeScene().GetService<AudioSystem>(); }
    void Frame() { app.Frame(0.25); }
    // Runs call inside the frame's Update. A sound started this way still has a playback time of 0
    // when the frame ends, and it reaches 0.25 s with the next Frame.
    void FrameCalling(std::function<void()> call)
    {
        caller->next = std::move(call);
        Frame();
    }
    // Reduces records to clip names in their order, so a test can check what started or stopped,
    // and in which order, with one comparison.
    static std::vector<std::string> Clips(const std::vector<SoundRecord>& records)
    {
        std::vector<std::string> names;
        for (const SoundRecord& r : records) names.push_back(r.clip);
        return names;
    }
    using Names = std::vector<std::string>;
};

}  // namespace

TEST_F(AudioTest, OneShotsOverlapAndEachEndsAfterItsOwnLength)
{
    FrameCalling([&] {
        sfx->PlayOneShot(&catchSfx);
        sfx->PlayOneShot(&unlockSfx, 0.5f);
    });
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_EQ(sfx->voiceCount(), 2);
    // This is a reference to the system's own list, so it is read before the next Frame changes
    // what that list holds.
    const auto& started = audio().SoundsStartedThisFrame();
    ASSERT_EQ(Clips(started), (Names{"Catch", "Unlock"}));
    EXPECT_NE(started[0].voice, started[1].voice);
    EXPECT_EQ(started[0].source, sfx->sourceId());
    EXPECT_EQ(started[1].volume, 0.5f);
    EXPECT_FALSE(started[0].loop);
    EXPECT_EQ(sfx->clip, nullptr);  // one-shots leave the main clip alone
    // Copied out now because the stop record that must carry the same voice comes four frames
    // later.
    const std::uint32_t unlockVoice = started[1].voice;

    Frame();  // 0.25 s in
    EXPECT_EQ(sfx->voiceCount(), 2);
    EXPECT_TRUE(audio().SoundsStoppedThisFrame().empty());
    Frame();  // 0.5 s: the catch sound is over
    EXPECT_EQ(sfx->voiceCount(), 1);
    EXPECT_EQ(Clips(audio().SoundsStoppedThisFrame()), Names{"Catch"});
    Frame();
    EXPECT_TRUE(audio().SoundsStoppedThisFrame().empty());
    Frame();  // 1 s: the unlock sound too
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_EQ(Clips(audio().SoundsStoppedThisFrame()), Names{"Unlock"});
    EXPECT_EQ(audio().SoundsStoppedThisFrame()[0].voice, unlockVoice);
}

TEST_F(AudioTest, AClipThatDoesNotLoopStopsAfterItsLengthAndALoopGoesOn)
{
    sfx->clip = &catchSfx;
    musicChannel->clip = &music;
    musicChannel->loop = true;
    musicChannel->volume = 0.4f;
    FrameCalling([&] {
        sfx->Play();
        musicChannel->Play();
    });
    // Play was called on sfx first, so the music is record 1. The voice is kept to match it with
    // the stop record at the end of the test.
    const std::uint32_t musicVoice = audio().SoundsStartedThisFrame().at(1).voice;
    EXPECT_TRUE(audio().SoundsStartedThisFrame()[1].loop);
    EXPECT_EQ(audio().SoundsStartedThisFrame()[1].volume, 0.4f);

    Frame();
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_EQ(sfx->playingClip(), &catchSfx);
    EXPECT_EQ(sfx->playbackTime(), 0.25f);
    // Started here so that it outlasts the 0.5 s main clip: isPlaying counts one-shots, while
    // playingClip and playbackTime follow the main clip only.
    sfx->PlayOneShot(&unlockSfx);
    Frame();
    EXPECT_TRUE(sfx->isPlaying());  // the one-shot...
    EXPECT_EQ(sfx->playingClip(), nullptr);  // ...but the main clip is over
    EXPECT_EQ(sfx->clip, &catchSfx);
    EXPECT_EQ(sfx->playbackTime(), 0.0f);
    for (int i = 0; i < 6; ++i) Frame();  // two whole loops of 0.75 s
    EXPECT_TRUE(musicChannel->isPlaying());
    // Two frames ran before the loop and six in it, 8 * 0.25 = 2 s, and 2 - 2 * 0.75 = 0.5.
    EXPECT_EQ(musicChannel->playbackTime(), 0.5f);  // 2 s into a 0.75 s loop
    // Wrapping around is not a stop, and the one-shot ended in an earlier frame, so the last frame
    // has no stop record.
    EXPECT_TRUE(audio().SoundsStoppedThisFrame().empty());

    FrameCalling([&] { musicChannel->Stop(); });
    EXPECT_FALSE(musicChannel->isPlaying());
    ASSERT_EQ(audio().SoundsStoppedThisFrame().size(), 1u);
    EXPECT_EQ(audio().SoundsStoppedThisFrame()[0].voice, musicVoice);
}

TEST_F(AudioTest, StopSilencesTheMainClipAndEveryOneShot)
{
    musicChannel->clip = &music;
    musicChannel->loop = true;
    FrameCalling([&] {
        musicChannel->Play();
        musicChannel->PlayOneShot(&catchSfx);
        musicChannel->PlayOneShot(&unlockSfx);
    });
    EXPECT_EQ(musicChannel->voiceCount(), 3);
    FrameCalling([&] { musicChannel->Stop(); });
    EXPECT_FALSE(musicChannel->isPlaying());
    // The main clip's stop is recorded first, then the one-shots in the order they began.
    EXPECT_EQ(Clips(audio().SoundsStoppedThisFrame()), (Names{"Theme", "Catch", "Unlock"}));
    Frame();
    Frame();  // the one-shots' lengths pass: no second stop for them
    EXPECT_TRUE(audio().SoundsStoppedThisFrame().empty());
}

TEST_F(AudioTest, PlayRestartsTheMainClipAndLeavesOneShotsPlaying)
{
    sfx->clip = &unlockSfx;
    FrameCalling([&] {
        sfx->Play();
        sfx->PlayOneShot(&catchSfx);
    });
    // A restart ends the old voice and starts a new one, so the same frame holds a stop and a
    // start for the clip. The one-shot is only 0.25 s into its 0.5 s and keeps its voice, which
    // makes two.
    FrameCalling([&] { sfx->Play(); });
    EXPECT_EQ(Clips(audio().SoundsStoppedThisFrame()), Names{"Unlock"});
    EXPECT_EQ(Clips(audio().SoundsStartedThisFrame()), Names{"Unlock"});
    EXPECT_EQ(sfx->playbackTime(), 0.0f);
    EXPECT_EQ(sfx->voiceCount(), 2);
}

TEST_F(AudioTest, RecordsBelongToTheFrameThatMadeThem)
{
    FrameCalling([&] { sfx->PlayOneShot(&catchSfx); });
    EXPECT_EQ(audio().SoundsStartedThisFrame().size(), 1u);
    Frame();
    EXPECT_TRUE(audio().SoundsStartedThisFrame().empty());
    EXPECT_TRUE(audio().SoundsStoppedThisFrame().empty());

    // A clip of no length starts and stops in the same frame.
    AudioClip& click = app.assets().Create<AudioClip>("Click", 0.0f);
    FrameCalling([&] { sfx->PlayOneShot(&click); });
    EXPECT_EQ(Clips(audio().SoundsStartedThisFrame()), (Names{"Click"}));
    // Catch began two frames earlier and reaches its 0.5 s in this frame, so its stop comes ahead
    // of the one for Click.
    EXPECT_EQ(Clips(audio().SoundsStoppedThisFrame()), (Names{"Catch", "Click"}));
}

TEST_F(AudioTest, MutedSoundsStillPlaySilently)
{
    musicChannel->clip = &music;
    musicChannel->loop = true;
    // Two switches are covered: this one mutes the whole system, while sfx->mute below belongs to
    // a single source. The music is muted by the first alone.
    audio().SetMuted(true);  // the sound setting is off
    FrameCalling([&] {
        musicChannel->Play();
        sfx->mute = true;
        sfx->PlayOneShot(&catchSfx);
    });
    EXPECT_TRUE(musicChannel->isPlaying());
    EXPECT_TRUE(sfx->isPlaying());
    ASSERT_EQ(audio().SoundsStartedThisFrame().size(), 2u);
    for (const SoundRecord& r : audio().SoundsStartedThisFrame()) {
        EXPECT_TRUE(r.muted) << r.clip;
        EXPECT_EQ(r.volume, 1.0f) << r.clip;  // the volume asked for stays
    }
    Frame();
    Frame();
    EXPECT_FALSE(sfx->isPlaying());  // a muted one-shot still ends after its length
    EXPECT_EQ(Clips(audio().SoundsStoppedThisFrame()), Names{"Catch"});

    audio().SetMuted(false);  // the setting is back on: the loop is heard where it has got to
    std::vector<SoundRecord> playing;
    audio().CollectPlaying(playing);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].clip, "Theme");
    EXPECT_FALSE(playing[0].muted);
    // For a sound already under way, startTime is the position it has reached: two frames of 0.25
    // s.
    EXPECT_EQ(playing[0].startTime, 0.5f);
    EXPECT_EQ(musicChannel->playbackTime(), 0.5f);
}

TEST_F(AudioTest, OnlyAnEnabledSourcePlaysAndDisablingStopsIt)
{
    sfx->clip = &catchSfx;
    // Play requests on a disabled source are dropped, not held back: enabling it later starts the
    // main clip but not the one-shot asked for here.
    sfx->SetEnabled(false);
    sfx->Play();
    sfx->PlayOneShot(&unlockSfx);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_TRUE(audio().SoundsStartedThisFrame().empty());

    sfx->SetEnabled(true);  // play on awake: each enable plays the clip
    EXPECT_TRUE(sfx->isPlaying());
    sfx->PlayOneShot(&unlockSfx);
    sfx->gameObject().SetActive(false);
    EXPECT_FALSE(sfx->isPlaying());
    // No frame has run since the sounds began, so the stop records are there as soon as the object
    // is deactivated.
    EXPECT_EQ(Clips(audio().SoundsStoppedThisFrame()), (Names{"Catch", "Unlock"}));
    // Both sources sit on the same object, so deactivating it takes both off the list, and
    // activating it again brings back two.
    EXPECT_TRUE(audio().sources().empty());

    sfx->playOnAwake = false;
    sfx->gameObject().SetActive(true);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_EQ(audio().sources().size(), 2u);
}
