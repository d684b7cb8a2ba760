/*
 * Compares the cached key piece by piece and rebuilds it on a mismatch.
 */
#include "core/game/CachedSaveKey.h"

#include "core/game/GameManager.h"

const std::string& CachedSaveKey::Of(std::string_view stem, std::string_view suffix) const
{
    const std::string& prefix = GameManager::_SaveKey;
    const std::string_view key = key_;
    // Equal total length comes first, so substr cannot start past the end.
    const bool same = key.size() == prefix.size() + stem.size() + suffix.size() && key.starts_with(prefix) &&
                      key.substr(prefix.size(), stem.size()) == stem && key.ends_with(suffix);
    if (!same) {
        key_ = prefix;
        key_.append(stem);
        key_.append(suffix);
    }
    return key_;
}
