/*
 * Connects the typed event classes to their shared channel assets. AssignChannels fills the
 * manager's fields from the asset registry, and Awake publishes the manager through instance_.
 * From then on the static calls of each event class go through ChannelOf to the matching field.
 * Both steps must be done before the first event call, because ChannelOf asserts a live manager
 * and a set field.
 */
#include "core/events/GameEventsManager.h"

#include "core/events/CollectAnimEvent.h"
#include "core/events/FirstAnimalsSpawnEvent.h"
#include "core/events/OnAnimalCounterChanged.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "core/events/OnDragDirChangedMassivielyEvent.h"
#include "core/events/OnDragEndedEvent.h"
#include "core/events/OnDragStartedEvent.h"
#include "core/events/OnDraggingEvent.h"
#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterCapacityChangedEvent.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "core/events/OnLevelChangedEvent.h"
#include "core/events/OnLvlUpPageClosedEvent.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "core/events/OnSpeedChangedEvent.h"
#include "core/events/OnStartOfTheGameEvent.h"
#include "core/events/OpenLevelUpPageEvent.h"
#include "core/events/SendSplashEvent.h"
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"
#include "core/events/SetCameraOffsetFromTargetEvent.h"
#include "core/events/SetCameraTargetEvent.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "core/events/SetInputBroadcastStatusEvent.h"
#include "core/events/SpawnAnimalEvent.h"
#include "core/events/StartSpawnCustomerEvent.h"
#include "engine/assets/Assets.h"

// Weak, so it does not keep a destroyed manager reachable: Instance() then gives null and a later
// manager can take its place.
engine::WeakRef<GameEventsManager> GameEventsManager::instance_;

namespace {

// The channel type is deduced from the field, so the lookup and the creation both use the field's
// own type.
template <class Channel>
void Assign(engine::Assets& assets, Channel*& field, const char* name)
{
    field = assets.Find<Channel>(name);
    // Creates only when the lookup found nothing; creating every time would give each scene its
    // own channel, and senders and listeners could end up on different assets.
    if (!field) field = &assets.Create<Channel>(name);
}

}  // namespace

// Overwrites whatever the fields held before. Every channel type needs its line here, or its field
// stays as it was.
void GameEventsManager::AssignChannels(engine::Assets& assets)
{
    // The string is the asset's name and follows the type, not the field: onAnimalCought is looked
    // up as "OnAnimalCounterChanged".
    Assign(assets, onAnimalCought, "OnAnimalCounterChanged");
    Assign(assets, onAnimalHuntedEvent, "OnAnimalHuntedEvent");
    Assign(assets, setHuntedAnimalSave, "SetHuntedAnimalSave");
    Assign(assets, spawnAnimalEvent, "SpawnAnimalEvent");
    // Inside this member function the bare name means the field, which hides the type of the same
    // name.
    Assign(assets, SetCameraLocalOffsetFromTargetEvent, "SetCameraLocalOffsetFromTargetEvent");
    Assign(assets, setCameraOffsetFromTargetEvent, "SetCameraOffsetFromTargetEvent");
    Assign(assets, setCameraTargetEvent, "SetCameraTargetEvent");
    Assign(assets, onDragDirChangedMassivielyEvent, "OnDragDirChangedMassivielyEvent");
    Assign(assets, onDragEnded, "OnDragEndedEvent");
    Assign(assets, onDragStarted, "OnDragStartedEvent");
    Assign(assets, onDragging, "OnDraggingEvent");
    Assign(assets, collectAnimEvent, "CollectAnimEvent");
    Assign(assets, firstAnimalsSpawnEvent, "FirstAnimalsSpawnEvent");
    Assign(assets, onHuntAnimalEvent, "OnHuntAnimalEvent");
    Assign(assets, onHunterCapacityChangedEvent, "OnHunterCapacityChangedEvent");
    Assign(assets, onLevelChangedEvent, "OnLevelChangedEvent");
    Assign(assets, onLvlUpPageClosedEvent, "OnLvlUpPageClosedEvent");
    Assign(assets, onSpeedChangedEvent, "OnSpeedChangedEvent");
    Assign(assets, onStartOfTheGameEvent, "OnStartOfTheGameEvent");
    Assign(assets, openLevelUpPageEvent, "OpenLevelUpPageEvent");
    Assign(assets, setInputBroadcastStatusEvent, "SetInputBroadcastStatusEvent");
    Assign(assets, startSpawnCustomerEvent, "StartSpawnCustomerEvent");
    Assign(assets, onHunterInitializationEvent, "OnHunterInitializationEvent");
    Assign(assets, onMoneyCollectedEvent, "OnMoneyCollectedEvent");
    Assign(assets, sendSplashEvent, "SendSplashEvent");
}

void GameEventsManager::Awake()
{
    // The first manager stays in charge while it lives; another one waking meanwhile leaves the
    // reference alone.
    if (!instance_) instance_.Reset(this);
}
