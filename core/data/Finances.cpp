#include "core/data/Finances.h"

#include "core/game/GameManager.h"
#include "engine/app/Application.h"

const std::string& Finances::KeyFor(std::string_view suffix) const
{
    if (!key_.empty() && keyStem_ == saveKey && keySuffix_ == suffix) return key_;
    keyStem_ = saveKey;
    keySuffix_.assign(suffix);
    std::string stem = saveKey;
    stem.append(suffix);
    key_ = GameManager::GetSaveKey(stem);
    return key_;
}

engine::KeyValueStore& Finances::Store() const { return app()->store(); }
