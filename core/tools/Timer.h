#pragma once
// A polled countdown. Its owner feeds it the clock each time it looks; a new countdown is a new
// Timer (there is no reset).
class Timer {
public:
    float unScaledStartedTime = 0.0f;
    float unScaledCurrentTime = 0.0f;  // 0 until the first update
    float timeSpanInSeconds = 0.0f;

    Timer(float unScaledStartedTime, float timeSpanInSeconds);

    // Once completed, further updates change nothing (completion is sticky).
    Timer& UpdateTimer(float unScaledCurrentTime);

    bool IsTimerElapseCompleted() const { return isTimerElapseCompleted_; }
    // Neither is clamped: both overshoot past the span and are negative before the first update.
    float T() const { return PassedTime() / timeSpanInSeconds; }
    float PassedTime() const { return unScaledCurrentTime - unScaledStartedTime; }

private:
    bool isTimerElapseCompleted_ = false;
};
