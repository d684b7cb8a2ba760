// Money pickup: collecting newest first at collectRate (walking off does not stop it), the
// summed "+ N$" label, payments played out as splashes, the HUD counter jumping at the first
// splash, a banknote's flight into its slot, and the pad floor's clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/AudioContent.h"
#include "core/events/CollectAnimEvent.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "engine/anim/Animation.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Text.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "ranch/cashier/MoneyStacker.h"
#include "ranch/money/CashArea.h"
#include "ranch/money/CollectedAnimData.h"
#include "ranch/money/CollectedAnimHandler.h"
#include "ranch/money/CollectedAnimObject.h"
#include "ranch/money/Money.h"
#include "tests/ranch/cashier/CashierTestScene.h"

using namespace cashiertest;
using engine::Vector3;

namespace {

// Books payments at the cashier's station, then walks the player into the collector and watches
// the money play out. The cash total changes when a payment is booked; notes, splashes, labels and
// the counter only show it afterwards. Tests change their tuning before Start, stack the notes,
// and walk in last, since collecting starts on entering with something waiting. Everything is
// observed frame by frame, so times are exact only to about a frame.
struct MoneyTest : CashierTest {
    // Books amount from a customer by the booth and waits until every note has landed.
    std::vector<Money*> StackPayment(int amount)
    {
        // The collector's list may already hold notes from earlier payments. New ones are added at
        // its end, so the entries from this index on are those of this payment.
        const std::size_t before = collector->onCollectActions.size();
        Pay(amount, {4.0f, 0.0f, 2.0f});
        StandOnStationUntilBooked();
        RunUntilStackingEnds();
        // Steps off the station, so that a later move to the collector is a fresh entry.
        MovePlayer(kFarAway);
        return {collector->onCollectActions.begin() + static_cast<std::ptrdiff_t>(before),
                collector->onCollectActions.end()};
    }
    // Each collect tick: frames in which the collector started a new interval.
    template <class OnTick>
    void ForEachTick(int ticks, OnTick&& onTick)
    {
        // The timer's start time identifies the interval, and -1 stands for having no timer. A
        // timer that goes away therefore also counts as a change, which lets the tick that ends
        // the collecting be seen.
        float last = collector->collectTimer ? collector->collectTimer->unScaledStartedTime : -1.0f;
        // The frame limit ends the loop when fewer ticks come than were asked for; callers use
        // this to show that no extra tick follows.
        for (int frame = 0, seen = 0; frame < 5000 && seen < ticks; ++frame) {
            Frame();
            const float started = collector->collectTimer ? collector->collectTimer->unScaledStartedTime : -1.0f;
            if (started == last) continue;
            last = started;
            onTick(seen++);
        }
    }
};

TEST_F(MoneyTest, WalkingInCollectsTheNewestNoteFirstOneEveryCollectRateAndGoesOnAfterWalkingOff)
{
    Start();
    const std::vector<Money*> notes = StackPayment(100);  // ten notes of 10
    ASSERT_EQ(notes.size(), 10u);
    SimpleAudioEvent* coin = money.coinSFX;
    ASSERT_NE(coin, nullptr);
    const float coinBefore = coin->playedStartTime;

    MovePlayer(kCollector);
    const float walkedIn = Now();
    ASSERT_TRUE(collector->IsCollecting());
    // A value of -1 marks a note not collected yet, so only the first frame in which it is found
    // inactive is recorded.
    std::vector<float> collectedAfter(notes.size(), -1.0f);
    bool walkedOff = false;
    for (int frame = 0; frame < 200 && collector->IsCollecting(); ++frame) {
        if (!walkedOff && Now() - walkedIn >= 0.3f) {
            // Only moves the body; the loop's own Frame carries the move out, so the notes are
            // checked in that frame as well.
            body->MovePosition(kFarAway);  // out of the collector
            walkedOff = true;
        }
        Frame();
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (collectedAfter[i] < 0.0f && !notes[i]->gameObject().activeSelf()) collectedAfter[i] = Now() - walkedIn;
    }
    ASSERT_TRUE(walkedOff);
    // The k-th note collected (k = 1 for the tenth sent) goes k intervals after walking in, at
    // frame resolution.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i + 1) + " of 10");
        // The last note sent has k = 1 and is due after 0.1 s, the first has k = 10 and is due
        // after 1.0 s. Each interval may end up to one frame late, so the upper bound grows by k
        // frames; the 1e-3 only absorbs float rounding.
        const float k = static_cast<float>(notes.size() - i);
        EXPECT_GE(collectedAfter[i], k * 0.1f - 1e-3f);
        EXPECT_LE(collectedAfter[i], k * (0.1f + static_cast<float>(kDt)) + 1e-3f);
        if (i + 1 < notes.size()) {
            EXPECT_GT(collectedAfter[i], collectedAfter[i + 1]) << "newest first";
        }
    }
    EXPECT_FALSE(collector->IsCollecting());
    EXPECT_TRUE(collector->onCollectActions.empty());
    // Each note sends one splash of its own, including those collected after the player has walked
    // off.
    EXPECT_EQ(splashes->starts.size(), 10u);
    EXPECT_GT(coin->playedStartTime, coinBefore) << "the coin sounds as notes are collected";
    EXPECT_EQ(Cash(), 100) << "collecting only shows money already booked";
}

