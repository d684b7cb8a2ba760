#include "hunting/view/AnimalColliderHelper.h"

#include <functional>

#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "engine/math/Mathf.h"
#include "hunting/feedback/AnimalLock.h"
#include "hunting/feedback/AnimalLockHandler.h"
#include "hunting/feedback/AnimalsHP.h"

AnimalValues& AnimalColliderHelper::Values() const { return *animal->animalValues; }

// The same rule as the animal's own IsAnimalAllowedToBeHunted, read from the animal's data.
bool AnimalColliderHelper::IsLevelAllowed() const
{
    const int level = engine::Mathf::TruncToInt(animal->playerData->levelEntity->GetAmount());
    return level >= animal->myInfo->availabilityLevel;
}

bool AnimalColliderHelper::IsItAllowedToHuntMe() const
{
    if (Values().hasAnimalHunted) return false;
    return IsLevelAllowed();
}

void AnimalColliderHelper::OnBeingTargeted()
{
    AnimalValues& values = Values();
    if (IsLevelAllowed() && !values.hasAnimalHunted && !values.isInTargetedByHunter) values.isInTargetedByHunter = true;
}

void AnimalColliderHelper::OnBeingInHunterField()
{
    AnimalValues& values = Values();
    if (!values.hasAnimalHunted) values.isInHunterField = true;
}

void AnimalColliderHelper::OnHuntingNotValid()
{
    AnimalValues& values = Values();
    if (values.hasAnimalHunted || IsLevelAllowed() || values.animalLock) return;
    AnimalLockHandler* handler = AnimalLockHandler::Instance();
    if (!handler || !animalLockPos) return;
    // The sign's callback captures this helper alone, so that it fits std::function's own buffer
    // (no allocation per sign); a helper that goes first takes its callback back (OnDestroy).
    values.animalLock = handler->SpawnLock(*animalLockPos, animal->myInfo->availabilityLevel, [this] { OnLockAnimEnd(); });
    shownLock_.Reset(values.animalLock);
}

void AnimalColliderHelper::OnEscapedFromHunter()
{
    AnimalValues& values = Values();
    if (values.hasAnimalHunted) return;
    values.isInHunterField = false;
    values.isInTargetedByHunter = false;
    if (values.myHP && values.myHP->onAnimalEscaped) {
        // A copy: the bar's own callback empties the handler it runs from.
        const std::function<void()> escaped = values.myHP->onAnimalEscaped;
        escaped();
    }
    values.myHP = nullptr;
}

void AnimalColliderHelper::OnLockAnimEnd()
{
    Values().animalLock = nullptr;
    shownLock_.Reset();
}

void AnimalColliderHelper::OnDestroy()
{
    // The sign may still be showing, or be taken by another animal since; only ours is called off.
    AnimalLock* lock = shownLock_.Get();
    if (lock && lock->animalTransform == animalLockPos) lock->onEndAction = nullptr;
    shownLock_.Reset();
}
