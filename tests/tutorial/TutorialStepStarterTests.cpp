// The ranch shows the first tutorial step's guides from the start of a fresh game.
#include <gtest/gtest.h>

#include <memory>

#include "app/host/GameHost.h"
#include "content/RanchLayout.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/MemoryStore.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

TEST(TutorialStepStarterTest, AFreshRanchGuidesThePlayerToTheFirstPad)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 1, 1080, 1920);
    host.Run(0.5);
    TutorialManager* tutorial = TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->CurrentTutorialStep(), 0);
    ASSERT_NE(tutorial->currentTargetPos, nullptr);
    EXPECT_EQ(tutorial->currentTargetPos->position(), RanchLayout::Pasture0Pad());
    ASSERT_NE(tutorial->arrowLine, nullptr);
    EXPECT_TRUE(tutorial->arrowLine->gameObject().activeInHierarchy());

    // A step already done stays quiet after a restart.
    host.content().tutorial.unlockPasture0->SetIsThisAvailable(false);
    host.Restart();
    host.Run(0.5);
    EXPECT_FALSE(TutorialManager::Instance()->arrowLine->gameObject().activeInHierarchy());
}
