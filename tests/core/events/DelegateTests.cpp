// Callbacks as (function, target) values: what they call and when two count as the same.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/util/Delegate.h"

using engine::Delegate;

namespace {

// Add and Subtract share a signature and a class, so delegates bound to them on one object differ
// only in the function. Total is const, for binding through a pointer to const.
struct Counter {
    int total = 0;
    void Add(int v) { total += v; }
    void Subtract(int v) { total -= v; }
    int Total() const { return total; }
};

struct Shape {
    virtual ~Shape() = default;
    virtual void Hit(int) { ++shapeHits; }
    int shapeHits = 0;
};
// The virtual destructor and the data member give this base a size of its own, which pushes the
// Shape part of a Circle away from the start of the object.
struct Padding {
    virtual ~Padding() = default;
    int pad = 0;
};
// Shape is not the first base, so a Shape* differs from the Circle* of the same object.
struct Circle : Padding, Shape {
    void Hit(int) override { ++circleHits; }
    int circleHits = 0;
};

// A global outlives a test, so a test that reads it has to set it to zero first.
int g_freeTotal = 0;
void AddToFree(int v) { g_freeTotal += v; }
void OtherFree(int) {}

using IntCallback = Delegate<void(int)>;

}  // namespace

// No allocation per listener: a delegate is two pointers, copied as plain bytes.
static_assert(sizeof(IntCallback) == 2 * sizeof(void*));
// Being trivially copyable also means that a delegate owns nothing. Whoever binds a target must
// keep it alive for as long as the delegate may be called.
static_assert(std::is_trivially_copyable_v<IntCallback>);

TEST(Delegate, CallsMembersFreeFunctionsAndFunctionObjects)
{
    Counter counter;
    // Both calls reach the same counter: 0 + 5 - 2 = 3.
    IntCallback::Bind<&Counter::Add>(&counter)(5);
    IntCallback::Bind<&Counter::Subtract>(&counter)(2);
    EXPECT_EQ(counter.total, 3);

    const Counter& readOnly = counter;
    EXPECT_EQ(Delegate<int()>::Bind<&Counter::Total>(&readOnly)(), 3);

    g_freeTotal = 0;
    IntCallback::Bind<&AddToFree>()(7);
    EXPECT_EQ(g_freeTotal, 7);

    std::vector<int> seen;
    auto record = [&seen](int v) { seen.push_back(v); };
    IntCallback::Bind(&record)(9);
    EXPECT_EQ(seen, std::vector<int>{9});

    Circle circle;
    IntCallback::Bind<&Shape::Hit>(&circle)(0);  // a virtual member dispatches
    EXPECT_EQ(circle.circleHits, 1);
    EXPECT_EQ(circle.shapeHits, 0);
}

// The delegate's signature takes the string by value while the member takes a const reference.
// Bind has to accept the pair although the types are not identical.
TEST(Delegate, ArgumentsReachAMemberTakingAConstReference)
{
    struct Log {
        std::string text;
        void Append(const std::string& s) { text += s; }
    } log;
    auto append = Delegate<void(std::string)>::Bind<&Log::Append>(&log);
    append("ab");
    append("c");
    EXPECT_EQ(log.text, "abc");
}

TEST(Delegate, EqualExactlyWhenSameFunctionAndSameTarget)
{
    // Two counters with equal contents, so a comparison by value instead of by address would
    // wrongly match them.
    Counter a, b;
    // Binding Shape::Hit from a Circle* must store the adjusted Shape address. With the raw Circle
    // address, the row that binds from both pointers would compare unequal.
    Circle circle;
    // It captures nothing, so a copy behaves identically. The two still count as different because
    // their addresses differ.
    auto lambda = [](int) {};
    auto otherLambda = lambda;  // same type, other object
    struct Case {
        const char* what;
        IntCallback left, right;
        bool equal;
    } cases[] = {
        {"same member, same target", IntCallback::Bind<&Counter::Add>(&a), IntCallback::Bind<&Counter::Add>(&a), true},
        {"same member, other target", IntCallback::Bind<&Counter::Add>(&a), IntCallback::Bind<&Counter::Add>(&b), false},
        {"other member, same target", IntCallback::Bind<&Counter::Add>(&a), IntCallback::Bind<&Counter::Subtract>(&a),
         false},
        {"base member bound from derived and base pointers", IntCallback::Bind<&Shape::Hit>(&circle),
         IntCallback::Bind<&Shape::Hit>(static_cast<Shape*>(&circle)), true},
        {"same free function", IntCallback::Bind<&AddToFree>(), IntCallback::Bind<&AddToFree>(), true},
        {"other free function", IntCallback::Bind<&AddToFree>(), IntCallback::Bind<&OtherFree>(), false},
        {"same function object", IntCallback::Bind(&lambda), IntCallback::Bind(&lambda), true},
        {"copy of a function object", IntCallback::Bind(&lambda), IntCallback::Bind(&otherLambda), false},
        {"empty and empty", IntCallback(), IntCallback(), true},
        {"empty and bound", IntCallback(), IntCallback::Bind<&AddToFree>(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

// Bind<&AddToFree>() is given no target and must still count as bound, so emptiness cannot mean
// the mere lack of a target.
TEST(Delegate, EmptyUntilBound)
{
    Counter counter;
    EXPECT_FALSE(IntCallback());
    EXPECT_TRUE(IntCallback::Bind<&Counter::Add>(&counter));
    EXPECT_TRUE(IntCallback::Bind<&AddToFree>());
}
