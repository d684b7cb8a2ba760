#pragma once
// Base of the player's persisted numbers. Each entity keeps one value per suffix in the store
// under GameManager::GetSaveKey(saveKey + suffix); SetAmount adds to the stored value.
#include <string>
#include <string_view>

#include "core/game/CachedSaveKey.h"
#include "engine/assets/Asset.h"

namespace engine {
class KeyValueStore;
}

class Finances : public engine::Asset {
public:
    std::string saveKey;
    float defaulValue = 0.0f;

    virtual void SetAmount(float amount, std::string_view suffix = {}) = 0;
    virtual float GetAmount(std::string_view suffix = {}) = 0;

protected:
    // GetSaveKey(saveKey) for a null or empty suffix, else GetSaveKey(saveKey + suffix). The last
    // key made is kept (valid until the next call), so the reads the game makes every frame (the
    // level, the cash) build no string.
    const std::string& KeyFor(std::string_view suffix) const;
    engine::KeyValueStore& Store() const;

private:
    CachedSaveKey key_;  // built in place, so switching between suffixes stops allocating
};
