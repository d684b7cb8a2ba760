// Sound events on the shared channels: one-shots overlap, loops do not restart, Stop silences
// the whole group, delayed plays, and channels replaced by a later audio manager.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "progression/audio/AudioEventStarter.h"
#include "progression/audio/AudioManager.h"
#include "progression/audio/SimpleAudioEvent.h"

namespace {

// Gives each test its own app with one manager and its two channels. Scene objects are reached
// through raw pointers set in SetUp, so they are good only while that scene is loaded.
struct AudioEventTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    AudioManager* manager = nullptr;
    // An AudioEventStarter is used just as a component to run on; its audioEvent stays unset, so
    // it adds no sound of its own.
    engine::Component* caller = nullptr;  // an object delayed plays run on

    // Creates an event and a clip of length seconds in the app's assets, which is why the
    // reference outlives the call. The group is a key looked up in AudioEvent::audioSources, so it
    // may name a channel that does not exist.
    SimpleAudioEvent& Sound(const char* name, float length, PlayTypes type = PlayTypes::OneShot, const char* group = "SFX")
    {
        auto& sound = app.assets().Create<SimpleAudioEvent>(name);
        sound.clip = &app.assets().Create<engine::AudioClip>(std::string(name) + "_clip", length);
        sound.playType = type;
        sound.groupName = group;
        return sound;
    }

    void SetUp() override
    {
        app.AddScene({"t", [this](engine::Scene& s) {
                          manager = &s.CreateObject("AudioManager").AddComponent<AudioManager>();
                          caller = &s.CreateObject("Caller").AddComponent<AudioEventStarter>();
                      }});
        app.LoadScene(0);
        // This one frame puts the game clock at 0.25 s, the start time the tests then see on a
        // sound played straight away.
        app.Frame(0.25);
    }

    engine::AudioSource& sfx() { return *manager->sfxSource(); }
    engine::AudioSource& music() { return *manager->musicSource(); }
    // Covers the current frame only: a sound started earlier drops out once another frame has run,
    // so read it before calling Frame.
    const std::vector<engine::SoundRecord>& started()
    {
        return app.activeScene().GetService<engine::AudioSystem>().SoundsStartedThisFrame();
    }
};

}  // namespace

TEST_F(AudioEventTest, ManagerRegistersItsTwoChannelsByGroupName)
{
    EXPECT_EQ(AudioManager::instance(), manager);
    EXPECT_EQ(AudioEvent::audioSources.at("SFX").Get(), &sfx());
    EXPECT_EQ(AudioEvent::audioSources.at("MUSIC").Get(), &music());
    EXPECT_NE(&sfx(), &music());
    EXPECT_FALSE(sfx().isPlaying()) << "channels start silent";
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(Sound("Catch", 0.5f).source(), &sfx());
    EXPECT_EQ(Sound("Music", 8.0f, PlayTypes::Loop, "MUSIC").AudioSource(), &music());
}

TEST_F(AudioEventTest, OneShotsOverlapOnTheirGroupsChannel)
{
    SimpleAudioEvent& catchSound = Sound("Catch", 0.5f);
    SimpleAudioEvent& coin = Sound("Coin", 0.5f);
    coin.volume = 0.6f;
    // Three plays without a frame between them, two of them of the same event, must give three
    // voices: a one-shot neither replaces nor merges with one already sounding.
    catchSound.Play();
    catchSound.Play();
    coin.Play();
    EXPECT_EQ(sfx().voiceCount(), 3);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(sfx().playingClip(), nullptr) << "one-shots, not the main clip";
    ASSERT_EQ(started().size(), 3u);
    for (const auto& record : started()) {
        EXPECT_EQ(record.source, sfx().sourceId());
        EXPECT_FALSE(record.loop);
    }
    EXPECT_FLOAT_EQ(sfx().volume, 0.6f) << "the last play sets the channel's volume";
    EXPECT_FLOAT_EQ(catchSound.playedStartTime, 0.25f);

    app.Frame(0.25);
    // The clock is at 0.5 s and the play began at 0.25 s, so 0.25 s of a 0.5 s clip has passed:
    // 0.5.
    EXPECT_FLOAT_EQ(catchSound.GetPassedNormalizedTime(), 0.5f);
    // At 0.75 s the full 0.5 s has passed, so the voices end on this very frame and the normalized
    // time reaches 1.
    app.Frame(0.25);
    EXPECT_EQ(sfx().voiceCount(), 0) << "each plays once";
    EXPECT_FLOAT_EQ(catchSound.GetPassedNormalizedTime(), 1.0f);
}

