#include "engine/store/LocalStorageStore.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <emscripten/emscripten.h>

// The JS side. Strings come back in two steps, as no allocator is exported to JS: a call leaves
// the text in Module.lassoStoreText and returns its UTF-8 size, then the C++ side hands a buffer
// to lasso_store_take. Every call catches: localStorage throws in private modes, in sandboxed
// frames and when full.

// Lists the entries under the prefix into Module.lassoStoreList (the journal item left out) and
// keeps the journal's text, if any, in Module.lassoStoreJournal; -1 when localStorage is unusable.
EM_JS(int, lasso_store_list, (const char* prefix, const char* journalKey), {
  try {
    const storage = globalThis.localStorage;
    if (!storage) return -1;
    const p = UTF8ToString(prefix);
    const journal = UTF8ToString(journalKey);
    const list = [];
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key === null || key === journal || !key.startsWith(p)) continue;
      const value = storage.getItem(key);
      if (value !== null) list.push([key.substring(p.length), value]);
    }
    Module.lassoStoreList = list;
    Module.lassoStoreJournal = storage.getItem(journal);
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

// Stages the journal found by the last listing; -1 when there was none.
EM_JS(int, lasso_store_stage_journal, (), {
  const text = Module.lassoStoreJournal;
  if (typeof text !== 'string') return -1;
  Module.lassoStoreText = text;
  return lengthBytesUTF8(text);
});

EM_JS(void, lasso_store_take, (char* out, int size), {
  stringToUTF8(Module.lassoStoreText, out, size);
  Module.lassoStoreText = undefined;
});

EM_JS(void, lasso_store_drop_list, (), {
  Module.lassoStoreList = undefined;
  Module.lassoStoreJournal = undefined;
});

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

// Removes every entry under the prefix but the journal (and nothing else).
EM_JS(int, lasso_store_clear, (const char* prefix, const char* journalKey), {
  try {
    const storage = globalThis.localStorage;
    const p = UTF8ToString(prefix);
    const journal = UTF8ToString(journalKey);
    const doomed = [];
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key !== null && key !== journal && key.startsWith(p)) doomed.push(key);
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

// Takes the text a stage call left, of the size it returned.
std::string Taken(int size)
{
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  lasso_store_take(text.data(), size + 1);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

std::string Staged(int index, int part) { return Taken(lasso_store_stage(index, part)); }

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

// The journal is lines: its header, its records, then "end <number of records>". Keys and
// entries are escaped so that a line break or a tab inside one cannot end it.
constexpr const char* kJournalHeader = "lasso-journal 1";

void AppendEscaped(std::string& out, const std::string& text)
{
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
}

bool Unescape(const std::string& text, std::string& out)
{
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: return false;
    }
  }
  return true;
}

bool StartsWith(const std::string& text, const char* start)
{
  return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

}  // namespace

LocalStorageStore::LocalStorageStore(std::string keyPrefix, Access storeAccess)
    : prefix(std::move(keyPrefix)), journalKey(JournalKeyFor(prefix)), access(storeAccess)
{
  Load();
}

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

std::string LocalStorageStore::EncodeJournal(const FrameChanges& changes)
{
  std::string text = kJournalHeader;
  text += '\n';
  std::size_t records = 0;
  if (changes.clearAll) {
    text += "clear\n";
    ++records;
  }
  for (const auto& [key, value] : changes.values) {
    text += value ? "set " : "remove ";
    AppendEscaped(text, key);
    if (value) {
      text += '\t';
      AppendEscaped(text, Encode(*value));
    }
    text += '\n';
    ++records;
  }
  return text + "end " + std::to_string(records) + "\n";
}

bool LocalStorageStore::DecodeJournal(const std::string& text, FrameChanges& out)
{
  FrameChanges changes;
  std::size_t at = 0;
  std::size_t records = 0;
  bool header = true;
  bool ended = false;
  while (at < text.size()) {
    const std::size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string::npos || ended) return false;  // cut short, or lines after the end
    const std::string line = text.substr(at, lineEnd - at);
    at = lineEnd + 1;
    std::string key;
    if (header) {
      if (line != kJournalHeader) return false;
      header = false;
    } else if (line == "clear") {
      if (records != 0) return false;  // a frame's clear goes before its values
      changes.clearAll = true;
      ++records;
    } else if (StartsWith(line, "set ")) {
      const std::size_t tab = line.find('\t', 4);
      std::string entry;
      StoreValue value;
      if (tab == std::string::npos || !Unescape(line.substr(4, tab - 4), key) || !Unescape(line.substr(tab + 1), entry) ||
          !Decode(entry, value) || !changes.values.emplace(key, std::move(value)).second)
        return false;
      ++records;
    } else if (StartsWith(line, "remove ")) {
      if (!Unescape(line.substr(7), key) || !changes.values.emplace(key, std::nullopt).second) return false;
      ++records;
    } else if (line == "end " + std::to_string(records)) {
      ended = true;
    } else {
      return false;
    }
  }
  if (!ended) return false;
  out = std::move(changes);
  return true;
}

void LocalStorageStore::Load()
{
  const int count = lasso_store_list(prefix.c_str(), journalKey.c_str());
  if (count < 0) {
    if (!isReadCopy()) FallBackToMemory("cannot be read");
    return;
  }
  persistent = !isReadCopy();
  for (int i = 0; i < count; ++i) {
    StoreValue value;
    if (Decode(Staged(i, 1), value)) cache.Set(Staged(i, 0), std::move(value));
  }
  const int journalSize = lasso_store_stage_journal();
  lasso_store_drop_list();
  if (journalSize < 0) return;

  // The page died while a frame landed: the journal holds the whole frame, so it is finished.
  FrameChanges unfinished;
  if (!DecodeJournal(Taken(journalSize), unfinished)) {
    lasso_store_warn("lasso: the save's journal of an unfinished frame is damaged; that frame is dropped");
  } else {
    ApplyToCache(unfinished);
    if (persistent && !ApplyToStorage(unfinished)) {
      FallBackToMemory("refused a write");  // the journal stays for the next start to finish
      return;
    }
  }
  if (persistent && !lasso_store_remove(journalKey.c_str())) FallBackToMemory("refused a removal");
}

void LocalStorageStore::ApplyToCache(const FrameChanges& changes)
{
  if (changes.clearAll) cache.DeleteAll();
  for (const auto& [key, value] : changes.values) {
    if (value)
      cache.Set(key, *value);
    else
      cache.DeleteKey(key);
  }
}

bool LocalStorageStore::ApplyToStorage(const FrameChanges& changes)
{
  if (changes.clearAll && !lasso_store_clear(prefix.c_str(), journalKey.c_str())) return false;
  for (const auto& [key, value] : changes.values) {
    const std::string item = prefix + key;
    const int done = value ? lasso_store_set(item.c_str(), Encode(*value).c_str()) : lasso_store_remove(item.c_str());
    if (!done) return false;
  }
  return true;
}

void LocalStorageStore::EndFrame()
{
  if (pending.IsEmpty()) return;
  const FrameChanges changes = std::move(pending);
  pending = FrameChanges();
  if (!persistent) return;
  // One item is one setItem, which lands whole by itself; more need the journal first.
  const bool single = !changes.clearAll && changes.values.size() == 1;
  if (!single && !lasso_store_set(journalKey.c_str(), EncodeJournal(changes).c_str())) {
    FallBackToMemory("refused a write");  // nothing of the frame landed
    return;
  }
  if (!ApplyToStorage(changes)) {
    FallBackToMemory("refused a write");  // the journal, if any, lets the next start finish the frame
    return;
  }
  if (!single && !lasso_store_remove(journalKey.c_str())) FallBackToMemory("refused a removal");
}

void LocalStorageStore::FallBackToMemory(const char* why)
{
  persistent = false;
  pending = FrameChanges();
  const std::string line = "lasso: localStorage " + std::string(why) + "; progress is kept in memory only until the page closes";
  lasso_store_warn(line.c_str());
}

void LocalStorageStore::Change(const std::string& key, std::optional<StoreValue> value)
{
  if (persistent) pending.values[key] = std::move(value);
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

void LocalStorageStore::SetInt(const std::string& key, int value) { Change(key, cache.Set(key, value)); }

void LocalStorageStore::SetFloat(const std::string& key, float value) { Change(key, cache.Set(key, value)); }

void LocalStorageStore::SetString(const std::string& key, const std::string& value)
{
  Change(key, cache.Set(key, value));
}

bool LocalStorageStore::HasKey(const std::string& key) const { return cache.HasKey(key); }

void LocalStorageStore::DeleteKey(const std::string& key)
{
  cache.DeleteKey(key);
  Change(key, std::nullopt);
}

void LocalStorageStore::DeleteAll()
{
  cache.DeleteAll();
  if (!persistent) return;
  pending.clearAll = true;
  pending.values.clear();  // what the frame set before is gone with the rest
}

std::vector<StoreEntry> LocalStorageStore::Entries() const { return cache.Entries(); }

}  // namespace engine
