// The untyped tutorial channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animals/AnimalInfo.h"
#include "core/events/LegacyGameEvent.h"

namespace {

// Checks that a channel hands one parameter array to its listeners in registration order, and how
// its list behaves when entries repeat, leave or change during a raise. The fixture's two steps
// append to a shared log, so the order and number of calls can be read back as text. Listeners are
// bound from object addresses, so the steps and the local lambdas have to stay alive for as long
// as the channel may call them.
struct LegacyTest : ::testing::Test {
    LegacyGameEvent channel;
    std::vector<std::string> log;

    struct Step {
        LegacyTest* test;
        std::string id;
        void OnRaise(const LegacyGameEvent::Parameters& parameters)
        {
            // The entry joins the id with the array size: step b raised with two animals logs
            // "b2", and with none "b0".
            test->log.push_back(id + std::to_string(parameters.size()));
        }
    };
    Step a{this, "a"}, b{this, "b"};
    LegacyGameEvent::Listener Of(Step& s) { return LegacyGameEvent::Listener::Bind<&Step::OnRaise>(&s); }
};

}  // namespace

TEST_F(LegacyTest, RaisePassesTheSameArrayToEveryListenerInOrder)
{
    AnimalInfo cow, zebra;
    const LegacyGameEvent::Parameters parameters{&cow, &zebra};
    std::vector<const LegacyGameEvent::Parameters*> received;
    // Keeps an address, not a copy. It can be read after the raise because the array is a local of
    // the test.
    auto capture = [&](const LegacyGameEvent::Parameters& p) { received.push_back(&p); };
    channel.RegisterListener(Of(b));
    channel.RegisterListener(LegacyGameEvent::Listener::Bind(&capture));
    channel.RegisterListener(Of(a));

    channel.Raise(parameters);
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "a2"}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(*received[0], parameters);
    EXPECT_EQ(dynamic_cast<AnimalInfo*>((*received[0])[1]), &zebra);  // listeners pick out what they expect
}

TEST_F(LegacyTest, RaiseWithoutParametersPassesAnEmptyArray)
{
    std::vector<std::size_t> sizes;
    auto capture = [&](const LegacyGameEvent::Parameters& p) { sizes.push_back(p.size()); };
    channel.Raise();  // nobody listening: nothing happens
    channel.RegisterListener(LegacyGameEvent::Listener::Bind(&capture));
    channel.Raise();
    // One entry, not two: the first raise came before the registration and is not replayed.
    EXPECT_EQ(sizes, std::vector<std::size_t>{0});
}

TEST_F(LegacyTest, DuplicatesRemovalOfTheLastEqualEntryAndEmptying)
{
    channel.RegisterListener(Of(a));
    channel.RegisterListener(Of(b));
    channel.RegisterListener(Of(a));
    // The list is a, b, a. Taking out the last a leaves a, b, so the log reads a0, b0; taking out
    // the first would give b0, a0.
    channel.UnRegisterListener(Of(a));
    channel.UnRegisterListener(LegacyGameEvent::Listener());  // absent: nothing
    channel.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));

    channel.EmptyTheListiner();
    log.clear();
    channel.Raise();
    EXPECT_TRUE(log.empty());
}

TEST_F(LegacyTest, ARaiseCallsTheListAsItWasWhenItBegan)
{
    // A step hook that completes its step on the first call: it leaves and hands over to b.
    LegacyGameEvent::Listener self;
    auto complete = [&](const LegacyGameEvent::Parameters&) {
        log.push_back("done");
        channel.UnRegisterListener(self);
        channel.UnRegisterListener(Of(a));
        channel.RegisterListener(Of(b));
    };
    // The lambda captures self by reference, so self can be filled in after the lambda exists but
    // must be set before the raise.
    self = LegacyGameEvent::Listener::Bind(&complete);
    channel.RegisterListener(self);
    channel.RegisterListener(Of(a));

    channel.Raise();
    // Step a still runs although it was removed during this raise, and b, added during it, waits
    // for the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"done", "a0"}));
    log.clear();
    channel.Raise();
    EXPECT_EQ(log, std::vector<std::string>{"b0"});
}
