/*
 * Creates price signs from one template and binds each to its pad before handing it out; callers
 * must expect null when no sign can be made.
 */
#include "progression/unlock/PasturePriceSignHandler.h"

#include "progression/unlock/PasturePriceSign.h"

engine::WeakRef<PasturePriceSignHandler> PasturePriceSignHandler::instance_;

void PasturePriceSignHandler::Awake()
{
    if (!instance_) instance_.Reset(this);
}

PasturePriceSign* PasturePriceSignHandler::SpawnPsaturePrice(engine::Transform& targetTr, int currentPrice)
{
    if (!pasturePriceSign) return nullptr;
    PasturePriceSign* sign = PasturePriceSign::Create(*pasturePriceSign, transform(), cam);
    if (sign) sign->InitialValues(targetTr, currentPrice);
    return sign;
}
