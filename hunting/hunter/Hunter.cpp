/*
 * Counts caught animals in the player data, in total and per kind, and reports each change through
 * events. Catching raises both counts and unloading lowers them; both paths then run CheckForFOV,
 * which sets cone, sign and speed from the new total. The carried animals are rebuilt one frame
 * after the game starts by replaying each saved catch through OnAnimalCought without a rope.
 * Registration clears the three channels first, so a newly enabled hunter replaces the previous
 * listener.
 */
#include "hunting/hunter/Hunter.h"

#include <algorithm>

#include "animals/AnimalInfo.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/WildHuntData.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerAnimalsEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnAnimalCounterChanged.h"
#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterCapacityChangedEvent.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "core/events/OnSpeedChangedEvent.h"
#include "core/events/OnStartOfTheGameEvent.h"
#include "core/events/SetCameraOffsetFromTargetEvent.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "engine/anim/Animation.h"
#include "engine/math/Vector3.h"
#include "hunting/feedback/CharacterMaxSignHandler.h"
#include "hunting/feedback/HuntRopeHandler.h"
#include "hunting/view/FieldOfView.h"
#include "progression/audio/SimpleAudioEvent.h"
#include "engine/math/Saturate.h"

namespace {
const engine::Vector3 kCameraOffset(36.0f, 36.0f, 0.0f);
}  // namespace

// OnEnable skips registration while there is no events manager, so it is done here too. Running
// both is harmless, because the channels are cleared before each registration.
void Hunter::Start() { ClearAndRegister(); }

void Hunter::OnEnable()
{
    if (!GameEventsManager::Instance()) return;
    ClearAndRegister();
    SetCameraOffsetFromTargetEvent::Invoke(!isRiding, kCameraOffset);
    CheckForFOV();
}

void Hunter::OnDisable()
{
    if (GameEventsManager::Instance()) UnRegister();
}

void Hunter::ClearAndRegister()
{
    // Only one hunter answers: the one that came alive last takes the channels over.
    OnStartOfTheGameEvent::ClearListiner();
    OnHunterInitializationEvent::ClearListiner();
    OnHunterCapacityChangedEvent::ClearListiner();
    OnStartOfTheGameEvent::Register(OnStartOfTheGameEvent::Callback::Bind<&Hunter::OnGameStarts>(this));
    OnHunterInitializationEvent::Register(OnHunterInitializationEvent::Callback::Bind<&Hunter::OnHunterUnitialized>(this));
    OnHunterCapacityChangedEvent::Register(
        OnHunterCapacityChangedEvent::Callback::Bind<&Hunter::OnHunterCapacityChanged>(this));
}

void Hunter::UnRegister()
{
    OnStartOfTheGameEvent::UnRegister(OnStartOfTheGameEvent::Callback::Bind<&Hunter::OnGameStarts>(this));
    OnHunterInitializationEvent::UnRegister(
        OnHunterInitializationEvent::Callback::Bind<&Hunter::OnHunterUnitialized>(this));
    OnHunterCapacityChangedEvent::UnRegister(
        OnHunterCapacityChangedEvent::Callback::Bind<&Hunter::OnHunterCapacityChanged>(this));
}

bool Hunter::IsFull() const
{
    const float capacity = playerData->huntCapacityEntity->GetAmount("Player");
    // A total above the capacity also counts as full: with capacity 10, both 10 and 12 are full
    // and 9 is not.
    return capacity <= static_cast<float>(playerData->currentHuntedAnimalCount);
}

void Hunter::CheckForFOV()
{
    if (IsFull()) {
        if (myFOV) myFOV->StopFOV();
        CharacterMaxSignHandler* signs = CharacterMaxSignHandler::Instance();
        if (signs && maxSignTransform) signs->SpawnMaxSignWitDelay(*maxSignTransform, kMaxSignDelay);
        OnSpeedChangedEvent::Invoke(true, kFullSpeedBoost);
    } else {
        if (myFOV) myFOV->StartFOV();
        OnSpeedChangedEvent::Invoke(false, 0.0f);
    }
}

