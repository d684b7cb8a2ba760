#pragma once
// The browser's store (WebAssembly only): values live in window.localStorage under one key
// prefix, each write goes straight through, and a MemoryStore holds what was read at start.
// Entries are typed text: "i:42", "f:0.5", "s:any text". An entry under the prefix that does not
// parse (written by someone else, or damaged) is skipped and left alone. When localStorage cannot
// be used (private mode, sandboxed frame, quota exceeded) the store says so once on the console
// and goes on in memory, keeping what it has.
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

namespace engine {

class LocalStorageStore : public KeyValueStore {
  std::string prefix;
  MemoryStore cache;
  bool persistent = false;

public:
  static constexpr const char* kDefaultPrefix = "lasso-ranch/";

  explicit LocalStorageStore(std::string keyPrefix = kDefaultPrefix);

  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<StoreEntry> Entries() const override;

  // False once the store has fallen back to memory.
  bool isPersistent() const { return persistent; }
  const std::string& keyPrefix() const { return prefix; }

  // The text an entry is stored as, and back; false for text that is no entry.
  static std::string Encode(const StoreValue& value);
  static bool Decode(const std::string& text, StoreValue& out);

private:
  void Load();
  void Write(const std::string& key, const StoreValue& value);
  void FallBackToMemory(const char* why);
};

}  // namespace engine
