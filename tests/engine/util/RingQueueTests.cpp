// The pools' queue of waiting copies: first in, first out across wrap-arounds and growth, and
// a queue that cycles under its largest size keeps its slots.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/util/RingQueue.h"

namespace {

std::vector<int> Contents(const engine::RingQueue<int>& queue)
{
    std::vector<int> out;
    for (const int value : queue) out.push_back(value);
    return out;
}

TEST(RingQueueTest, KeepsTheOrderOfADequeThroughWrapsAndGrowth)
{
    // A run of pushes and pops that wraps the ring and then grows it while wrapped, mirrored
    // on a deque: each step's front and contents must agree.
    engine::RingQueue<int> ring;
    std::deque<int> reference;
    int next = 0;
    const int steps[][2] = {{5, 3}, {6, 6}, {9, 1}, {20, 15}, {3, 10}, {40, 38}};  // {pushes, pops}
    for (const auto& [pushes, pops] : steps) {
        for (int i = 0; i < pushes; ++i) {
            ring.push_back(next);
            reference.push_back(next++);
        }
        for (int i = 0; i < pops; ++i) {
            ASSERT_EQ(ring.front(), reference.front());
            ring.pop_front();
            reference.pop_front();
        }
        ASSERT_EQ(ring.size(), reference.size());
        EXPECT_EQ(Contents(ring), std::vector<int>(reference.begin(), reference.end()));
        for (std::size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(ring[i], reference[i]);
    }
}

TEST(RingQueueTest, CyclingUnderItsLargestSizeKeepsItsSlots)
{
    engine::RingQueue<int> ring;
    ring.reserve(4);
    ASSERT_EQ(ring.capacity(), 4u);
    for (int i = 0; i < 1000; ++i) {  // hand one out, take one back: the pool's steady state
        ring.push_back(i);
        if (ring.size() > 3) ring.pop_front();
    }
    EXPECT_EQ(ring.capacity(), 4u);
    EXPECT_EQ(Contents(ring), (std::vector<int>{997, 998, 999}));
}

TEST(RingQueueTest, ATakenSlotLetsGoOfItsValue)
{
    engine::RingQueue<std::shared_ptr<int>> ring;
    auto value = std::make_shared<int>(7);
    ring.push_back(value);
    ring.pop_front();
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_TRUE(ring.empty());
}

}  // namespace
