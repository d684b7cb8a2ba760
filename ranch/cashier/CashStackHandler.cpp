/*
 * Runs the cashier's pay line and turns customers' payments into cash and flying notes. A customer
 * takes a numbered place and queues a payment through SetStackInfo; it waits in cashStackHelper
 * until SetCashierStatus(true) books the whole list. Booking adds the money first, then tells the
 * listeners, then empties the list into MoneyStackers, or into the collector while that is
 * collecting. The stackers draw their slots from the grid marker kept here and report back through
 * OnStackingEnded, which reopens the line after the last one.
 */
#include "ranch/cashier/CashStackHandler.h"

#include <algorithm>
#include <utility>

#include "core/data/CashEntity.h"
#include "core/data/PlayerData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ranch/cashier/MoneyStacker.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/money/MoneyStackData.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

engine::WeakRef<CashStackHandler> CashStackHandler::instance_;

CashStackHandler::CashStackHelper::CashStackHelper(int amount, engine::Transform* customerTransform,
                                                   std::function<void()> onStackingFinished)
    : amount(amount), customerTransform(customerTransform)
{
    if (onStackingFinished) this->onStackingFinished.push_back(std::move(onStackingFinished));
}

namespace {
// A step is still to do while its saved flag says so.
bool IsToDo(const TutorialHelper* step) { return step && step->IsThisAvailable(); }

void RaiseStepActions(const TutorialHelper* step)
{
    TutorialManager* manager = TutorialManager::Instance();
    if (!manager || !step) return;
    if (LegacyGameEvent* actions = manager->ThisStepActionsEvent(step->stepIndex)) actions->Raise();
}
}  // namespace

// ---- Lifecycle ----

void CashStackHandler::Awake()
{
    // A second cashier leaves the first in place. The reference is weak, so OnDestroy has nothing
    // to clear here.
    if (!instance_) instance_.Reset(this);
}

void CashStackHandler::Start()
{
    // Places count from 1, which leaves 0 free to mean "no place": a maximum of 4 gives 1, 2, 3,
    // 4.
    allLinePosesIndex.clear();
    for (int i = 1; i <= maxCustomerCountInLine; ++i) allLinePosesIndex.push_back(i);

    // The channel is kept in a field so that OnDestroy unregisters from the very channel
    // registered here, even if the tutorial reference has changed since.
    cashierActionsEvent_ = cashierTutorial ? cashierTutorial->thisStepActionsEvent : nullptr;
    if (cashierActionsEvent_)
        cashierActionsEvent_->RegisterListener(
            LegacyGameEvent::Listener::Bind<&CashStackHandler::SetCahsierTutorial>(this));
    collectMoneyActionsEvent_ = collectMoneyTutorial ? collectMoneyTutorial->thisStepActionsEvent : nullptr;
    if (collectMoneyActionsEvent_)
        collectMoneyActionsEvent_->RegisterListener(
            LegacyGameEvent::Listener::Bind<&CashStackHandler::OnCollectMoneyTutorial>(this));
}

void CashStackHandler::OnDestroy()
{
    // The step channels are assets that outlive the scene: leave them.
    if (cashierActionsEvent_)
        cashierActionsEvent_->UnRegisterListener(
            LegacyGameEvent::Listener::Bind<&CashStackHandler::SetCahsierTutorial>(this));
    if (collectMoneyActionsEvent_)
        collectMoneyActionsEvent_->UnRegisterListener(
            LegacyGameEvent::Listener::Bind<&CashStackHandler::OnCollectMoneyTutorial>(this));
    cashierActionsEvent_ = nullptr;
    collectMoneyActionsEvent_ = nullptr;
}

// ---- The pay line ----

bool CashStackHandler::IsJoiningLineValid() const
{
    // The line also takes nobody new while notes are still being stacked, even with places free.
    return !isStackingTheCash && allCustomerRecievedLinePosCount < maxCustomerCountInLine;
}

engine::Vector3 CashStackHandler::GetPayLinePos(float customerWidth, int& lineIndex)
{
    if (allLinePosesIndex.empty()) {
        // Callers check for a free place first; with none, hand out no place rather than a
        // place someone already holds.
        lineIndex = 0;
        return transform().position();
    }
    lineIndex = allLinePosesIndex.front();
    allLinePosesIndex.erase(allLinePosesIndex.begin());
    allCustomerRecievedLinePosCount += 1;
    // Place 1 is one step from the cashier along its right; each step is the gap plus the
    // walker's own width.
    return transform().position() +
           transform().right() * (static_cast<float>(lineIndex) * (gapBetweenCustomers + customerWidth));
}

