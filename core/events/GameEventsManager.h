#pragma once
// Holds the scene's reference to every event channel asset, so that each channel type's static
// Invoke / Register / UnRegister can reach its asset by type name alone. Comes alive before
// every other component of its batch, so listeners may register from their first Awake.
#include <cassert>
#include <limits>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Assets;
}

class CollectAnimEvent;
class FirstAnimalsSpawnEvent;
class OnAnimalCounterChanged;
class OnAnimalHuntedEvent;
class OnDragDirChangedMassivielyEvent;
class OnDragEndedEvent;
class OnDraggingEvent;
class OnDragStartedEvent;
class OnHuntAnimalEvent;
class OnHunterCapacityChangedEvent;
class OnHunterInitializationEvent;
class OnLevelChangedEvent;
class OnLvlUpPageClosedEvent;
class OnMoneyCollectedEvent;
class OnSpeedChangedEvent;
class OnStartOfTheGameEvent;
class OpenLevelUpPageEvent;
class SendSplashEvent;
class SetCameraLocalOffsetFromTargetEvent;
class SetCameraOffsetFromTargetEvent;
class SetCameraTargetEvent;
class SetHuntedAnimalSave;
class SetInputBroadcastStatusEvent;
class SpawnAnimalEvent;
class StartSpawnCustomerEvent;

class GameEventsManager : public engine::Component {
public:
    OnAnimalCounterChanged* onAnimalCought = nullptr;
    OnAnimalHuntedEvent* onAnimalHuntedEvent = nullptr;
    SetHuntedAnimalSave* setHuntedAnimalSave = nullptr;
    SpawnAnimalEvent* spawnAnimalEvent = nullptr;
    // The field shares its type's name, hence the qualified type.
    ::SetCameraLocalOffsetFromTargetEvent* SetCameraLocalOffsetFromTargetEvent = nullptr;
    SetCameraOffsetFromTargetEvent* setCameraOffsetFromTargetEvent = nullptr;
    SetCameraTargetEvent* setCameraTargetEvent = nullptr;
    OnDragDirChangedMassivielyEvent* onDragDirChangedMassivielyEvent = nullptr;
    OnDragEndedEvent* onDragEnded = nullptr;
    OnDragStartedEvent* onDragStarted = nullptr;
    OnDraggingEvent* onDragging = nullptr;
    CollectAnimEvent* collectAnimEvent = nullptr;
    FirstAnimalsSpawnEvent* firstAnimalsSpawnEvent = nullptr;
    OnHuntAnimalEvent* onHuntAnimalEvent = nullptr;
    OnHunterCapacityChangedEvent* onHunterCapacityChangedEvent = nullptr;
    OnLevelChangedEvent* onLevelChangedEvent = nullptr;
    OnLvlUpPageClosedEvent* onLvlUpPageClosedEvent = nullptr;
    OnSpeedChangedEvent* onSpeedChangedEvent = nullptr;
    OnStartOfTheGameEvent* onStartOfTheGameEvent = nullptr;
    OpenLevelUpPageEvent* openLevelUpPageEvent = nullptr;
    SetInputBroadcastStatusEvent* setInputBroadcastStatusEvent = nullptr;
    StartSpawnCustomerEvent* startSpawnCustomerEvent = nullptr;
    OnHunterInitializationEvent* onHunterInitializationEvent = nullptr;
    OnMoneyCollectedEvent* onMoneyCollectedEvent = nullptr;
    SendSplashEvent* sendSplashEvent = nullptr;

    // The live manager; null before the first one wakes and once it is destroyed.
    static GameEventsManager* Instance() { return instance_.Get(); }

    // The channel asset behind a field of the live manager. Without a manager, or with the
    // field left empty, the scene is set up wrongly.
    template <class Channel>
    static Channel& ChannelOf(Channel* GameEventsManager::*field)
    {
        GameEventsManager* manager = Instance();
        assert(manager && "no GameEventsManager is alive in the scene");
        assert(manager->*field && "a GameEventsManager channel field is not set");
        return *(manager->*field);
    }

    // Fills every field with the registry's channel asset named after its type, making the
    // assets that are missing. Later scenes therefore share the same channel assets.
    void AssignChannels(engine::Assets& assets);

    int ExecutionOrder() const override { return std::numeric_limits<int>::min(); }
    void Awake() override;

private:
    static engine::WeakRef<GameEventsManager> instance_;
};
