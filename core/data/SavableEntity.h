#pragma once
// What the five player entities share: always available, and Save/LoadSave that pass the key to
// the store unchanged (no prefix) with the entity's value type.
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/data/Finances.h"
#include "core/data/ISavable.h"
#include "engine/store/KeyValueStore.h"

template <class T>
class SavableEntity : public Finances, public ISavable<T> {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>);

public:
    bool IsThisAvailable() const override { return true; }
    void SetIsThisAvailable(bool) override { throw std::logic_error("IsThisAvailable of a player entity is not settable"); }

    void Save(const std::string& key, T value) override
    {
        if constexpr (std::is_same_v<T, int>) Store().SetInt(key, value);
        else Store().SetFloat(key, value);
    }
    T LoadSave(const std::string& key, T defaultValue) override
    {
        if constexpr (std::is_same_v<T, int>) return Store().GetInt(key, defaultValue);
        else return Store().GetFloat(key, defaultValue);
    }

protected:
    // The stored value for a suffix; integer entities default to defaulValue truncated.
    float ReadStored(std::string_view suffix) const
    {
        if constexpr (std::is_same_v<T, int>)
            return static_cast<float>(Store().GetInt(KeyFor(suffix), static_cast<int>(defaulValue)));
        else
            return Store().GetFloat(KeyFor(suffix), defaulValue);
    }
};