// Moves a waiting customer forward when a lower place is free. With 2 and 4 free and the customer
// in 3, its own place goes back first (2, 3, 4), then the lowest is taken: it gets 2, and 3 and 4
// stay free. The count of places handed out ends unchanged. On false the customer keeps its place,
// and the 0 and zero position in the outputs are not a new one.
bool CashStackHandler::CheckAheadPayLineIndexes(int currentIndex, float customerWidth, int& newIndex,
                                                engine::Vector3& newPos)
{
    newIndex = 0;
    newPos = engine::Vector3::zero();
    if (allLinePosesIndex.empty() || allLinePosesIndex.front() >= currentIndex) return false;
    OnCustomerLeft(currentIndex);
    newPos = GetPayLinePos(customerWidth, newIndex);
    return true;
}

void CashStackHandler::OnCustomerLeft(int index)
{
    // A place that is not handed out (0 for a customer that never took one, or one given back
    // twice) stays as it is, so two customers never get the same place.
    if (index < 1 || index > maxCustomerCountInLine) return;
    if (std::find(allLinePosesIndex.begin(), allLinePosesIndex.end(), index) != allLinePosesIndex.end()) return;
    allCustomerRecievedLinePosCount -= 1;
    allLinePosesIndex.push_back(index);
    // GetPayLinePos hands out the front and CheckAheadPayLineIndexes compares against it, so the
    // lowest free number has to come first.
    std::sort(allLinePosesIndex.begin(), allLinePosesIndex.end());
}

// ---- Payments ----

void CashStackHandler::SetStackInfo(int moneyAmount, engine::Transform* customerTransform,
                                    std::function<void()> onStackingFinished)
{
    cashStackHelper.emplace_back(moneyAmount, customerTransform, std::move(onStackingFinished));
    allCustomerStackActionsAddedCount += 1;
    if (cashierEffect && !cashierEffect->activeSelf()) cashierEffect->SetActive(true);

    // Counted before the events below are raised, so a listener that reads the count during the
    // raise already sees this payment.
    cashStackRecievedForTutorial += 1;
    if (IsToDo(cashierTutorial)) RaiseStepActions(cashierTutorial);
    if (IsToDo(collectMoneyTutorial)) RaiseStepActions(collectMoneyTutorial);
}

// The station calls this with true on every physics step of a stay, so an empty list must pass
// through harmlessly: the sum is 0, no listener is told and StackTheCash returns at once.
void CashStackHandler::SetCashierStatus(bool status)
{
    isCashierPresent = status;
    if (!status) {
        // With payments still waiting, the effect stays on after the player has gone.
        if (cashStackHelper.empty() && cashierEffect) cashierEffect->SetActive(false);
        return;
    }

    // The customers' money enters the cash here, all at once; the notes only show it.
    int sum = 0;
    for (const CashStackHelper& payment : cashStackHelper) sum += payment.amount;
    if (sum != 0 && playerData && playerData->cashEntity)
        playerData->cashEntity->SetAmount(static_cast<float>(sum), "");
    // Listeners get the list while it is still full; both branches below empty it.
    if (!cashStackHelper.empty()) {
        const auto booked = onPaymentsBooked;  // a listener may change the list
        for (const auto& listener : booked) listener(cashStackHelper);
    }

    if (!moneyCollector || !moneyCollector->IsCollecting()) {
        StackTheCash();
        return;
    }
    // The player is collecting already: the collector plays the payments out directly.
    std::vector<CashStackHelper> payments = std::move(cashStackHelper);
    cashStackHelper.clear();
    allCustomerStackActionsAddedCount = 0;
    const int splashValue = data ? data->instantCashValue : 0;
    for (CashStackHelper& payment : payments) {
        moneyCollector->AddCashWhlieCollecting(payment.customerTransform, payment.amount, splashValue);
        for (const std::function<void()>& finished : payment.onStackingFinished) finished();
    }
}