TEST_F(MoneyTest, WalkingInWithNothingStackedOrAsSomeoneElseStartsNothing)
{
    Start();
    MovePlayer(kCollector);
    EXPECT_FALSE(collector->IsCollecting()) << "nothing waiting";
    MovePlayer(kFarAway);

    StackPayment(10);
    engine::GameObject& other = scene->CreateObject("cart");
    other.transform().SetPosition(kFarAway);
    auto& cart = other.AddComponent<engine::Rigidbody>();
    cart.isKinematic = true;
    other.AddComponent<engine::CapsuleCollider>().radius = 0.4f;
    // The cart gets a frame far away first, so that its move below enters the collector in the
    // same way as the player does.
    Frame();
    cart.MovePosition(kCollector);
    Run(0.5);
    EXPECT_FALSE(collector->IsCollecting());
    // The two notes stacked for the payment of 10 are both still waiting.
    EXPECT_EQ(collector->onCollectActions.size(), 2u);
}

TEST_F(MoneyTest, PaymentsHandedOverWhileCollectingSendOneSplashATickFromTheCustomerStartingATickLater)
{
    struct Case {
        int amount;
        int splashValue;
        int splashes;
    };
    // The number of splashes is the whole part of amount / value, plus one: 99 / 25 gives 3 and so
    // 4 splashes, 24 / 25 gives 0 and so 1. A value of 0 cannot be divided by and still has to
    // give one.
    const std::vector<Case> cases = {
        {100, 25, 5},  // 100 div 25 + 1
        {99, 25, 4},
        {24, 25, 1},
        {0, 25, 1},
        {10, 0, 1},  // a splash value of 0 still sends one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + " in splashes of " + std::to_string(c.splashValue));
        Start();
        StackPayment(0);  // one note, so that walking in starts collecting
        MovePlayer(kCollector);
        ASSERT_TRUE(collector->IsCollecting());
        // The payer stands apart from the collector because splashes are told apart by where they
        // start; the note's own splash must not be counted as the payer's.
        engine::Transform& payer = Customer("payer", {5.0f, 0.0f, 5.0f});
        collector->AddCashWhlieCollecting(&payer, c.amount, c.splashValue);
        std::vector<int> perTick;
        // Asks for one tick more than the list below expects. A splash too many would make perTick
        // longer instead of going unseen.
        ForEachTick(c.splashes + 2, [&](int) { perTick.push_back(splashes->From(payer.position())); });
        std::vector<int> expected;  // the last tick sends the last splash, and collecting stops
        // The first tick still shows 0 and each later one adds a splash, so three splashes would
        // read 0, 1, 2, 3.
        for (int tick = 0; tick <= c.splashes; ++tick) expected.push_back(tick);
        EXPECT_EQ(perTick, expected) << "splashes sent so far, tick by tick";
        EXPECT_EQ(collector->instantCashValue, c.splashValue);
        EXPECT_FALSE(collector->IsCollecting()) << "done once every splash is out";
    }
}

