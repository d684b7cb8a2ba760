/*
 * Turns stacked notes and direct payments into splashes and cash labels on one shared timer. A
 * touch by the player opens a collecting run; on each tick Update then takes at most one note and
 * sends the splashes due for direct payments, until both are used up. New direct payments wait in
 * a temporary map for one tick before they join the map that InstantCollect sends from. Start
 * hooks the splash asset's end action to the money event, which tells listeners to refresh.
 */
#include "ranch/money/MoneyCollector.h"

#include "animals/splash/SplashData.h"
#include "core/events/CollectAnimEvent.h"
#include "core/events/LegacyGameEvent.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "core/events/SendSplashEvent.h"
#include "engine/app/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "ranch/money/Money.h"
#include "ranch/money/MoneyStackData.h"
#include "tutorial/TutorialHelper.h"

engine::WeakRef<MoneyCollector> MoneyCollector::instance_;

namespace {
const engine::Vector2 kMoneySplashSize{122.0f, 106.0f};
}  // namespace

void MoneyCollector::Awake()
{
    if (!instance_) instance_.Reset(this);
}

void MoneyCollector::Start()
{
    instantCollectCashAmount = 0;
    if (moneySplashData) {
        // The splash asset outlives this scene: its end action must not call a collector that
        // has gone.
        engine::WeakRef<MoneyCollector> self(this);
        moneySplashData->onEndAction = {[self] {
            if (MoneyCollector* collector = self.Get()) collector->OnMoneySplashDone();
        }};
        moneySplashData->targetTransform = moneySplashTarget;
        moneySplashData->imageSize = kMoneySplashSize;
    }
}

void MoneyCollector::OnMoneySplashDone() { OnMoneyCollectedEvent::Invoke(); }

void MoneyCollector::OnCashAdded(Money* money)
{
    if (!money) return;
    onCollectActions.push_back(money);
    ++notesAdded;
}

void MoneyCollector::OnTriggerEnter(engine::Collider& other)
{
    if (!other.gameObject().CompareTag("Player")) return;
    CollectMoney();
}

void MoneyCollector::CollectMoney()
{
    // A second touch during a run must not restart the timer, or stepping in and out would keep
    // putting off the next note.
    if (onCollectActions.empty() || isCollectingValid) return;
    collectTimer.emplace(time().time(), data->collectRate);
    isCollectingValid = true;
}

void MoneyCollector::Update()
{
    if (collectTimer) collectTimer->UpdateTimer(time().time());
    if (!isCollectingValid) return;

    if (collectTimer && collectTimer->IsTimerElapseCompleted()) {
        // Taken before collecting, because the two calls below use up what it tests; read
        // afterwards, the last note would make no sound.
        const bool anything = !onCollectActions.empty() || instantCollectCashAmount > 0;
        if (!onCollectActions.empty()) Collect();
        if (instantCollectCashAmount > 0) InstantCollect();
        if (anything) PlayCoin();
        // Restarted from the current time, so a slow frame still collects one note and does not
        // catch up with several.
        collectTimer.emplace(time().time(), data->collectRate);
    }
    if (onCollectActions.empty() && instantCollectCashAmount <= 0) isCollectingValid = false;
}

void MoneyCollector::Collect()
{
    if (unlockPasture1Tutorial && unlockPasture1Tutorial->IsThisAvailable()) {
        if (collectMoneyTutorial && collectMoneyTutorial->onThisStepCompletedEvent)
            collectMoneyTutorial->onThisStepCompletedEvent->Raise({collectMoneyTutorial});
        LegacyGameEvent* start = unlockPasture1Tutorial->onThisStepStartEvent;
        if (start && pasture1Transform) start->Raise({&pasture1Transform->gameObject(), unlockPasture1Tutorial});
    }

    // The newest note first, so the grid gives its top slots back first.
    Money* note = onCollectActions.back();
    // Taken off the stack before its actions run, so a callback that looks at the stack no longer
    // finds this note.
    onCollectActions.pop_back();
    ++notesCollected;
    const std::vector<engine::Delegate<void()>> collect = note->OnCashDoneAction;
    for (const engine::Delegate<void()>& action : collect) action();

    if (moneySplashData) {
        moneySplashData->rawStartPos = note->transform().position();
        SendSplashEvent::Invoke(moneySplashData);
    }
    CollectAnimEvent::Invoke(transform().position(), note->CashValue());
}

void MoneyCollector::AddCashWhlieCollecting(engine::Transform* tr, int amount, int cashValue)
{
    instantCashValue = cashValue;
    // A cash value of 0 counts as one splash, which also avoids a division by zero.
    const int n = cashValue == 0 ? 1 : amount / cashValue + 1;
    auto pending = tmpInstantCollectingInfo.find(tr);
    if (pending != tmpInstantCollectingInfo.end()) {
        pending->second += n;
    } else {
        // Listed again even when an earlier payment listed it: each listing sends one splash a tick.
        instantCollectTransform.push_back(tr);
        tmpInstantCollectingInfo.emplace(tr, n);
    }
    // The splashes still owed over both maps; the run stays open while this is above zero.
    instantCollectCashAmount += n;
}

void MoneyCollector::InstantCollect()
{
    for (engine::Transform* tr : instantCollectTransform) {
        auto due = instantCollectingInfo.find(tr);
        // Listings stay after their count is used up, so they are passed over here; otherwise the
        // count would go negative and drag the shared total down.
        if (due == instantCollectingInfo.end() || due->second <= 0) continue;
        instantCollectCashAmount -= 1;
        due->second -= 1;
        if (moneySplashData) {
            if (tr) moneySplashData->rawStartPos = tr->position();
            SendSplashEvent::Invoke(moneySplashData);
        }
        CollectAnimEvent::Invoke(transform().position(), instantCashValue);
    }
    // Payments that came in since the last tick start sending on the next one.
    for (const auto& [tr, count] : tmpInstantCollectingInfo) instantCollectingInfo[tr] += count;
    // Cleared once merged, or the same splashes would be added again next tick. A first payment of
    // 3 splashes sends none on this tick, then one on each of the next three.
    tmpInstantCollectingInfo.clear();
}

void MoneyCollector::PlayCoin()
{
    if (coinSFX) coinSFX->Play();
}
