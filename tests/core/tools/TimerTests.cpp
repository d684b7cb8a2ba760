// The polled countdown: completion, its stickiness, and the unclamped progress readings.
#include <gtest/gtest.h>

#include "core/tools/Timer.h"

TEST(TimerTest, CompletesOnceTheSpanHasPassedAndThenIgnoresTheClock)
{
    Timer timer(10.0f, 2.0f);  // a 2 s countdown begun at 10 s

    timer.UpdateTimer(11.9f);
    EXPECT_FALSE(timer.IsTimerElapseCompleted());
    EXPECT_NEAR(timer.T(), 0.95f, 1e-5f);

    EXPECT_TRUE(timer.UpdateTimer(12.0f).IsTimerElapseCompleted());  // exactly the span counts
    EXPECT_FLOAT_EQ(timer.PassedTime(), 2.0f);

    for (float later : {13.0f, 11.0f}) {  // neither a later nor an earlier reading undoes it
        timer.UpdateTimer(later);
        EXPECT_TRUE(timer.IsTimerElapseCompleted());
        EXPECT_FLOAT_EQ(timer.PassedTime(), 2.0f);
        EXPECT_FLOAT_EQ(timer.unScaledCurrentTime, 12.0f);
    }
}

TEST(TimerTest, ProgressOvershootsWhenTheFirstCompletingReadingIsLate)
{
    Timer timer(10.0f, 2.0f);
    timer.UpdateTimer(12.5f);
    EXPECT_TRUE(timer.IsTimerElapseCompleted());
    EXPECT_FLOAT_EQ(timer.T(), 1.25f);
    EXPECT_FLOAT_EQ(timer.PassedTime(), 2.5f);
}

TEST(TimerTest, ReadingsBeforeTheFirstUpdateAreNegative)
{
    const Timer timer(10.0f, 2.0f);
    EXPECT_FALSE(timer.IsTimerElapseCompleted());
    EXPECT_FLOAT_EQ(timer.PassedTime(), -10.0f);  // the current time is still 0
    EXPECT_FLOAT_EQ(timer.T(), -5.0f);
}