TEST_F(MoneyTest, ACustomerPayingAgainInALaterTickIsListedTwiceAndSendsTwoSplashesATick)
{
    Start();
    StackPayment(0);
    MovePlayer(kCollector);
    engine::Transform& payer = Customer("payer", {5.0f, 0.0f, 5.0f});
    collector->AddCashWhlieCollecting(&payer, 50, 25);  // 3 splashes
    std::vector<int> perTick;
    // Lets one tick pass, so that the second payment falls in a later tick than the first.
    ForEachTick(1, [&](int) {});
    collector->AddCashWhlieCollecting(&payer, 50, 25);  // 3 more
    ForEachTick(4, [&](int) { perTick.push_back(splashes->From(payer.position())); });
    // Each payment of 50 in splashes of 25 gives 3 splashes. Both entries send one in the same
    // tick, so the total rises by two, to 6, and no fourth tick is recorded.
    EXPECT_EQ(perTick, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(collector->instantCollectTransform.size(), 2u);
}

// ---- The label ----

struct CollectedLabelTest : MoneyTest {
    struct Shown {
        float at;
        std::string text;
        Vector3 position;
    };
    CollectedAnimHandler* handler = nullptr;
    std::vector<Shown> shown;
    // The labels active at the last Watch. They are compared by address, never dereferenced.
    std::vector<const engine::GameObject*> visible;

    void StartWithoutOffset()
    {
        money.collectedAnimData->timeRange = 0.5f;
        // With the offset at zero the label stands exactly where its value was collected, so its
        // position can be compared. Both settings are made before Start, and the handler is looked
        // up after it because it belongs to the started scene.
        money.collectedAnimData->posOffsetMultiplier.ranges = {{0.0f, 0.0f}};
        Start();
        handler = scene->FindObjectOfType<CollectedAnimHandler>();
    }
    // Records each label as it appears.
    void Watch()
    {
        std::vector<const engine::GameObject*> now;
        for (engine::Transform* child : handler->transform().children()) {
            auto* label = child->gameObject().GetComponent<CollectedAnimObject>();
            if (!label || !child->gameObject().activeSelf()) continue;
            now.push_back(&child->gameObject());
            // A label counts as shown when it is active now but was not at the last look. A pooled
            // label that is hidden and then used again is thus recorded as a new one.
            if (std::find(visible.begin(), visible.end(), &child->gameObject()) == visible.end())
                shown.push_back({Now(), label->text->text, child->position()});
        }
        visible = now;
    }
    void RunWatching(double seconds)
    {
        // Rounds up to whole frames. The small amount taken off keeps a quotient such as 6.0000001
        // from costing an extra frame, and a time of zero or less runs none.
        const int frames = static_cast<int>(std::ceil(seconds / kDt - 1e-6));
        for (int i = 0; i < frames; ++i) {
            Frame();
            Watch();
        }
    }
};

TEST_F(CollectedLabelTest, ValuesCollectedWithinTheWindowShowAsOneSummedLabel)
{
    struct Collected {
        float at;  // seconds after the first
        int value;
    };
    struct Case {
        const char* what;
        std::vector<Collected> collected;
        std::vector<std::string> labels;
    };
    // The window set above is 0.5 s: a value 0.1 s after the first falls inside and is added to
    // it, while one after 0.7 s comes too late and gets its own label.
    const std::vector<Case> cases = {
        {"two notes of 10, 0.1 s apart", {{0.0f, 10}, {0.1f, 10}}, {"+ 20$"}},
        {"a note worth nothing", {{0.0f, 0}}, {"+ 0$"}},
        {"the second after the window closed", {{0.0f, 10}, {0.7f, 5}}, {"+ 10$", "+ 5$"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        // The addresses come from the last case's scene. A new label created at one of them would
        // be taken for one already visible and would not be recorded.
        visible.clear();
        StartWithoutOffset();
        const Vector3 where = kCollector;
        const float first = Now();
        for (const Collected& note : c.collected) {
            // The wait is measured from the first value and not from the previous one, so rounding
            // to frames does not add up.
            RunWatching(note.at - (Now() - first));
            CollectAnimEvent::Invoke(where, note.value);
        }
        RunWatching(2.0);
        std::vector<std::string> texts;
        for (const Shown& s : shown) texts.push_back(s.text);
        EXPECT_EQ(texts, c.labels);
    }
}

TEST_F(CollectedLabelTest, TheLabelShowsAWindowAfterTheFirstValueWhereItWasCollectedThenGoesAway)
{
    StartWithoutOffset();
    engine::Camera* camera = handler->mainCamera;
    ASSERT_NE(camera, nullptr);
    const float first = Now();
    CollectAnimEvent::Invoke(kCollector, 10);
    RunWatching(0.1);
    // A second value one unit to the side, inside the window: it joins the sum but must not move
    // the label.
    CollectAnimEvent::Invoke(kCollector + Vector3(1.0f, 0.0f, 0.0f), 10);
    RunWatching(0.7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].at - first, 0.5f, 1.5f * kDt);
    // Labels are placed in screen space, so the expected position keeps the projected x and y and
    // drops the depth.
    const Vector3 screen = camera->WorldToScreenPoint(kCollector);
    EXPECT_TRUE(Near(shown[0].position, {screen.x, screen.y, 0.0f}, 0.5f)) << "at the first value's spot";
    RunWatching(0.9);  // its clip has played
    EXPECT_TRUE(visible.empty());
}

// ---- The counter ----

TEST_F(MoneyTest, TheCounterJumpsToTheBookedTotalAtTheFirstSplashAndBouncesOnce)
{
    // The amount is set before Start, so the counter begins with 500 as the shown amount and has
    // nothing to bounce for.
    playerData->cashEntity->SetAmount(500.0f, "");
    data->collectRate = 0.5f;  // splashes land further apart than the bounce lasts
    Start();
    engine::Animation& bounce = *counter->myAnimation;
    EXPECT_EQ(counter->moneyText->text, "500");
    EXPECT_FALSE(bounce.isPlaying()) << "no bounce for the amount shown at the start";

    Pay(120, {4.0f, 0.0f, 2.0f});
    StandOnStationUntilBooked();
    EXPECT_EQ(Cash(), 620);
    EXPECT_EQ(counter->moneyText->text, "500") << "the counter waits for the money to arrive";
    RunUntilStackingEnds();
    MovePlayer(kFarAway);
    EXPECT_EQ(counter->moneyText->text, "500");

    struct Arrival {
        std::string text;
        bool bouncing;
    };
    std::vector<Arrival> arrivals;
    int raised = 0;
    auto onRaise = [&raised] { ++raised; };
    // The callback is bound to the address of onRaise, so the lambda must live until the listener
    // is unregistered.
    auto listener = OnMoneyCollectedEvent::Callback::Bind(&onRaise);
    OnMoneyCollectedEvent::Register(listener);
    MovePlayer(kCollector);
    for (int frame = 0, seen = 0; frame < 2000 && arrivals.size() < 3; ++frame) {
        Frame();
        // Splashes that land in the same frame count as one arrival, because text and bounce are
        // read once after the frame.
        if (raised == seen) continue;
        seen = raised;
        arrivals.push_back({counter->moneyText->text, bounce.IsPlaying(MoneyCounter::kBounceClip)});
    }
    // Unregistered before the assertion, which leaves the function on failure and would otherwise
    // keep a listener bound to a dead lambda.
    OnMoneyCollectedEvent::UnRegister(listener);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[0].text, "620");
    EXPECT_TRUE(arrivals[0].bouncing);
    // The first splash already brought the counter from 500 to the full 620. Later ones change
    // nothing in the text, so they must not start the bounce again.
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_EQ(arrivals[i].text, "620");
        EXPECT_FALSE(arrivals[i].bouncing) << "arrival " << i + 1 << " bounced";
    }
}

