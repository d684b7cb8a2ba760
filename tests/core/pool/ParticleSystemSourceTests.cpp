// Pooled particle effects: taken fresh, placed, and returned after playing.
#include <gtest/gtest.h>

#include <memory>

#include "core/pool/ParticleSystemSource.h"
#include "core/pool/Pool.h"
#include "engine/app/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/MemoryStore.h"

namespace {

// Follows pooled effects from being taken, through playing and placement, to their return by hand
// or by timer, then checks the particle system alone. The fixture builds a prefab whose source
// component points at the effect on the same object, and loads an empty scene for the copies to
// live in. Time moves only through Frames, so each expected state follows from how many steps have
// run.
struct ParticleSystemSourceTest : testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    ParticleSystemSource* prefab = nullptr;

    void SetUp() override
    {
        prefab = app.assets()
                     .CreatePrefab("FootDust",
                                   [](engine::GameObject& root) {
                                       auto& effect = root.AddComponent<engine::ParticleSystem>();
                                       // Half a second is two steps of Frames, which is why the
                                       // tests look for the return after the second step.
                                       effect.duration = 0.5f;
                                       effect.rateOverTime = 8.0f;
                                       root.AddComponent<ParticleSystemSource>().particle = &effect;
                                   })
                     .GetComponent<ParticleSystemSource>();
        app.AddScene({"s", [](engine::Scene&) {}});
        app.LoadScene(0);
    }
    void Frames(int count)
    {
        // A quarter second is exact in binary floating point, so two steps add up to exactly 0.5
        // and timer checks do not hang on rounding.
        for (int i = 0; i < count; ++i) app.Frame(0.25);
    }
    static bool Active(const ParticleSystemSource* s) { return s->gameObject().activeSelf(); }
};

}  // namespace

TEST_F(ParticleSystemSourceTest, CreatePlaysFromTheStartWithTheOldParticlesCleared)
{
    ParticleSystemSource* first = ParticleSystemSource::Create(*prefab);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Active(first));
    EXPECT_TRUE(first->particle->isPlaying());
    Frames(1);
    EXPECT_EQ(first->particle->particleCount(), 2);  // 8 per second for 0.25 s

    first->Pool();  // mid-play: the particles stay, frozen, on the pooled copy
    EXPECT_EQ(first->particle->particleCount(), 2);
    ParticleSystemSource* again = ParticleSystemSource::Create(*prefab);
    // The same copy must come back, otherwise the zero particle count below would only show that a
    // new copy starts empty.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->particle->particleCount(), 0);
    EXPECT_TRUE(again->particle->isPlaying());
    EXPECT_EQ(again->particle->playbackTime(), 0.0f);
}

TEST_F(ParticleSystemSourceTest, PoolAfterPlayedReturnsOnceTheDurationHasRun)
{
    ParticleSystemSource* source = ParticleSystemSource::Create(*prefab);
    // Comparing addresses shows that the chained calls hand back the source itself.
    EXPECT_EQ(&source->SetPosition({1.0f, 0.0f, 2.0f}).PoolAfterPlayed(), source);
    EXPECT_EQ(source->transform().position(), engine::Vector3(1.0f, 0.0f, 2.0f));
    Frames(1);
    EXPECT_TRUE(Active(source));
    Frames(1);  // 0.5 s: the effect's duration
    EXPECT_FALSE(Active(source));
    EXPECT_FALSE(source->particle->isPlaying());
    Frames(1);
    // The parent is checked one frame after the copy went inactive, because the move under the
    // pool object is deferred.
    EXPECT_EQ(source->transform().parent(), &Pool::GetPool(*prefab).transform());
}

TEST_F(ParticleSystemSourceTest, SetPoolTimerKeepsOnlyTheLaterSchedule)
{
    ParticleSystemSource* source = ParticleSystemSource::Create(*prefab);
    source->SetPoolTimer(0.5f);
    // Replaces the 0.5 s timer. The copy is still active at 0.75 s and goes inactive with the
    // fourth step, at 1.0 s.
    source->SetPoolTimer(1.0f);
    Frames(3);  // 0.75 s: the first schedule would have run
    EXPECT_TRUE(Active(source));
    Frames(1);
    EXPECT_FALSE(Active(source));

    source = ParticleSystemSource::Create(*prefab);
    source->PoolAfterPlayed();  // 0.5 s, replaced by a longer timer
    // PoolAfterPlayed and SetPoolTimer share one schedule: the copy outlives the 0.5 s mark and
    // returns at 0.75 s.
    source->SetPoolTimer(0.75f);
    Frames(2);
    EXPECT_TRUE(Active(source));
    Frames(1);
    EXPECT_FALSE(Active(source));
}

TEST(ParticleSystemTest, PlaysOneCycleEmittingAtItsRateAndStopsOrLoops)
{
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        engine::Application app(std::make_unique<engine::MemoryStore>());
        engine::ParticleSystem* effect = nullptr;
        app.AddScene({"s", [&](engine::Scene& s) {
                          effect = &s.CreateObject("Splash").AddComponent<engine::ParticleSystem>();
                          effect->duration = 0.5f;
                          effect->startLifetime = 0.5f;
                          effect->rateOverTime = 8.0f;
                          effect->looping = looping;
                      }});
        app.LoadScene(0);
        EXPECT_TRUE(effect->isPlaying()) << "plays on activation";
        for (int i = 0; i < 3; ++i) app.Frame(0.25);
        EXPECT_EQ(effect->isPlaying(), looping);
        // Each step emits 8 * 0.25 = 2 particles. By 0.75 s the first two have expired: the single
        // cycle stopped emitting at 0.5 s and has 2 left, while the loop has added 2 more and
        // holds 4.
        EXPECT_EQ(effect->particleCount(), looping ? 4 : 2);  // each lives 0.5 s
        effect->Stop();
        // Emitting by hand on a stopped effect must not set it playing again; it also gives Clear
        // fresh particles to remove.
        effect->Emit(3);
        EXPECT_FALSE(effect->isPlaying());
        effect->Clear();
        EXPECT_EQ(effect->particleCount(), 0);
    }
}
