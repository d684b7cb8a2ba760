#pragma once
// What the five player entities share: always available, and Save/LoadSave that pass the key to
// the store unchanged (no prefix) with the entity's value type.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/data/Finances.h"
#include "core/data/ISavable.h"
#include "engine/math/Saturate.h"
#include "engine/store/KeyValueStore.h"

template <class T>
class SavableEntity : public Finances, public ISavable<T> {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>);

public:
    // Every whole number up to 2^24 is exact in a float, so an integer entity whose amounts stay
    // within it reads back through GetAmount exactly what it stored.
    static constexpr int kExactWholeLimit = 1 << 24;

    // Integer entities: SetAmount saturates at plus or minus this (designer data, at most
    // kExactWholeLimit) instead of wrapping or losing whole numbers.
    int maxAmount = kExactWholeLimit;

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
            return static_cast<float>(Store().GetInt(KeyFor(suffix), engine::SaturatingInt(defaulValue)));
        else
            return Store().GetFloat(KeyFor(suffix), defaulValue);
    }

    // Writes a whole amount, saturated at plus or minus maxAmount.
    void WriteWhole(std::string_view suffix, std::int64_t amount)
    {
        const std::int64_t limit = std::clamp(maxAmount, 0, kExactWholeLimit);
        Store().SetInt(KeyFor(suffix), static_cast<int>(std::clamp<std::int64_t>(amount, -limit, limit)));
    }
    // truncate(current) + truncate(amount), each saturated at the int range before adding.
    static std::int64_t TruncatedSum(float current, float amount)
    {
        return std::int64_t{engine::SaturatingInt(current)} + std::int64_t{engine::SaturatingInt(amount)};
    }
    // truncate(current + amount), the sum taken exactly.
    static std::int64_t TruncatedOfSum(float current, float amount)
    {
        return engine::SaturatingInt(static_cast<double>(current) + static_cast<double>(amount));
    }
};
