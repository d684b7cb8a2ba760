#pragma once
// Booleans live in the store as integers: true is 1, false is 0, and a read is true exactly
// when the stored integer is 1 (any other number reads as false).
#include <string>

#include "engine/store/KeyValueStore.h"

struct SavedBool {
    static void Write(engine::KeyValueStore& store, const std::string& key, bool value)
    {
        store.SetInt(key, value ? 1 : 0);
    }
    static bool Read(const engine::KeyValueStore& store, const std::string& key, bool defaultValue)
    {
        return store.GetInt(key, defaultValue ? 1 : 0) == 1;
    }
};
