/*
 * Keeps typed entries in one ordered map: every setter goes through Set(), the typed getters share
 * Read(), and nothing outlives the object.
 */
#include "engine/store/MemoryStore.h"

#include <utility>

namespace engine {

namespace {

// T comes from the default's type and must match the stored type exactly, as nothing is converted:
// after SetInt("a", 3), GetFloat("a", 0.5f) gives 0.5, though HasKey("a") is true.
template <typename T>
T Read(const std::map<std::string, StoreValue>& values, const std::string& key, const T& defaultValue) {
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

}  // namespace

int MemoryStore::GetInt(const std::string& key, int defaultValue) const {
  return Read(values, key, defaultValue);
}

float MemoryStore::GetFloat(const std::string& key, float defaultValue) const {
  return Read(values, key, defaultValue);
}

std::string MemoryStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Read(values, key, defaultValue);
}

void MemoryStore::SetInt(const std::string& key, int value) { Set(key, value); }

void MemoryStore::SetFloat(const std::string& key, float value) { Set(key, value); }

void MemoryStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool MemoryStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void MemoryStore::DeleteKey(const std::string& key) { values.erase(key); }

void MemoryStore::DeleteAll() { values.clear(); }

// Copies the entries in ascending key order, so callers may change the store while walking the
// result.
std::vector<StoreEntry> MemoryStore::Entries() const {
  std::vector<StoreEntry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) entries.push_back(StoreEntry{key, value});
  return entries;
}

// The pointer aims into the map: a later Set() of the same key changes what it shows, and deleting
// the key leaves it dangling.
const StoreValue* MemoryStore::Find(const std::string& key) const {
  const auto found = values.find(key);
  return found == values.end() ? nullptr : &found->second;
}

// Replaces an existing value even when its type differs.
const StoreValue& MemoryStore::Set(const std::string& key, StoreValue value) {
  StoreValue& stored = values[key];
  stored = std::move(value);
  return stored;
}

bool MemoryStore::IsEmpty() const { return values.empty(); }

}  // namespace engine