void Hunter::OnAnimalCought(AnimalKind animalKind, bool sendRope, engine::Transform* animalNeck, Animal* animal)
{
    // Both counts change before the event and CheckForFOV below, which work from the new total.
    ++playerData->currentHuntedAnimalCount;
    ++playerData->allHutedAnimalInfo[animalKind];  // a missing entry starts at 0
    const bool throwing = sendRope && isRiding && huntRope && animalNeck;
    // An animal caught while the lasso is already out would wait for it in the field for good:
    // it flies into the backpack by itself, as on foot.
    const bool lassoBusy = throwing && huntRope->IsThrowing();
    if (throwing && !lassoBusy) huntRope->StartFireTheRope(*animalNeck, animal);
    OnHuntAnimalEvent::Invoke(playerData->currentHuntedAnimalCount);
    CheckForFOV();
    if (lassoBusy && animal) animal->OnAnimalReachedHunter();
}

void Hunter::OnAnimalReachedBackPack()
{
    if (backPackAnimation) backPackAnimation->Play(kBackPackBounce);
}

bool Hunter::TryUnloadAnimals(AnimalInfo& animalInfo, int remainingPastureCapacity, int& count)
{
    // find is used rather than operator[], so asking about a kind never caught adds no entry. An
    // entry can also remain at 0 after a full unload, hence the second test.
    auto entry = playerData->allHutedAnimalInfo.find(animalInfo.animalKind);
    if (entry == playerData->allHutedAnimalInfo.end() || entry->second == 0) {
        count = 0;
        return false;
    }
    OnAnimalReachedBackPack();
    // A pasture reporting less than no room takes nothing (std::clamp needs low <= high).
    count = std::clamp(entry->second, 0, std::max(remainingPastureCapacity, 0));
    playerData->currentHuntedAnimalCount -= count;
    OnHuntAnimalEvent::Invoke(playerData->currentHuntedAnimalCount);
    entry->second -= count;
    // The old sign goes before CheckForFOV below, which schedules a new one if the backpack is
    // still full. In the opposite order that new sign would be cancelled at once.
    if (CharacterMaxSignHandler* signs = CharacterMaxSignHandler::Instance()) signs->DisableMaxSign();
    // The negative count is a change, not a total: unloading 3 sends -3 to both the counter and
    // the save event.
    OnAnimalCounterChanged::Invoke(&animalInfo, -count);
    SetHuntedAnimalSave::Invoke({&animalInfo, -count});
    if (throInPAstureSFX) throInPAstureSFX->Play();
    CheckForFOV();
    return true;
}

void Hunter::OnHunterCapacityChanged()
{
    CheckForFOV();
    if (CharacterMaxSignHandler* signs = CharacterMaxSignHandler::Instance()) signs->DisableMaxSign();
}

void Hunter::OnGameStarts()
{
    playerData->allHutedAnimalInfo.clear();
    // The routine body is entered twice: the first pass sets waited and yields a frame, the second
    // restores and ends. The flag lives in the lambda's own state, so the lambda has to be
    // mutable.
    StartRoutine([this, waited = false]() mutable {
        if (!waited) {
            waited = true;
            return engine::Wait::Frame();
        }
        RestoreCarriedAnimals();
        return engine::Wait::Done();
    });
    OnHuntAnimalEvent::Invoke(playerData->currentHuntedAnimalCount);
}

void Hunter::RestoreCarriedAnimals()
{
    if (!wildHuntData) return;
    PlayerAnimalsEntity& saved = *playerData->animlasEntity;
    const int level = engine::SaturatingInt(playerData->levelEntity->GetAmount());
    // Each catch is counted one by one, so a damaged count must not drive the loop: the backpack
    // never gives back more of a kind than it can hold.
    const int capacity = std::max(engine::SaturatingInt(playerData->huntCapacityEntity->GetAmount("Player")), 0);
    for (const WildHuntData::WildHuntAnimal& entry : wildHuntData->GetnimalsInfo(level).AnimalsData) {
        if (!entry.animalInfo || !saved.HasKey(entry.animalInfo->animalName)) continue;
        // With capacity 10, a saved 500 becomes 10 catches and a saved 4 stays 4. A negative value
        // runs the loop zero times.
        const int carried = std::min(engine::SaturatingInt(saved.GetAmount(entry.animalInfo->animalName)), capacity);
        // No rope, neck or animal is passed, so the catch only raises the counts, sends the event
        // and rechecks the full state.
        for (int i = 0; i < carried; ++i) OnAnimalCought(entry.animalInfo->animalKind, false, nullptr, nullptr);
    }
}
