// The behaviour every typed channel shares, on channel assets used directly (no scene).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "core/events/SpawnAnimalEvent.h"
#include "tests/core/events/EventsTestScene.h"

namespace {

using IntCallback = OnHuntAnimalEvent::Callback;

// Writes its id and the amount to a shared log, so one vector shows who was called, in which order
// and with what. The log is held by pointer, so copies of a Listener write to the same place, yet
// they are different targets because a callback compares addresses.
struct Listener {
    std::vector<std::string>* log;
    std::string id;
    void OnAmount(int amount) { log->push_back(id + std::to_string(amount)); }
    // Has the same signature as OnAmount but leaves a different mark. It serves to build a
    // callback that differs from a registered one only in the method.
    void OnOther(int) { log->push_back(id + "?"); }
};

struct ListenerTest : ::testing::Test {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    OnHuntAnimalEvent channel;

    // Builds a new callback on each call. That works for unregistering too, since equal function
    // and target make equal callbacks.
    IntCallback Of(Listener& l) { return IntCallback::Bind<&Listener::OnAmount>(&l); }
    std::vector<std::string> Raise(int amount)
    {
        // Emptying the log first makes the result describe this raise alone, whatever was logged
        // before.
        log.clear();
        channel.Raise(amount);
        return log;
    }
};

// A run-once channel: nothing in the game is one, but the gate belongs to every channel.
class RunOnceEvent : public GameEvent<int> {
public:
    bool runOnce() const override { return true; }
};
// Channels that return a value have their own base class, so the run-once gate is checked there as
// well.
class RunOnceQuestion : public ResultingGameEvent<int> {
public:
    bool runOnce() const override { return true; }
};

}  // namespace

// Registered as b, a, c so that neither alphabetical order nor the order of the fixture's members
// could pass for registration order. The second raise shows that listeners stay registered after
// being called.
TEST_F(ListenerTest, RaiseCallsEveryListenerInRegistrationOrderWithThePayload)
{
    channel.RegisterListener(Of(b));
    channel.RegisterListener(Of(a));
    channel.RegisterListener(Of(c));
    EXPECT_EQ(Raise(4), (std::vector<std::string>{"b4", "a4", "c4"}));
    EXPECT_EQ(Raise(-1), (std::vector<std::string>{"b-1", "a-1", "c-1"}));
}

// Each row performs its steps on an empty channel, raises 1 and compares the log. For the row with
// a, b, a and one removal, taking out the last a leaves a, b and logs a1, b1; taking out the first
// would leave b, a.
TEST_F(ListenerTest, RegisterAndUnregisterSequences)
{
    enum Op { Add, Remove, RemoveOtherMethod };
    struct Step {
        Op op;
        char who;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> calls;
    } cases[] = {
        {"the same callback twice is called twice", {{Add, 'a'}, {Add, 'a'}}, {"a1", "a1"}},
        {"one unregister of a doubled callback leaves one", {{Add, 'a'}, {Add, 'a'}, {Remove, 'a'}}, {"a1"}},
        {"unregistering an absent callback does nothing", {{Add, 'a'}, {Remove, 'b'}}, {"a1"}},
        {"unregistering from an empty list does nothing", {{Remove, 'a'}}, {}},
        {"the same method on another target is another callback", {{Add, 'a'}, {Add, 'b'}, {Remove, 'b'}}, {"a1"}},
        {"another method on the same target is another callback", {{Add, 'a'}, {RemoveOtherMethod, 'a'}}, {"a1"}},
        {"unregister removes the last equal entry", {{Add, 'a'}, {Add, 'b'}, {Add, 'a'}, {Remove, 'a'}}, {"a1", "b1"}},
        {"registering again after removal appends", {{Add, 'a'}, {Add, 'b'}, {Remove, 'a'}, {Add, 'a'}}, {"b1", "a1"}},
    };
    for (const Case& k : cases) {
        // The rows share one channel, so listeners left by the previous row have to go first.
        channel.Clear();
        for (const Step& s : k.steps) {
            Listener& l = s.who == 'a' ? a : s.who == 'b' ? b : c;
            if (s.op == Add) channel.RegisterListener(Of(l));
            if (s.op == Remove) channel.UnRegisterListener(Of(l));
            if (s.op == RemoveOtherMethod) channel.UnRegisterListener(IntCallback::Bind<&Listener::OnOther>(&l));
        }
        EXPECT_EQ(Raise(1), k.calls) << k.what;
        // A row expects no calls exactly when its list ends up empty, so the same column also
        // gives the expected hasListener().
        EXPECT_EQ(channel.hasListener(), !k.calls.empty()) << k.what;
    }
}