void CashStackHandler::StackTheCash()
{
    // Without this return, a step with nothing to pay would complete the tutorial step and close
    // the line with no stacker to reopen it.
    if (cashStackHelper.empty()) return;

    if (IsToDo(cashierTutorial)) {
        if (LegacyGameEvent* completed = cashierTutorial->onThisStepCompletedEvent) completed->Raise({cashierTutorial});
        if (TutorialManager* manager = TutorialManager::Instance())
            if (LegacyGameEvent* next = manager->ThisStepActionsEvent(cashierTutorial)) next->Raise();
    }

    isStackingTheCash = true;
    std::vector<CashStackHelper> payments = std::move(cashStackHelper);
    cashStackHelper.clear();
    allCustomerStackActionsAddedCount = 0;
    // Added to, not set: a batch may start while an earlier one is still being stacked, and the
    // line reopens once both are done.
    allStackingActionCount += static_cast<int>(payments.size());

    // Each customer's notes start customerStackTimeGap after the previous customer's.
    float delay = 0.0f;
    // With a gap of 0.5 the delays are 0, 0.5 and 1.0 seconds. InitialValue must come before
    // StartStacking, which reads the payment's amount from it.
    for (const CashStackHelper& payment : payments) {
        MoneyStacker* stacker = MoneyStacker::Create(*moneyStackerPrefab);
        const engine::Vector3 from =
            payment.customerTransform ? payment.customerTransform->position() : transform().position();
        stacker->InitialValue(from, transform(), payment, [this] { OnStackingEnded(); });
        stacker->StartStacking(*stackingStartPos, delay);
        delay += data->customerStackTimeGap;
    }
}

void CashStackHandler::OnStackingEnded()
{
    currentStackingActionDoneCont += 1;
    // Three payments joined by two more make five reports to wait for; the fifth reopens the line.
    // Both counters then go back to 0 together, so the next batch starts even.
    if (currentStackingActionDoneCont < allStackingActionCount) return;
    isStackingTheCash = false;
    currentStackingActionDoneCont = 0;
    allStackingActionCount = 0;
}

// ---- The cash grid ----

engine::Vector2 CashStackHandler::GetNewGridIndex(int& height)
{
    // Returns the marked slot and moves the marker on: along the columns, then to the next row,
    // then to a new layer. A 3 by 2 grid gives (0,0), (1,0), (2,0), (0,1), (1,1), (2,1), and then
    // (0,0) one layer up.
    const engine::Vector2 slot = currentStackGridIndex;
    height = currentHeight;
    const engine::Vector2 size = data->stackingGridSize;
    if (currentStackGridIndex.x + 1.0f < size.x) {
        currentStackGridIndex.x += 1.0f;
    } else if (currentStackGridIndex.y + 1.0f < size.y) {
        currentStackGridIndex.x = 0.0f;
        currentStackGridIndex.y += 1.0f;
    } else {
        currentStackGridIndex = engine::Vector2(0.0f, 0.0f);
        currentHeight += 1;
    }
    return slot;
}

// The exact reverse of the step in GetNewGridIndex, so one call undoes one slot handed out. In a 3
// by 2 grid, (0,1) goes back to (2,0), and (0,0) on layer 1 goes back to (2,1) on layer 0. The two
// must change together.
void CashStackHandler::SetPreviouseGridIndex()
{
    const engine::Vector2 size = data->stackingGridSize;
    if (currentStackGridIndex.x - 1.0f >= 0.0f) {
        currentStackGridIndex.x -= 1.0f;
    } else if (currentStackGridIndex.y - 1.0f >= 0.0f) {
        currentStackGridIndex.x = size.x - 1.0f;
        currentStackGridIndex.y -= 1.0f;
    } else {
        currentStackGridIndex = engine::Vector2(size.x - 1.0f, size.y - 1.0f);
        currentHeight -= 1;
    }
}

// ---- Tutorial ----

void CashStackHandler::SetCahsierTutorial(const LegacyGameEvent::Parameters& /*parameters*/)
{
    // The first two payments do not start the step; from the third on it can start, as long as it
    // is still to do.
    if (!IsToDo(cashierTutorial) || cashStackRecievedForTutorial <= 2) return;
    if (cashierTutorial->onThisStepStartEvent)
        cashierTutorial->onThisStepStartEvent->Raise({&gameObject(), cashierTutorial});
}

void CashStackHandler::OnCollectMoneyTutorial(const LegacyGameEvent::Parameters& /*parameters*/)
{
    if (!collectMoneyTutorial || !collectMoneyTutorial->onThisStepStartEvent || !stackingStartPos) return;
    collectMoneyTutorial->onThisStepStartEvent->Raise({&stackingStartPos->gameObject(), collectMoneyTutorial});
}
