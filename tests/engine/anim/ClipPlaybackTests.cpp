// When the events of a clip fire: once per pass, at the frame the play head reaches them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/ClipPlayback.h"

using namespace engine;

namespace {

// The defaulted == compares time exactly. That works because Play copies e.time unchanged from the
// literal the case passed in.
struct Fired {
    int frame;
    float time;
    bool operator==(const Fired&) const = default;
};

// gtest finds this printer by argument-dependent lookup, so it has to stay in the same namespace
// as Fired.
void PrintTo(const Fired& f, std::ostream* os) { *os << "(frame " << f.frame << ", t " << f.time << ")"; }

AnimationClip MakeClip(float length, bool loop, const std::vector<float>& times)
{
    AnimationClip clip{.name = "clip", .length = length, .loop = loop};
    for (float t : times) clip.events.push_back({.time = t, .functionName = "at"});
    return clip;
}

// Advances a fresh head by the same step, frames times, and returns the reports in firing order.
// Frames count from 1, and several reports may carry the same frame number.
std::vector<Fired> Play(const AnimationClip& clip, double frame, int frames, double start = 0.0)
{
    std::vector<Fired> fired;
    int current = 0;
    // The lambda captures current by reference, so a report is stamped with the frame being
    // advanced at that moment. Returning true asks for the remaining events.
    auto sink = [&](const AnimationEvent& e) {
        fired.push_back({current, e.time});
        return true;
    };
    ClipPlayback head;
    head.Restart(start);
    for (current = 1; current <= frames; ++current) head.Advance(clip, frame, ClipPlayback::EventSink::Bind(&sink));
    return fired;
}

struct TimingCase {
    const char* what;
    float length;
    bool loop;
    std::vector<float> events;
    // Step in seconds passed to Advance; frames below is how many such steps are taken.
    double frame;
    int frames;
    std::vector<Fired> expected;
};

class EventTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(EventTiming, FiresAtTheFrameThatReachesEachEvent)
{
    const TimingCase& c = GetParam();
    EXPECT_EQ(Play(MakeClip(c.length, c.loop, c.events), c.frame, c.frames), c.expected) << c.what;
}

// With steps of 0.3 the head stands at 0.3, 0.6, 0.9 and 1.2, so the event at 0.5 falls in frame 2
// and the one at 1.0 in frame 4. One step of 1.2 over a 0.5 s loop passes 0.25 and 0.75, which is
// the same event twice, and stops short of 1.25.
INSTANTIATE_TEST_SUITE_P(
    ClipPlayback, EventTiming,
    ::testing::Values(
        TimingCase{"one shot, frames land on the events", 1.0f, false, {0.0f, 0.5f, 1.0f}, 0.25, 8,
                   {{1, 0.0f}, {2, 0.5f}, {4, 1.0f}}},
        TimingCase{"one shot, frames straddle the events", 1.0f, false, {0.0f, 0.5f, 1.0f}, 0.3, 8,
                   {{1, 0.0f}, {2, 0.5f}, {4, 1.0f}}},
        TimingCase{"one shot, one frame longer than the clip", 1.0f, false, {0.0f, 0.5f, 1.0f}, 2.0, 3,
                   {{1, 0.0f}, {1, 0.5f}, {1, 1.0f}}},
        TimingCase{"one shot, an event past the end fires at the end", 1.0f, false, {5.0f}, 0.25, 8, {{4, 5.0f}}},
        TimingCase{"loop fires every pass", 1.0f, true, {0.0f, 0.5f}, 0.25, 9,
                   {{1, 0.0f}, {2, 0.5f}, {4, 0.0f}, {6, 0.5f}, {8, 0.0f}}},
        TimingCase{"loop end event fires before the next pass's start event", 1.0f, true, {0.0f, 1.0f}, 0.5, 4,
                   {{1, 0.0f}, {2, 1.0f}, {2, 0.0f}, {4, 1.0f}, {4, 0.0f}}},
        TimingCase{"loop, one frame spans several passes", 0.5f, true, {0.25f}, 1.2, 1, {{1, 0.25f}, {1, 0.25f}}},
        TimingCase{"zero length fires once on the first frame", 0.0f, false, {0.0f}, 0.25, 4, {{1, 0.0f}}},
        TimingCase{"zero length that claims to loop still fires once", 0.0f, true, {0.0f}, 0.25, 4, {{1, 0.0f}}}));

TEST(ClipPlayback, SixtyFramesPerSecondFireEachEventOncePerPass)
{
    const double frame = 1.0 / 60.0;
    // 110 frames end about 1.83 s in, away from any event time.
    EXPECT_EQ(Play(MakeClip(1.0f, false, {0.5f, 1.0f}), frame, 110).size(), 2u);
    const auto looped = Play(MakeClip(1.0f, true, {0.0f, 0.5f}), frame, 110);
    ASSERT_EQ(looped.size(), 4u);
    // 1/60 has no exact binary form, so the summed time may cross an event one frame late; the
    // tolerance is therefore one frame.
    EXPECT_NEAR(looped[1].frame * frame, 0.5, frame);
    EXPECT_NEAR(looped[2].frame * frame, 1.0, frame);
    EXPECT_NEAR(looped[3].frame * frame, 1.5, frame);
}

TEST(ClipPlayback, RestartingInsideTheClipFiresTheEventThereButNoneBefore)
{
    // The head starts on the event at 0.5, which counts as reached in frame 1. Frame 2 goes from
    // 0.75 to 1.0.
    const auto fired = Play(MakeClip(1.0f, false, {0.25f, 0.5f, 1.0f}), 0.25, 4, 0.5);
    EXPECT_EQ(fired, (std::vector<Fired>{{1, 0.5f}, {2, 1.0f}}));
}

TEST(ClipPlayback, OneShotRunsPastItsEndAndStopsFiring)
{
    const AnimationClip clip = MakeClip(1.0f, false, {1.0f});
    ClipPlayback head;
    head.Restart();
    for (int i = 0; i < 3; ++i) head.Advance(clip, 0.5, {});
    EXPECT_TRUE(head.HasEnded(clip));
    // Three steps of 0.5 over a length of 1 give 1.5: the normalized time is not clamped at the
    // end.
    EXPECT_DOUBLE_EQ(head.NormalizedTime(clip), 1.5);
    const AnimationClip loop = MakeClip(1.0f, true, {});
    // The same head gives another answer here because the clip is an argument, and a looping clip
    // has no end.
    EXPECT_FALSE(head.HasEnded(loop));
}

TEST(ClipPlayback, ASinkThatStopsCutsTheReportShort)
{
    const AnimationClip clip = MakeClip(1.0f, false, {0.0f, 0.5f, 1.0f});
    int heard = 0;
    // True for the first event and false for the second, so the third is not reported and Advance
    // returns false.
    auto sink = [&](const AnimationEvent&) { return ++heard < 2; };
    ClipPlayback head;
    head.Restart();
    EXPECT_FALSE(head.Advance(clip, 2.0, ClipPlayback::EventSink::Bind(&sink)));
    EXPECT_EQ(heard, 2);
    EXPECT_DOUBLE_EQ(head.time(), 2.0);  // the head moved before the report
}

}  // namespace
