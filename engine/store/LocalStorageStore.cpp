#include "engine/store/LocalStorageStore.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include <emscripten/emscripten.h>

// The JS side. Strings come back in two steps, as no allocator is exported to JS: a call leaves
// the text in Module.lassoStoreText and returns its UTF-8 size, then the C++ side hands a buffer
// to lasso_store_take. Every call catches: localStorage throws in private modes, in sandboxed
// frames and when full.

// Lists the entries under the prefix into Module.lassoStoreList; -1 when localStorage is unusable.
EM_JS(int, lasso_store_list, (const char* prefix), {
  try {
    const storage = globalThis.localStorage;
    if (!storage) return -1;
    const p = UTF8ToString(prefix);
    const list = [];
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key === null || !key.startsWith(p)) continue;
      const value = storage.getItem(key);
      if (value !== null) list.push([key.substring(p.length), value]);
    }
    Module.lassoStoreList = list;
    return list.length;
  } catch (e) {
    return -1;
  }
});

// Stages the key (part 0) or the value (part 1) of a listed entry; returns its UTF-8 size.
EM_JS(int, lasso_store_stage, (int index, int part), {
  const text = Module.lassoStoreList[index][part];
  Module.lassoStoreText = text;
  return lengthBytesUTF8(text);
});

EM_JS(void, lasso_store_take, (char* out, int size), {
  stringToUTF8(Module.lassoStoreText, out, size);
  Module.lassoStoreText = undefined;
});

EM_JS(void, lasso_store_drop_list, (), { Module.lassoStoreList = undefined; });

EM_JS(int, lasso_store_set, (const char* key, const char* value), {
  try {
    globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, lasso_store_remove, (const char* key), {
  try {
    globalThis.localStorage.removeItem(UTF8ToString(key));
    return 1;
  } catch (e) {
    return 0;
  }
});

// Removes every entry under the prefix (and nothing else).
EM_JS(int, lasso_store_clear, (const char* prefix), {
  try {
    const storage = globalThis.localStorage;
    const p = UTF8ToString(prefix);
    const doomed = [];
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key !== null && key.startsWith(p)) doomed.push(key);
    }
    for (const key of doomed) storage.removeItem(key);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, lasso_store_warn, (const char* text), { console.warn(UTF8ToString(text)); });

namespace engine {

namespace {

std::string Staged(int index, int part)
{
  const int size = lasso_store_stage(index, part);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  lasso_store_take(text.data(), size + 1);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

// strtol and strtof skip leading blanks; a stored number has none.
bool StartsNumber(const char* text) { return *text != '\0' && !std::isspace(static_cast<unsigned char>(*text)); }

bool ParseInt(const char* text, int& out)
{
  if (!StartsNumber(text)) return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || errno == ERANGE) return false;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseFloat(const char* text, float& out)
{
  if (!StartsNumber(text)) return false;
  char* end = nullptr;
  out = std::strtof(text, &end);
  return *end == '\0';
}

}  // namespace

LocalStorageStore::LocalStorageStore(std::string keyPrefix) : prefix(std::move(keyPrefix)) { Load(); }

std::string LocalStorageStore::Encode(const StoreValue& value)
{
  if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(*f));  // 9 digits: exact round trip
    return text;
  }
  return "s:" + std::get<std::string>(value);
}

bool LocalStorageStore::Decode(const std::string& text, StoreValue& out)
{
  if (text.size() < 2 || text[1] != ':') return false;
  const char* body = text.c_str() + 2;
  switch (text[0]) {
    case 'i': {
      int value = 0;
      if (!ParseInt(body, value)) return false;
      out = value;
      return true;
    }
    case 'f': {
      float value = 0.0f;
      if (!ParseFloat(body, value)) return false;
      out = value;
      return true;
    }
    case 's': out = std::string(body, text.size() - 2); return true;
    default: return false;
  }
}

void LocalStorageStore::Load()
{
  const int count = lasso_store_list(prefix.c_str());
  if (count < 0) {
    FallBackToMemory("cannot be read");
    return;
  }
  persistent = true;
  for (int i = 0; i < count; ++i) {
    StoreValue value;
    if (Decode(Staged(i, 1), value)) cache.Set(Staged(i, 0), std::move(value));
  }
  lasso_store_drop_list();
}

void LocalStorageStore::FallBackToMemory(const char* why)
{
  persistent = false;
  const std::string line = "lasso: localStorage " + std::string(why) + "; progress is kept in memory only until the page closes";
  lasso_store_warn(line.c_str());
}

void LocalStorageStore::Write(const std::string& key, const StoreValue& value)
{
  if (!persistent) return;
  if (!lasso_store_set((prefix + key).c_str(), Encode(value).c_str())) FallBackToMemory("refused a write");
}

int LocalStorageStore::GetInt(const std::string& key, int defaultValue) const { return cache.GetInt(key, defaultValue); }

float LocalStorageStore::GetFloat(const std::string& key, float defaultValue) const
{
  return cache.GetFloat(key, defaultValue);
}

std::string LocalStorageStore::GetString(const std::string& key, const std::string& defaultValue) const
{
  return cache.GetString(key, defaultValue);
}

void LocalStorageStore::SetInt(const std::string& key, int value) { Write(key, cache.Set(key, value)); }

void LocalStorageStore::SetFloat(const std::string& key, float value) { Write(key, cache.Set(key, value)); }

void LocalStorageStore::SetString(const std::string& key, const std::string& value)
{
  Write(key, cache.Set(key, value));
}

bool LocalStorageStore::HasKey(const std::string& key) const { return cache.HasKey(key); }

void LocalStorageStore::DeleteKey(const std::string& key)
{
  cache.DeleteKey(key);
  if (persistent && !lasso_store_remove((prefix + key).c_str())) FallBackToMemory("refused a removal");
}

void LocalStorageStore::DeleteAll()
{
  cache.DeleteAll();
  if (persistent && !lasso_store_clear(prefix.c_str())) FallBackToMemory("refused a removal");
}

std::vector<StoreEntry> LocalStorageStore::Entries() const { return cache.Entries(); }

}  // namespace engine