TEST_F(ListenerTest, ARaiseCallsTheListAsItWasWhenItBegan)
{
    // On its call the middle listener unregisters itself and b (still to come) and registers c.
    IntCallback self;
    // The lambda needs its own callback in order to unregister itself, but Bind needs the lambda's
    // address. So self is declared first, captured by reference and filled in afterwards.
    auto reshape = [&](int amount) {
        log.push_back("x" + std::to_string(amount));
        channel.UnRegisterListener(self);
        channel.UnRegisterListener(Of(b));
        channel.RegisterListener(Of(c));
    };
    self = IntCallback::Bind(&reshape);
    channel.RegisterListener(Of(a));
    channel.RegisterListener(self);
    channel.RegisterListener(Of(b));

    // The list was a, x, b when the raise began, so b is still called although x has just removed
    // it, and c has to wait. A target must therefore stay alive until the raise ends, even after
    // being unregistered. The next raise sees a, c.
    EXPECT_EQ(Raise(1), (std::vector<std::string>{"a1", "x1", "b1"}));
    EXPECT_EQ(Raise(2), (std::vector<std::string>{"a2", "c2"}));
}

TEST_F(ListenerTest, SnapshotHoldsShortAndLongListsAlike)
{
    // The first listener replaces the whole list with as many newcomers; the raise in progress
    // still reaches the old listeners, whether the list fitted the stack copy or not.
    for (std::size_t size : {1u, 2u, 16u, 17u, 40u}) {
        // The previous round leaves its copies of c registered, and they would add c0 entries to
        // this round's first raise.
        channel.Clear();
        // Created at full size and never grown, because the callbacks hold the elements' addresses
        // and a reallocation would move them.
        std::vector<Listener> listeners(size, Listener{&log, "l"});
        auto takeOver = [this, size](int) {
            // Empties the list in the middle of the raise and refills it at once. A raise that
            // walked the live list would now meet c and log c0 among the expected l0 entries.
            channel.listener.clear();
            for (std::size_t i = 0; i < size; ++i) channel.RegisterListener(Of(c));
        };
        // It logs nothing itself, so the list has size + 1 callbacks while the log has size
        // entries. With size 2, three callbacks run and the log holds two l0.
        channel.RegisterListener(IntCallback::Bind(&takeOver));
        for (Listener& l : listeners) channel.RegisterListener(Of(l));

        EXPECT_EQ(Raise(0), std::vector<std::string>(size, "l0")) << size << " listeners";
        // The first raise removed takeOver along with the old listeners, so the list stays as it
        // is from here on.
        EXPECT_EQ(Raise(0), std::vector<std::string>(size, "c0")) << size << " listeners";
    }
}

TEST_F(ListenerTest, ActivationAndClearing)
{
    EXPECT_FALSE(channel.isActive);
    EXPECT_FALSE(channel.runOnce());
    channel.Raise(1);  // with nobody listening the raise still counts
    EXPECT_TRUE(channel.isActive);

    channel.RegisterListener(Of(a));
    EXPECT_EQ(Raise(2), std::vector<std::string>{"a2"});  // not run-once: raising again passes

    // Resets only the flag and keeps the listeners, in contrast to Clear below, which drops both.
    channel.ResetActivation();
    EXPECT_FALSE(channel.isActive);
    EXPECT_TRUE(channel.hasListener());

    // Sets the flag again, so that Clear has both a flag and a listener to remove.
    channel.Raise(3);
    channel.Clear();
    EXPECT_FALSE(channel.isActive);
    EXPECT_FALSE(channel.hasListener());
    EXPECT_TRUE(Raise(4).empty());
}

TEST(GameEvent, NoPayloadChannelCallsInOrderAndClears)
{
    std::vector<int> calls;
    auto first = [&] { calls.push_back(1); };
    auto second = [&] { calls.push_back(2); };
    OnDragEndedEvent channel;
    channel.Raise();  // with nobody listening the raise still counts
    EXPECT_TRUE(channel.isActive);
    channel.RegisterListener(OnDragEndedEvent::Callback::Bind(&first));
    channel.RegisterListener(OnDragEndedEvent::Callback::Bind(&second));
    // The list is now first, second, first. Unregistering removes the later of the two equal
    // entries, so the raise logs 1, 2; removing the earlier one would log 2, 1.
    channel.RegisterListener(OnDragEndedEvent::Callback::Bind(&first));
    channel.UnRegisterListener(OnDragEndedEvent::Callback::Bind(&first));
    channel.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(channel.isActive);

    channel.Clear();
    // The size stays at 2 because the cleared channel has nobody to call.
    channel.Raise();
    EXPECT_EQ(calls.size(), 2u);
}

