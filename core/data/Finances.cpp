#include "core/data/Finances.h"

#include "core/game/GameManager.h"
#include "engine/app/Application.h"

std::string Finances::KeyFor(std::string_view suffix) const
{
    if (suffix.empty()) return GameManager::GetSaveKey(saveKey);
    std::string key = saveKey;
    key.append(suffix);
    return GameManager::GetSaveKey(key);
}

engine::KeyValueStore& Finances::Store() const { return app()->store(); }
