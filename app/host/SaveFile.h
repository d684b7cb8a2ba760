#pragma once
// The save as a file a player keeps: every entry of the store with its type, so progress can move
// to another device or come back after the browser dropped its storage.
//
//   {"format":"lasso-ranch-save","version":1,"entries":[
//   ["#SAVE_KEY#_Cash","int",40],
//   ["#SAVE_KEY#_PlayTime","float",61.5],
//   ["Sound","string","x"]
//   ]}
//
// One entry a line, in key order; floats in their shortest text ("nan", "inf", "-inf" as strings
// for the values that are not finite). A file is read whole or not at all: anything wrong in it
// (not JSON, another format or version, a bad key, type or value, a key twice, too big) throws
// SaveFileError saying what, and nothing has been changed.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveFile {
public:
    static constexpr const char* kFormat = "lasso-ranch-save";
    static constexpr int kVersion = 1;
    // Far above any real save (a whole ranch is a few hundred entries of a few bytes each).
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr std::size_t kMaxEntries = 10000;
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxStringBytes = 64u << 10;

    // The store's entries as a file; a key listed twice keeps its last value, as the store reads it.
    static std::string Write(const std::vector<engine::StoreEntry>& entries);
    static std::string Write(const engine::KeyValueStore& store) { return Write(store.Entries()); }
    // The entries a file holds, sorted by key. Throws SaveFileError.
    static std::vector<engine::StoreEntry> Parse(const std::string& text);
    // Makes the store hold exactly these entries, landed as one frame: all of it or none.
    static void Replace(engine::KeyValueStore& store, const std::vector<engine::StoreEntry>& entries);
    // Reads the file whole, then replaces the store with it; a file that throws leaves the store as it was.
    static void Import(engine::KeyValueStore& store, const std::string& text) { Replace(store, Parse(text)); }
};