// ---- The banknote ----

TEST_F(MoneyTest, ANoteArcsOverItsWayAndLandsExactlyInItsSlotWhenTheHeightCurveEndsAtZero)
{
    // The tuning's own curve is checked here because the rest of the test replaces it. A curve
    // that ended above zero would leave notes hanging over their slots.
    const engine::AnimationCurve& shipped = DefaultMoneyStackTuning().cashHeigthCurve;
    EXPECT_EQ(shipped.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(shipped.Evaluate(1.0f), 0.0f) << "the shipped arc must end in the slot";

    data->stackTime = 0.5f;
    data->cashHeightPeak = 2.0f;
    // The curve reaches 1 halfway and is scaled by the peak of 2, so the note should rise 2 units
    // above the straight line, the height checked below.
    data->cashHeigthCurve = engine::AnimationCurve({{.time = 0.0f, .value = 0.0f, .outTangent = 4.0f},
                                                    {.time = 0.5f, .value = 1.0f},
                                                    {.time = 1.0f, .value = 0.0f, .inTangent = -4.0f}});
    // Equal ends leave one possible turn, 20 degrees, so the final rotation can be compared
    // exactly.
    data->finalCashRotationRange.ranges = {{20.0f, 20.0f}};
    Start();
    Money* note = Money::Create(*money.banknote, *data);
    ASSERT_NE(note, nullptr);
    EXPECT_FLOAT_EQ(note->MyLenght(), 0.5f);
    EXPECT_FLOAT_EQ(note->MyHeight(), 0.05f);
    EXPECT_FLOAT_EQ(note->MyWidth(), 0.25f);

    const Vector3 from{4.0f, 1.0f, 2.0f};
    const Vector3 to = kGridCorner + Vector3(0.6f, 0.07f, -0.3f);
    int landed = 0, collected = 0;
    note->SetAnimationValues(from, to, *area.gridCorner, 7, [&landed] { ++landed; }, [&collected] { ++collected; });
    EXPECT_TRUE(Near(note->transform().position(), from));
    float highestLift = 0.0f;
    for (int i = 0; i < 100 && landed == 0; ++i) {
        Frame();
        const Vector3 p = note->transform().position();
        // The lift above the straight line from start to slot, at this point of the way.
        const float share = (p.x - from.x) / (to.x - from.x);
        highestLift = std::max(highestLift, p.y - (from.y + (to.y - from.y) * share));
    }
    ASSERT_EQ(landed, 1);
    EXPECT_NEAR(highestLift, 2.0f, 0.1f);
    EXPECT_TRUE(Near(note->transform().position(), to, 1e-5f)) << "landed off its slot";
    EXPECT_TRUE(Near(note->transform().eulerAngles(), {0.0f, 20.0f, 0.0f}, 1e-3f));
    EXPECT_EQ(note->CashValue(), 7);
    // Landing must not count as collecting: the second callback waits until the stored action is
    // run.
    EXPECT_EQ(collected, 0);
    note->OnCashDoneAction.front()();
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(note->gameObject().activeSelf()) << "back to its pool";
}

TEST_F(MoneyTest, ANoteCollectedInFlightStillLandsEvenWhenItIsTakenAgainBeforeLanding)
{
    Start();
    Money* note = Money::Create(*money.banknote, *data);
    int firstLanded = 0, secondLanded = 0;
    // The two flights count their landings separately, so a callback called twice, or called for
    // the wrong flight, shows in the numbers.
    note->SetAnimationValues({4.0f, 0.0f, 2.0f}, kGridCorner, *area.gridCorner, 6, [&] { ++firstLanded; }, {});
    Run(0.1);
    note->OnCashDone();  // collected while flying
    ASSERT_FALSE(note->gameObject().activeSelf());
    Money* again = Money::Create(*money.banknote, *data);
    ASSERT_EQ(again, note) << "the pool hands out the same note (the case this is about)";
    again->SetAnimationValues({4.0f, 0.0f, -2.0f}, kGridCorner, *area.gridCorner, 6, [&] { ++secondLanded; }, {});
    // Whoever waits for this landing must hear of it although the note never reached its slot. By
    // the time the second flight is set up, the first callback has been called.
    EXPECT_EQ(firstLanded, 1) << "the first flight's landing is not lost";
    Run(0.5);
    // The second landing must call its own callback only; the first one is not called again.
    EXPECT_EQ(firstLanded, 1);
    EXPECT_EQ(secondLanded, 1);
}

// ---- The pad's floor ----

TEST_F(MoneyTest, ThePadFloorIdlesPlaysItsTriggerWhileStoodOnAndEasesBackToIdle)
{
    Start();
    engine::GameObject& floor = scene->CreateObject("PadFloor");
    CashArea& pad = AddCashArea(floor);
    engine::Animation& clips = *pad.myAnimation;
    Frame();
    struct Step {
        const char* what;
        std::function<void()> act;
        double wait;
        const char* playing;
    };
    // The steps build on each other: each one starts from the clip the one before left playing.
    // The back-to-idle clip is still playing 0.1 s after the player steps off and has given way to
    // idle 0.3 s later.
    const std::vector<Step> steps = {
        {"first frame", [] {}, 0.0, CashArea::kIdle},
        {"player steps on", [&] { pad.OnEnteredCashArea(); }, 0.1, CashArea::kTrigger},
        {"player steps off", [&] { pad.OnExitCashArea(); }, 0.1, CashArea::kBackToIdle},
        {"back-to-idle clip ends", [] {}, 0.3, CashArea::kIdle},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Run(step.wait);
        // Asserted first because the next line reads the clip's name through this pointer.
        ASSERT_NE(clips.currentClip(), nullptr);
        EXPECT_EQ(clips.currentClip()->name, step.playing);
    }
}

}  // namespace
