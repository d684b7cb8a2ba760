// An animal's jumps once warm: the same tweener flies every jump and nothing is allocated.
// (This file replaces operator new for the game tests through bench/AllocationCounter.h; no
// other game test may include it.)
#include <gtest/gtest.h>

#include "animals/behaviour/Animal_JumpAction.h"
#include "bench/AllocationCounter.h"
#include "core/tools/Tweener_Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "tests/animals/behaviour/AnimalBehaviourFixture.h"

namespace {

using engine::Vector3;

struct JumpAllocationTest : AnimalBehaviourTest {
    void Build(engine::Scene&) override
    {
        agent->animalValues->onAnimalJumpingUpdate = [this](const Vector3& p) { agent->transform().SetPosition(p); };
        data->jumpTime = 0.25f;
        data->jumpCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        data->nonLinkJumpM = 3.0f;
    }

    // A jump from a jump point along +x, run until it has landed.
    void JumpOnce(Animal_JumpAction& jump)
    {
        body().SetPosition({-3.0f, 0.0f, 0.0f});
        values().jumpDirection = {1.0f, 0.0f, 0.0f};
        values().hasJumpedFinished = false;
        jump.OnStateEnter(*agent);
        Run(0.4);
        jump.OnStateExit(*agent);
    }
};

TEST_F(JumpAllocationTest, EveryJumpFliesTheSameTweenerAndLands)
{
    Animal_JumpAction jump;
    const Tweener_Vector3* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        const std::size_t objects = scene().objectCount();
        JumpOnce(jump);
        EXPECT_TRUE(values().hasJumpedFinished) << i;
        EXPECT_NEAR(body().position().x, 0.0f, 0.3f) << i;
        if (i == 0) first = values().jumpTweener;
        EXPECT_EQ(values().jumpTweener, first) << i;
        EXPECT_FALSE(values().jumpTweener->isActiveAndEnabled()) << "switched off between jumps";
        if (i > 0) {
            EXPECT_EQ(scene().objectCount(), objects) << i;
        }
    }
}

TEST_F(JumpAllocationTest, AJumpOnceWarmAllocatesNothing)
{
    Animal_JumpAction jump;
    JumpOnce(jump);  // the kept tweener, its curve and the scene's lists reach their size
    JumpOnce(jump);
    const long before = AllocationCount();
    JumpOnce(jump);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_TRUE(values().hasJumpedFinished);
}

// A jump started while the kept tweener still flies the last one gets a one-shot tweener of its
// own, which goes when it lands.
TEST_F(JumpAllocationTest, AJumpOverAStillFlyingOneGetsAOneShotTweener)
{
    Animal_JumpAction jump;
    body().SetPosition({-3.0f, 0.0f, 0.0f});
    values().jumpDirection = {1.0f, 0.0f, 0.0f};
    jump.OnStateEnter(*agent);
    const Tweener_Vector3* kept = values().jumpTweener;
    Run(0.1);
    jump.OnStateEnter(*agent);
    EXPECT_NE(values().jumpTweener, kept);
    EXPECT_EQ(values().keptJumpTweener.Get(), kept);
    const std::size_t objects = scene().objectCount();
    Run(0.5);
    EXPECT_EQ(scene().objectCount(), objects - 1) << "the one-shot tweener's object went";
    EXPECT_TRUE(values().keptJumpTweener);
}

}  // namespace
