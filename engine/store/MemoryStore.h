#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The store without a file; also the read cache of the persistent backends.
class MemoryStore : public KeyValueStore {
  std::map<std::string, StoreValue> values;

public:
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

  // The stored value whatever its type, or null when the key is absent.
  const StoreValue* Find(const std::string& key) const;
  const StoreValue& Set(const std::string& key, StoreValue value);
  bool IsEmpty() const;
};

}  // namespace engine