TEST(GameEvent, RunOnceChannelDropsRaisesUntilReset)
{
    int total = 0;
    auto add = [&](int v) { total += v; };
    RunOnceEvent channel;
    channel.RegisterListener(RunOnceEvent::Callback::Bind(&add));
    // The amounts differ in magnitude so that the total tells which raises got through: 1 passes,
    // 10 is dropped, and after the reset 100 passes, giving 101.
    channel.Raise(1);
    channel.Raise(10);
    EXPECT_EQ(total, 1);
    channel.ResetActivation();
    channel.Raise(100);
    EXPECT_EQ(total, 101);

    // A value other than zero keeps a real answer apart from the empty result. The dropped raise
    // returns 0, so the earlier 7 is not remembered.
    int answer = 7;
    auto answerIt = [&] { return answer; };
    RunOnceQuestion question;
    question.RegisterListener(RunOnceQuestion::Callback::Bind(&answerIt));
    EXPECT_EQ(question.Raise(), 7);
    EXPECT_EQ(question.Raise(), 0);  // dropped: the empty result
}

TEST(ResultingGameEvent, AnswersWithTheLastListenerCalled)
{
    Hunter* first = FakePointer<Hunter>(0);
    Hunter* second = FakePointer<Hunter>(1);
    int calls = 0;
    auto answerFirst = [&] {
        ++calls;
        return first;
    };
    auto answerSecond = [&] {
        ++calls;
        return second;
    };

    OnHunterInitializationEvent channel;
    EXPECT_EQ(channel.Raise(), nullptr);
    EXPECT_TRUE(channel.isActive);

    channel.RegisterListener(OnHunterInitializationEvent::Callback::Bind(&answerFirst));
    channel.RegisterListener(OnHunterInitializationEvent::Callback::Bind(&answerSecond));
    EXPECT_EQ(channel.Raise(), second);
    // Both listeners ran although only the second one's result was returned, so a listener's side
    // effects happen even when its answer is discarded.
    EXPECT_EQ(calls, 2);

    channel.UnRegisterListener(OnHunterInitializationEvent::Callback::Bind(&answerSecond));
    EXPECT_EQ(channel.Raise(), first);
}

TEST(ResultingGameEvent, SpawnAnswersNothingUnlessSomebodyListens)
{
    SpawnAnimalEvent channel;
    EXPECT_FALSE(channel.Raise({}).has_value());

    Animal* cow = FakePointer<Animal>(0);
    std::vector<SpawnAnimalRequest> requests;
    // Answers with an empty list, which is something other than no answer: the optional holds a
    // value and that value has no elements.
    auto none = [&](SpawnAnimalRequest r) {
        requests.push_back(r);
        return SpawnedAnimals(std::vector<Animal*>{});
    };
    auto one = [&](SpawnAnimalRequest r) {
        requests.push_back(r);
        return SpawnedAnimals(std::vector<Animal*>{cow});
    };

    channel.RegisterListener(SpawnAnimalEvent::Callback::Bind(&one));
    // Registered last, so its empty list must win over the cow from the other listener. Picking
    // the first answer that is not empty would fail here.
    channel.RegisterListener(SpawnAnimalEvent::Callback::Bind(&none));
    const SpawnAnimalRequest request{.animalKind = AnimalKind::Zebra, .count = 1, .walkableAreaIndex = 17};
    const SpawnedAnimals answer = channel.Raise(request);
    // Asserts instead of expecting, because the next line dereferences the optional and that is
    // undefined when it holds nothing.
    ASSERT_TRUE(answer.has_value());  // an empty answer is still an answer
    EXPECT_TRUE(answer->empty());
    EXPECT_EQ(requests, (std::vector<SpawnAnimalRequest>{request, request}));

    channel.UnRegisterListener(SpawnAnimalEvent::Callback::Bind(&none));
    EXPECT_EQ(channel.Raise(request), SpawnedAnimals(std::vector<Animal*>{cow}));
}
