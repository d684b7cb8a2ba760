#pragma once

#include <sys/types.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteStoreOptions {
  bool copyIfInUse = false;  // another process holds the save: run from an in-memory copy of it
};

enum class SaveOpenOutcome {
  Persistent,  // the file is ours and writable
  MemoryOnly,  // progress loaded (or fresh) but cannot be written now; kept in memory, retried, said so
  Copy,        // another process holds the save; running on a read copy (copyIfInUse), never writes
  Refused,     // not a save (no SQLite header, another program's database) or an empty file: untouched
  InUse,       // another process holds the save (and copyIfInUse was false)
};

class SqliteStore;

struct SqliteStoreOpen {
  std::unique_ptr<SqliteStore> store;  // null for Refused and InUse
  SaveOpenOutcome outcome;
  std::string message;  // the one line printed on `errors` ("" when Persistent and clean)
};

// The save file on native platforms: a SQLite database with one table kv(key, value, sum), marked as ours
// by its application id. Reads come from a cache loaded at open; each frame's changed keys are written in
// one transaction by EndFrame() (or on destruction), so a crash loses at most the unfinished frame. Only
// changed keys are ever written, so rows the game never touched stay as they are. The store holds an
// exclusive lock on the file for its whole life: one game per save. A damaged save is moved aside as it is,
// and every value of it that can still be read and passes its checks starts the fresh save.
class SqliteStore final : public KeyValueStore {
  MemoryStore cache;
  std::string path;
  std::ostream* errors;  // must outlive the store
  int lockFd = -1;       // the open file whose lock makes us the save's only owner
  dev_t lockedDevice = 0;
  ino_t lockedInode = 0;
  sqlite3* db = nullptr;  // null while progress is kept in memory only
  sqlite3_stmt* putStatement = nullptr;
  sqlite3_stmt* deleteStatement = nullptr;
  sqlite3_stmt* deleteAllStatement = nullptr;
  bool writesReady = false;  // the table has its current shape and the statements are prepared
  bool copyOnly = false;     // running on a copy of a save another process holds: never writes
  bool reopenAllowed = false;  // without a file: opening it for writing is tried again later
  std::set<std::string> unsaved;  // keys set or deleted since the last good commit
  std::set<std::string> damaged;  // keys whose rows were skipped at load and are still in the file
  bool deleteAllPending = false;
  bool retrying = false;  // the file lags behind the cache: a write failed or the file could not be opened
  bool failureReported = false;
  int framesUntilRetry = 0;

public:
  // Opens the save at `path`, creating a fresh one when nothing is there. Prints at most one line per
  // thing the player should know on `errors` (the outcome, and damaged values that were skipped).
  static SqliteStoreOpen OpenSave(const std::string& path, std::ostream& errors = std::cerr,
                                  SqliteStoreOptions options = {});
  // OpenSave's store: null when the file is refused or in use.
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

  // True when the file takes writes and no failed write is waiting for a retry: every value of an
  // ended frame is on file. False on a copy and while progress is kept in memory only.
  bool IsPersistent() const;

public:
  struct Inspection;  // what reading the file found

private:
  enum class Hold { Locked, Busy, Missing, Unreadable };
  enum class Creation { Created, Exists, Failed };
  enum class Access { ReadWrite, ReadOnly, Immutable };

  SqliteStore(std::string path, std::ostream& errors);
  SqliteStoreOpen OpenFile(SqliteStoreOptions options);
  SqliteStoreOpen Refuse(const std::string& why);
  SqliteStoreOpen KeepInMemory(const std::string& line, bool retry);
  Hold Lock(std::string& reason);
  void Unlock();
  // With `rows`, the fresh save holds them from the start.
  Creation CreateFresh(std::string& reason, const MemoryStore* rows = nullptr) const;
  Inspection InspectFile(Access access, bool knownOurs);
  Inspection InspectConnection(bool knownOurs);
  bool SetUpForWriting(std::string& reason);
  bool LoadCopy();
  bool ReopenForWriting();
  void Close();
  std::string MoveAside(std::string& failure) const;
  void Put(const std::string& key, StoreValue value);
  bool PrepareForWrites();
  bool Run(sqlite3_stmt* statement);
  bool PutRow(const std::string& key, const StoreValue& value);
  bool WriteChanges();
  void Retry();
  void WriteFailed();
  void ReportWritingAgain();
};

}  // namespace engine
