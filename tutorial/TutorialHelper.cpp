/*
 * Keeps each step's still-to-do flag in the application's store, where a flag never written reads
 * as true. Reads use a cached key, while writes build it again from key and saveKey.
 */
#include "tutorial/TutorialHelper.h"

#include "core/data/SavedBool.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"

bool TutorialHelper::IsThisAvailable() const
{
    return SavedBool::Read(app()->store(), availableKey_.Of(key, saveKey), true);
}

void TutorialHelper::SetIsThisAvailable(bool value) { Save(key + saveKey, value); }

void TutorialHelper::Save(const std::string& storeKey, bool value)
{
    SavedBool::Write(app()->store(), GameManager::GetSaveKey(storeKey), value);
}

bool TutorialHelper::LoadSave(const std::string& storeKey, bool defaultValue)
{
    return SavedBool::Read(app()->store(), GameManager::GetSaveKey(storeKey), defaultValue);
}
