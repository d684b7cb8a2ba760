/*
 * Hands the market's spawn points and exit to the pastures that should receive customers. Start
 * subscribes to the spawn event and, in a game already under way, makes the same call itself
 * without a pasture. OnDestroy ends the subscription.
 */
#include "ranch/pasture/CustomerHandler.h"

#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/StartSpawnCustomerEvent.h"
#include "ranch/pasture/PastureHandler.h"
#include "ranch/pasture/PasturesHandler.h"

void CustomerHandler::Start()
{
    StartSpawnCustomerEvent::Register(
        StartSpawnCustomerEvent::Callback::Bind<&CustomerHandler::OnStartSpawnCustomer>(this));
    registered_ = true;
    // A new game (level 0) waits for its first unlock.
    if (playerData->levelEntity->GetAmount() > 0.0f) OnStartSpawnCustomer(nullptr);
}

void CustomerHandler::OnDestroy()
{
    // A handler destroyed before its Start ran has nothing to unregister.
    if (!registered_) return;
    StartSpawnCustomerEvent::UnRegister(
        StartSpawnCustomerEvent::Callback::Bind<&CustomerHandler::OnStartSpawnCustomer>(this));
    registered_ = false;
}

void CustomerHandler::OnStartSpawnCustomer(PastureHandler* pasture)
{
    if (pasture) {
        pasture->StartSpawnCustomer(spawnningPoints, exitPoint);
    } else if (pasturesHandler) {
        pasturesHandler->StartSpawnCustomer(spawnningPoints, exitPoint);
    }
}
