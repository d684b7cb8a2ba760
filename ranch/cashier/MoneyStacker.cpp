/*
 * Sends one payment out as a run of equal notes and follows each to its landing and its
 * collection. InitialValue stores the payment, StartStacking resets the counters and Update sends
 * notes as the timer allows. Progress is counted in note value, not in notes, so all three totals
 * are compared with the payment. The stacker switches itself off once both the landed and the
 * collected totals reach it.
 */
#include "ranch/cashier/MoneyStacker.h"

#include <cmath>
#include <utility>

#include "core/tools/SuperInvoker.h"
#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ranch/money/Money.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/money/MoneyStackData.h"
#include "engine/math/Saturate.h"

MoneyStacker* MoneyStacker::Create(MoneyStacker& prefab) { return prefab.Get<MoneyStacker>(); }

int MoneyStacker::CashValueFor(const MoneyStackData& data, int amount)
{
    // Dearer payments come in bigger notes: the amount's place in the price range picks the
    // note value in the value range.
    const float share =
        engine::Mathf::InverseLerp(data.animalMinMaxPrice.x, data.animalMinMaxPrice.y, static_cast<float>(amount));
    const float value = engine::Mathf::Lerp(data.customerCashValueMinMax.x, data.customerCashValueMinMax.y, share);
    // Adding 1 after rounding down keeps the note value at 1 or more for a range that starts at 0
    // or above, so the sending comes to an end. Prices 10 to 110 and note values 5 to 15 give a
    // payment of 60 the share 0.5, so 10, and notes of 11.
    return engine::SaturatingInt(std::floor(static_cast<double>(value)) + 1.0);
}

void MoneyStacker::InitialValue(const engine::Vector3& position, engine::Transform& parent,
                                const CashStackHandler::CashStackHelper& cashStackHelper,
                                std::function<void()> onStackingEnd)
{
    transform().SetParent(&parent, false);
    transform().SetPosition(position);
    // A copy, because the caller's list of payments is gone long before the last note lands.
    stackHelper = cashStackHelper;
    if (onStackingEnd) onStackingEndAction.push_back(std::move(onStackingEnd));
}

void MoneyStacker::StartStacking(engine::Transform& start, float gapStartTime)
{
    // A pooled stacker still holds the totals of its last payment, so everything is reset here.
    startPos = &start;
    currentCollectedMoney = 0;
    sentStackCount = 0;
    currentDoneStack = 0;
    allLanded_ = false;
    isStackingValid = false;
    allStackCount = stackHelper ? stackHelper->amount : 0;
    cashValue = CashValueFor(*data, allStackCount);
    stackTimer.emplace(time().time(), data->stackRate);
    SuperInvoker::SuperInvoke(*this, [this] { isStackingValid = true; }, gapStartTime);
}

void MoneyStacker::Update()
{
    if (!stackTimer) return;
    stackTimer->UpdateTimer(time().time());
    if (isStackingValid && stackTimer->IsTimerElapseCompleted()) StackMoney();
}

void MoneyStacker::StackMoney()
{
    sentStackCount += cashValue;
    Money* note = Money::Create(*data->moneyPrefab, *data);
    CashStackHandler* cashier = CashStackHandler::Instance();
    if (note && cashier) {
        int layer = 0;
        // The slot is taken when the note leaves, not when it lands, so notes in the air together
        // aim at different slots.
        const engine::Vector2 slot = cashier->GetNewGridIndex(layer);
        // Columns run along world +x, rows along world -z, layers upward.
        const engine::Vector3 offset{slot.x * (note->MyLenght() + data->gap.x),
                                     static_cast<float>(layer) * (note->MyHeight() + data->gap.y),
                                     -slot.y * (note->MyWidth() + data->gap.z)};
        const engine::Vector3 from = stackHelper && stackHelper->customerTransform
                                         ? stackHelper->customerTransform->position()
                                         : transform().position();
        note->SetAnimationValues(from, startPos->position() + offset, *startPos, cashValue,
                                 [this] { OnStackEnded(); }, [this] { OnAllMoneyCollected(); });
        if (MoneyCollector* collector = MoneyCollector::Instance()) collector->OnCashAdded(note);
    }
    stackTimer.emplace(time().time(), data->stackRate);
    // The last note may overshoot: 60 in notes of 11 takes six, worth 66. That is why the totals
    // are tested with >= and not for equality.
    if (sentStackCount >= allStackCount) isStackingValid = false;
}

void MoneyStacker::OnStackEnded()
{
    currentDoneStack += cashValue;
    if (allLanded_ || currentDoneStack < allStackCount) return;
    allLanded_ = true;
    if (stackHelper)
        for (const std::function<void()>& finished : stackHelper->onStackingFinished) finished();
    // Moved out so that the next payment served by this pooled stacker does not call this one's
    // callbacks again.
    const std::vector<std::function<void()>> ended = std::move(onStackingEndAction);
    onStackingEndAction.clear();
    for (const std::function<void()>& callback : ended) callback();
    ReturnWhenDone();
}

void MoneyStacker::OnAllMoneyCollected()
{
    currentCollectedMoney += cashValue;
    if (CashStackHandler* cashier = CashStackHandler::Instance()) cashier->SetPreviouseGridIndex();
    ReturnWhenDone();
}

void MoneyStacker::ReturnWhenDone()
{
    // The player may collect the newest note while it still flies; the stacker waits for that
    // landing too before the pool may hand it to another payment.
    if (allLanded_ && currentCollectedMoney >= allStackCount && gameObject().activeSelf())
        gameObject().SetActive(false);
}
