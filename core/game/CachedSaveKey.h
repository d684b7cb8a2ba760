#pragma once
// A saved value's full store key (GameManager::GetSaveKey of stem followed by suffix), kept
// between calls: checks made every frame or at every catch read the store without building
// the key's text again. It is built anew whenever the stem or the suffix differs from last time.
#include <string>
#include <string_view>

class CachedSaveKey {
public:
    const std::string& Of(std::string_view stem, std::string_view suffix = {}) const;

private:
    mutable std::string key_;
};
