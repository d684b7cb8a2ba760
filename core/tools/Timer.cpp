/*
 * Compares each clock reading with the start time and latches once the span has passed.
 */
#include "core/tools/Timer.h"

Timer::Timer(float startedTime, float spanInSeconds)
    : unScaledStartedTime(startedTime), timeSpanInSeconds(spanInSeconds)
{
}

Timer& Timer::UpdateTimer(float currentTime)
{
    // Returning here also freezes the current time, so T() keeps its completing value.
    if (isTimerElapseCompleted_) return *this;
    unScaledCurrentTime = currentTime;
    isTimerElapseCompleted_ = unScaledCurrentTime - unScaledStartedTime >= timeSpanInSeconds;
    return *this;
}
