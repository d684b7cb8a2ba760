// Footstep dust: the model's clip events take puffs from the dust pool at the character.
#include <gtest/gtest.h>

#include <vector>

#include "core/pool/ParticleSystemSource.h"
#include "core/pool/Pool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "player/movement/CharacterAnimationHelper.h"
#include "tests/player/movement/MovementRig.h"

using namespace movement_test;

namespace {

// Counts the puffs waiting inactive in the pool as well as those playing, so a rise means that a
// new copy was made.
std::size_t AllDust(engine::Scene& scene)
{
    std::vector<ParticleSystemSource*> all;
    scene.FindObjectsOfType(all, true);
    return all.size();
}

std::vector<ParticleSystemSource*> ActiveDust(engine::Scene& scene)
{
    std::vector<ParticleSystemSource*> all, active;
    scene.FindObjectsOfType(all, true);
    for (ParticleSystemSource* dust : all)
        if (dust->gameObject().activeInHierarchy()) active.push_back(dust);
    return active;
}

}  // namespace

TEST(FootStepDustTest, AStepEventPlacesAPuffAtTheCharacterThatReturnsToThePoolOncePlayed)
{
    MovementRig rig({.start = {2.0f, 0.0f, 3.0f}});
    auto* helper = rig.character->GetComponentInChildren<CharacterAnimationHelper>();
    ASSERT_NE(helper, nullptr);
    helper->OnAnimationEvent({.time = 0.2f, .functionName = "OnFootStepParticle"});
    std::vector<ParticleSystemSource*> dust = ActiveDust(rig.app.activeScene());
    ASSERT_EQ(dust.size(), 1u);
    ParticleSystemSource* puff = dust[0];
    EXPECT_EQ(puff->transform().position(), Vector3(2.0f, 0.0f, 3.0f));
    EXPECT_TRUE(puff->particle->isPlaying());

    helper->OnAnimationEvent({.time = 0.2f, .functionName = "SomethingElse"});
    EXPECT_EQ(ActiveDust(rig.app.activeScene()).size(), 1u) << "other events raise nothing";

    const std::size_t copies = AllDust(rig.app.activeScene());
    // The cast drops a fraction of a frame; the two extra frames cover that and the return to the
    // pool. A 0.5 s puff, for example, would get 25 + 2 = 27 frames.
    rig.Step(static_cast<int>(puff->particle->duration / 0.02f) + 2);
    EXPECT_FALSE(puff->gameObject().activeSelf()) << "back in the pool once played";
    // Taking as many puffs as there are copies empties the pool. Had the first puff not come back,
    // the last call would need a new copy and the total below would grow.
    for (std::size_t i = 0; i < copies; ++i) helper->OnFootStepParticle();
    EXPECT_EQ(ActiveDust(rig.app.activeScene()).size(), copies);
    EXPECT_TRUE(puff->gameObject().activeSelf()) << "handed out again";
    EXPECT_EQ(AllDust(rig.app.activeScene()), copies) << "no copy made while the pool had some";
}

TEST(FootStepDustTest, RunningKicksUpDustFromTheRunClip)
{
    MovementRig rig;
    rig.StartMoving({1.0f, 0.0f}, 1.0f);
    int puffs = 0;
    std::vector<ParticleSystemSource*> seen;
    for (int i = 0; i < 50; ++i) {  // a second of running
        rig.Hold({1.0f, 0.0f}, 1.0f, 1);
        // A puff stays active over many frames, so counting the active ones would count one step
        // repeatedly. A playback time of zero marks the frame in which a puff was taken, also when
        // it is a reused one.
        for (ParticleSystemSource* dust : ActiveDust(rig.app.activeScene()))
            if (dust->particle->playbackTime() == 0.0f) ++puffs;  // taken this frame
    }
    EXPECT_GE(puffs, 2) << "two steps per run cycle";
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Run"), true);
}

TEST(FootStepDustTest, WithoutADustTemplateStepsRaiseNothing)
{
    // This option leaves the template null in the character data, and the direct call below must
    // then take no puff.
    MovementRig rig({.withDust = false});
    rig.move->PlayStepsParticle();
    EXPECT_TRUE(ActiveDust(rig.app.activeScene()).empty());
}
