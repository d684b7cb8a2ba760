#pragma once
// The browser's store (WebAssembly only): values live in window.localStorage under one key
// prefix, and a MemoryStore holds what was read at start; reads always come from it.
// Entries are typed text: "i:42", "f:0.5", "s:any text". An entry under the prefix that does not
// parse (written by someone else, or damaged) is skipped and left alone.
//
// A frame's writes land together or not at all. They are held until EndFrame(); a frame that
// changes more than one item first writes all of its changes as one journal item (one setItem is
// atomic), then the items themselves, then drops the journal. A journal found at start belongs to
// a frame whose page died while it landed: it is applied before anything is read.
//
// When localStorage cannot be used (private mode, sandboxed frame, quota exceeded) the store says
// so once on the console and goes on in memory, keeping what it has; what was landed stays whole.
// A read copy (the game is open in another tab, which owns the save) loads the save the same way
// and never writes to localStorage.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

namespace engine {

class LocalStorageStore : public KeyValueStore {
public:
  enum class Access { Owner, ReadCopy };

  // What one frame changed: with `clearAll` every entry under the prefix goes first, then each
  // key takes its value, or is removed where it has none.
  struct FrameChanges {
    bool clearAll = false;
    std::map<std::string, std::optional<StoreValue>> values;

    bool IsEmpty() const { return !clearAll && values.empty(); }
    bool operator==(const FrameChanges&) const = default;
  };

private:
  std::string prefix;
  std::string journalKey;
  MemoryStore cache;
  FrameChanges pending;
  Access access;
  bool persistent = false;

public:
  static constexpr const char* kDefaultPrefix = "lasso-ranch/";

  explicit LocalStorageStore(std::string keyPrefix = kDefaultPrefix, Access access = Access::Owner);

  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  // Lands the frame's changes in localStorage, all of them or none.
  void EndFrame() override;
  std::vector<StoreEntry> Entries() const override;

  // True while every landed frame reaches localStorage: false for a read copy and once the store
  // has fallen back to memory.
  bool isPersistent() const { return persistent; }
  bool isReadCopy() const { return access == Access::ReadCopy; }
  const std::string& keyPrefix() const { return prefix; }
  // The localStorage item a landing frame's journal is written to: outside the prefix, so no
  // game key can take its place.
  static std::string JournalKeyFor(const std::string& keyPrefix) { return "#journal:" + keyPrefix; }

  // The text an entry is stored as, and back; false for text that is no entry.
  static std::string Encode(const StoreValue& value);
  static bool Decode(const std::string& text, StoreValue& out);
  // The journal's text for a frame's changes, and back; false for text that is no whole journal.
  static std::string EncodeJournal(const FrameChanges& changes);
  static bool DecodeJournal(const std::string& text, FrameChanges& out);

private:
  void Load();
  void ApplyToCache(const FrameChanges& changes);
  bool ApplyToStorage(const FrameChanges& changes);
  void Change(const std::string& key, std::optional<StoreValue> value);
  void FallBackToMemory(const char* why);
};

}  // namespace engine
