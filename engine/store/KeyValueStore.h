#pragma once

#include <string>
#include <variant>
#include <vector>

namespace engine {

using StoreValue = std::variant<int, float, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;
};

// Saved values by text key. A read returns its default when the key is absent or holds another type.
// Writing out is the store's business: whatever a frame wrote is durable once EndFrame() has run.
class KeyValueStore {
public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // The engine calls this at the end of every frame.
  virtual void EndFrame() {}
  // Every entry, sorted by key (byte order), for dumping the store.
  virtual std::vector<StoreEntry> Entries() const = 0;
};

}  // namespace engine