TEST_F(AudioEventTest, LoopStartedAgainOnTheSameClipDoesNotRestart)
{
    SimpleAudioEvent& ranch = Sound("Ranch", 8.0f, PlayTypes::Loop, "MUSIC");
    ranch.Play();
    EXPECT_EQ(music().playingClip(), ranch.clip);
    ASSERT_EQ(started().size(), 1u);
    EXPECT_TRUE(started()[0].loop);
    EXPECT_FALSE(sfx().isPlaying());

    for (int i = 0; i < 40; ++i) app.Frame(0.25);  // 10 s: past the clip's length
    EXPECT_EQ(music().playingClip(), ranch.clip);
    const float at = music().playbackTime();
    // 10 s into an 8 s loop is 2 s into its second round.
    EXPECT_FLOAT_EQ(at, 2.0f);
    // Playing the loop that is already on the channel must leave its position alone and record no
    // new start.
    ranch.Play();
    EXPECT_FLOAT_EQ(music().playbackTime(), at);
    EXPECT_TRUE(started().empty());

    SimpleAudioEvent& market = Sound("Market", 6.0f, PlayTypes::Loop, "MUSIC");
    market.Play();
    EXPECT_EQ(music().playingClip(), market.clip) << "another loop replaces it";
    // A loop takes the channel's main clip, so the old one is replaced instead of sounding under
    // the new one as a one-shot would.
    EXPECT_EQ(music().voiceCount(), 1);
}

TEST_F(AudioEventTest, StopSilencesEverythingOnItsGroupOnly)
{
    SimpleAudioEvent& catchSound = Sound("Catch", 1.0f);
    SimpleAudioEvent& coin = Sound("Coin", 1.0f);
    SimpleAudioEvent& ranch = Sound("Ranch", 8.0f, PlayTypes::Loop, "MUSIC");
    catchSound.Play();
    coin.Play();
    ranch.Play();
    // Stop acts on the channel and not on the event's own voices, so stopping one SFX sound ends
    // them all, while MUSIC is a separate source.
    coin.Stop();
    EXPECT_FALSE(sfx().isPlaying()) << "the catch one-shot went too";
    EXPECT_EQ(music().playingClip(), ranch.clip);
}

TEST_F(AudioEventTest, SoundsWithoutAClipOrAChannelPlayNothing)
{
    SimpleAudioEvent& silent = Sound("Silent", 1.0f);
    silent.clip = nullptr;
    silent.Play();
    EXPECT_FALSE(sfx().isPlaying());
    // Without a clip there is no length to divide by; the event counts as finished, so code
    // waiting for its end does not hang.
    EXPECT_FLOAT_EQ(silent.GetPassedNormalizedTime(), 1.0f);

    // No manager registers AMBIENCE, so the lookup gives null, and both Play and Stop have to
    // accept that.
    SimpleAudioEvent& stray = Sound("Stray", 1.0f, PlayTypes::OneShot, "AMBIENCE");
    EXPECT_EQ(stray.source(), nullptr);
    stray.Play();
    stray.Stop();
    EXPECT_TRUE(started().empty());
}

TEST_F(AudioEventTest, DelayedPlayWaitsGameSecondsAndDiesWithItsCaller)
{
    SimpleAudioEvent& unlock = Sound("Unlock", 1.0f);
    // The delay runs on game time: the first 0.25 s frame leaves 0.25 s to wait and the second
    // reaches 0.5 s and plays.
    unlock.Play(*caller, 0.5f);
    app.Frame(0.25);
    EXPECT_FALSE(sfx().isPlaying());
    app.Frame(0.25);
    EXPECT_EQ(sfx().voiceCount(), 1);

    // Lets the 1 s clip run out, so that the second half starts from a silent channel.
    app.Frame(1.0);
    unlock.Play(*caller, 0.5f);
    caller->gameObject().SetActive(false);
    // One second is twice the delay. A play that still fired at 0.5 s would have half of its 1 s
    // clip left here and be caught.
    for (int i = 0; i < 4; ++i) app.Frame(0.25);
    EXPECT_FALSE(sfx().isPlaying());
}

TEST_F(AudioEventTest, StarterPlaysItsEventOnItsFirstFrame)
{
    SimpleAudioEvent& ranch = Sound("Ranch", 8.0f, PlayTypes::Loop, "MUSIC");
    auto& starter = app.activeScene().CreateObject("Music").AddComponent<AudioEventStarter>();
    // The event is assigned after the component is added, so the starter cannot play on creation
    // and has to wait for its first frame.
    starter.audioEvent = &ranch;
    EXPECT_FALSE(music().isPlaying());
    app.Frame(0.25);
    EXPECT_EQ(music().playingClip(), ranch.clip);
}

TEST_F(AudioEventTest, ALaterManagerTakesTheChannelsAndAGoneSceneLeavesNone)
{
    AudioManager& later = app.activeScene().CreateObject("AudioManager2").AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::instance(), manager) << "the first live manager stays the instance";
    // The two registrations follow opposite rules: the instance keeps the first manager, while the
    // channel map is overwritten by the newest, so new plays go to the later one.
    EXPECT_EQ(AudioEvent::audioSources.at("SFX").Get(), later.sfxSource());
    SimpleAudioEvent& coin = Sound("Coin", 1.0f);
    coin.Play();
    EXPECT_TRUE(later.sfxSource()->isPlaying());
    EXPECT_FALSE(sfx().isPlaying());

    app.AddScene({"empty", [](engine::Scene&) {}});
    // Leaving the scene must clear both the static instance and what the channel map hands out,
    // since events are assets and live on. The fixture's manager belongs to the old scene, so
    // sfx() and music() are not for use after this.
    app.LoadScene(1);
    EXPECT_EQ(AudioManager::instance(), nullptr);
    EXPECT_EQ(coin.source(), nullptr);
    coin.Play();  // no manager in this scene: nothing to play on, nothing breaks
    coin.Stop();
}
