#pragma once

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The save file on native platforms: a SQLite database with one table kv(key, value). Reads come from a
// cache loaded at open; writes go through to the file inside one transaction per frame, committed by
// EndFrame() (or on destruction), so a crash loses at most the unfinished frame.
class SqliteStore final : public KeyValueStore {
  MemoryStore cache;
  std::string path;
  std::ostream* errors;            // must outlive the store
  sqlite3* db = nullptr;           // null while progress is kept in memory only
  sqlite3_stmt* putStatement = nullptr;
  sqlite3_stmt* deleteStatement = nullptr;
  sqlite3_stmt* deleteAllStatement = nullptr;
  bool inFrameTransaction = false;
  bool rewritePending = false;     // a write failed: the file lags behind the cache until rewritten whole
  bool writeFailureReported = false;
  int framesUntilRewrite = 0;

public:
  // Never fails: a corrupt file is moved aside and replaced by a fresh save; a place that cannot hold a
  // save yields a store that keeps progress in memory only. Either case prints one line on `errors`.
  static std::unique_ptr<SqliteStore> Open(const std::string& path, std::ostream& errors = std::cerr);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void EndFrame() override;
  std::vector<StoreEntry> Entries() const override;

  // False when the store could not open its file for writing and keeps progress in memory only.
  bool IsPersistent() const;

private:
  struct Attempt;

  SqliteStore(std::string path, std::ostream& errors);
  std::string OpenFile();
  Attempt TryOpen();
  static Attempt Failure(sqlite3* db, int code);
  void Close();
  std::string MoveAside(std::string& failure) const;
  void Put(const std::string& key, StoreValue value);
  bool BeginFrameTransaction();
  bool Run(sqlite3_stmt* statement);
  bool PutRow(const std::string& key, const StoreValue& value);
  void RewriteAll();
  void WriteFailed();
};

}  // namespace engine
