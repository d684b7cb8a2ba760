/*
 * Turns hunt count events into the capacity text and replays the animation on each one. Start
 * registers the callback and OnDestroy removes it, with registered_ covering a component destroyed
 * before Start ran. The last count is remembered so that a negative amount can redraw it against a
 * capacity read afresh.
 */
#include "hunting/hunter/HuntCapacityDisplay.h"

#include <string>

#include "core/data/HuntCapacityEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnHuntAnimalEvent.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Text.h"
#include "engine/math/Saturate.h"

void HuntCapacityDisplay::Start()
{
    OnHuntAnimalEvent::Register(OnHuntAnimalEvent::Callback::Bind<&HuntCapacityDisplay::OnHuntCountChanged>(this));
    registered_ = true;
}

void HuntCapacityDisplay::OnDestroy()
{
    if (!registered_) return;
    OnHuntAnimalEvent::UnRegister(OnHuntAnimalEvent::Callback::Bind<&HuntCapacityDisplay::OnHuntCountChanged>(this));
    registered_ = false;
}

void HuntCapacityDisplay::OnHuntCountChanged(int amount)
{
    if (amount < 0) amount = lastAmount;
    const int cap = engine::SaturatingInt(playerData->huntCapacityEntity->GetAmount("Player"));
    lastAmount = amount;
    if (capacityText)
        capacityText->text = amount == cap ? std::string(kMaxedText) : std::to_string(amount) + " / " + std::to_string(cap);
    if (myAnimation) myAnimation->Play();
}
