/*
 * Mirrors the stored cash into the HUD text. Start registers for the money event and draws once,
 * later events redraw, and OnDestroy unregisters so that the event keeps no callback into a
 * destroyed counter.
 */
#include "ranch/money/MoneyCounter.h"

#include <string>

#include "core/data/CashEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Text.h"
#include "engine/math/Saturate.h"

void MoneyCounter::Start()
{
    OnMoneyCollectedEvent::Register(OnMoneyCollectedEvent::Callback::Bind<&MoneyCounter::OnMoneyCollected>(this));
    registered_ = true;
    // Set before the first draw, so the starting amount does not count as a change and bounce.
    lastAmount = CashAmount();
    OnMoneyCollected();
}

void MoneyCounter::OnDestroy()
{
    if (!registered_) return;
    OnMoneyCollectedEvent::UnRegister(OnMoneyCollectedEvent::Callback::Bind<&MoneyCounter::OnMoneyCollected>(this));
    registered_ = false;
}

int MoneyCounter::CashAmount() const { return engine::SaturatingInt(playerData->cashEntity->GetAmount("")); }

void MoneyCounter::OnMoneyCollected()
{
    const int amount = CashAmount();
    if (moneyText) moneyText->text = std::to_string(amount);
    if (amount != lastAmount && myAnimation) myAnimation->Play(kBounceClip);
    lastAmount = amount;
}
