#pragma once
// Saved values as JSON text, the way the replay file's starting save and the save file both hold
// them: each entry `[key,"int"|"float"|"string",value]`, a float as its shortest text that reads back
// to the same bits (540 written 540.0; NaN and the infinities as "nan", "inf", "-inf").
#include <string>

#include "engine/store/KeyValueStore.h"

namespace store_entry_text {

// What to do with text that is not valid UTF-8: fail (an exception from the JSON writer), or write
// U+FFFD in its place.
enum class BadUtf8 { Fail, Replace };

void AppendFloat(std::string& out, float value);
void AppendEntry(std::string& out, const engine::StoreEntry& entry, BadUtf8 badUtf8);

}  // namespace store_entry_text
