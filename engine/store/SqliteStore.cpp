#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

struct SqliteStore::Attempt {
  enum class Outcome { Ready, Corrupt, Unusable };
  Outcome outcome;
  std::string reason;
};

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

constexpr int kFramesBetweenRewrites = 600;  // about ten seconds at 60 frames per second
constexpr int kBusyTimeoutMs = 2000;
constexpr std::size_t kFloatBytes = 4;
constexpr const char* kSiblingSuffixes[] = {"-wal", "-journal", "-shm"};
constexpr const char* kWrongShape = "the kv table has the wrong shape";
constexpr const char* kUnsaved = "; progress will not be kept after the game closes";

Statement Prepare(sqlite3* db, const char* sql, int& result) {
  sqlite3_stmt* statement = nullptr;
  result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement, sqlite3_finalize);
}

// Error texts from SQLite and its integrity check may span lines; the report must stay on one.
std::string OneLine(std::string text) {
  constexpr std::size_t kLongest = 200;
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

bool SameBits(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* floatA = std::get_if<float>(&a)) {
    const float floatB = std::get<float>(b);
    return std::memcmp(floatA, &floatB, sizeof floatB) == 0;
  }
  return a == b;
}

// SQLite turns a bound NaN into NULL, so a NaN float is kept as its four bytes (little-endian).
void FloatToBytes(float value, unsigned char (&bytes)[kFloatBytes]) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (std::size_t i = 0; i < kFloatBytes; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

float FloatFromBytes(const unsigned char* bytes) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kFloatBytes; ++i) bits |= std::uint32_t{bytes[i]} << (8 * i);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The value in `column`, or nothing when it is of a type this store never writes.
std::optional<StoreValue> ReadValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, column);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return {};
      return StoreValue(static_cast<int>(value));
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(statement, column);
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return {};
      return StoreValue(static_cast<float>(value));
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      const int bytes = sqlite3_column_bytes(statement, column);
      return StoreValue(text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string());
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
      if (sqlite3_column_bytes(statement, column) != static_cast<int>(kFloatBytes)) return {};
      return StoreValue(FloatFromBytes(bytes));
    }
    default:
      return {};
  }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  return sqlite3_stricmp(a.c_str(), b) == 0;
}

// Anything at all at `path`, a dangling link or an entry we may not inspect included.
bool Exists(const std::string& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// A file of any size that lacks the database header is rejected before SQLite opens it: SQLite would
// delete or replay the journal files next to it, which belong with it when it is moved aside.
bool LacksDatabaseHeader(const std::string& path) {
  static const char kMagic[] = "SQLite format 3";  // with its terminating zero: the first 16 bytes
  constexpr std::streamsize kHeaderBytes = 100;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  char header[kHeaderBytes] = {};
  file.read(header, kHeaderBytes);
  const std::streamsize read = file.gcount();
  return read > 0 && (read < kHeaderBytes || std::memcmp(header, kMagic, sizeof kMagic) != 0);
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

}  // namespace

SqliteStore::Attempt SqliteStore::Failure(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const bool badContent = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  const Attempt::Outcome outcome = badContent ? Attempt::Outcome::Corrupt : Attempt::Outcome::Unusable;
  return {outcome, OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}

SqliteStore::SqliteStore(std::string path, std::ostream& errors) : path(std::move(path)), errors(&errors) {}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::ostream& errors) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, errors));
  const std::string problem = store->OpenFile();
  if (!problem.empty()) errors << "lasso: " << problem << std::endl;
  return store;
}

SqliteStore::~SqliteStore() {
  if (db && rewritePending) {
    RewriteAll();
  } else if (db && inFrameTransaction && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    WriteFailed();
  }
  Close();
}

// Returns the one line to report, or nothing when the save opened cleanly.
std::string SqliteStore::OpenFile() {
  using Outcome = Attempt::Outcome;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) return "save file " + path + " is a directory, not a file" + kUnsaved;
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return "save file " + path + " is not a regular file" + kUnsaved;  // a pipe or device could block
  }
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, error);
    if (error) {
      return "cannot create the folder of save file " + path + " (" + error.message() + ")" + kUnsaved;
    }
  }

  const Attempt first =
      LacksDatabaseHeader(path) ? Attempt{Outcome::Corrupt, "file is not a database"} : TryOpen();
  if (first.outcome == Outcome::Ready) return "";
  // Closing would otherwise checkpoint the -wal into the bad file and delete it.
  if (db && first.outcome == Outcome::Corrupt) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  Close();
  if (first.outcome == Outcome::Unusable) {
    return "cannot use save file " + path + " (" + first.reason + ")" + kUnsaved;
  }

  // Only content that is provably bad is moved aside; a file we merely cannot use stays untouched.
  const std::string unreadable = "save file " + path + " is unreadable (" + first.reason + ")";
  std::string failure;
  const std::string moved = MoveAside(failure);
  if (moved.empty()) return unreadable + " and could not be moved aside (" + failure + ")" + kUnsaved;
  const Attempt fresh = TryOpen();
  if (fresh.outcome != Outcome::Ready) {
    Close();
    return unreadable + "; moved it to " + moved + " but could not start a fresh save (" + fresh.reason + ")" +
           kUnsaved;
  }
  return unreadable + "; moved it to " + moved + " and started a fresh save";
}

SqliteStore::Attempt SqliteStore::TryOpen() {
  using Outcome = Attempt::Outcome;
  int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) return Failure(db, result);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Nothing before the setup below writes (SQLite may replay a valid hot journal), so a file found bad
  // is moved aside byte for byte.
  {
    Statement check = Prepare(db, "PRAGMA quick_check", result);
    if (result != SQLITE_OK) return Failure(db, result);
    result = sqlite3_step(check.get());
    if (result != SQLITE_ROW) return Failure(db, result);
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") return {Outcome::Corrupt, OneLine(verdict)};
  }

  bool hasTable = false;
  {
    Statement kind = Prepare(db, "SELECT type FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE", result);
    if (result != SQLITE_OK) return Failure(db, result);
    result = sqlite3_step(kind.get());
    if (result == SQLITE_ROW) {
      if (ColumnText(kind.get(), 0) != "table") return {Outcome::Corrupt, kWrongShape};
      hasTable = true;
    } else if (result != SQLITE_DONE) {
      return Failure(db, result);
    }
  }

  if (hasTable) {
    // Exactly the columns this store creates: key TEXT PRIMARY KEY NOT NULL, value without a type.
    const char* const sql = "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv')";
    Statement columns = Prepare(db, sql, result);
    if (result != SQLITE_OK) return Failure(db, result);
    int count = 0;
    bool shapeOk = true;
    while ((result = sqlite3_step(columns.get())) == SQLITE_ROW) {
      const std::string name = ColumnText(columns.get(), 0);
      const std::string type = ColumnText(columns.get(), 1);
      const int notNull = sqlite3_column_int(columns.get(), 2);
      const int primaryKey = sqlite3_column_int(columns.get(), 3);
      if (count == 0) {
        shapeOk = name == "key" && EqualsIgnoringCase(type, "TEXT") && notNull == 1 && primaryKey == 1;
      } else if (count == 1) {
        shapeOk = shapeOk && name == "value" && type.empty() && primaryKey == 0;
      }
      ++count;
    }
    if (result != SQLITE_DONE) return Failure(db, result);
    if (!shapeOk || count != 2) return {Outcome::Corrupt, kWrongShape};
  }

  MemoryStore loaded;
  if (hasTable) {
    Statement rows = Prepare(db, "SELECT key, value FROM kv", result);
    if (result != SQLITE_OK) return Failure(db, result);
    while ((result = sqlite3_step(rows.get())) == SQLITE_ROW) {
      std::optional<StoreValue> value = ReadValue(rows.get(), 1);
      if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT || !value) {
        return {Outcome::Corrupt, "the kv table holds a value of an impossible type"};
      }
      loaded.Set(ColumnText(rows.get(), 0), std::move(*value));
    }
    if (result != SQLITE_DONE) return Failure(db, result);
  }

  if (sqlite3_db_readonly(db, "main") == 1) {
    cache = std::move(loaded);
    return {Outcome::Unusable, "the file is read-only; its progress was loaded"};
  }

  // WAL with FULL sync: one sync per committed frame, and a killed process loses only the open frame.
  const char* const setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                               "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value)"};
  for (const char* sql : setup) {
    Statement statement = Prepare(db, sql, result);
    if (result != SQLITE_OK) return Failure(db, result);
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (result != SQLITE_DONE) return Failure(db, result);
  }

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&putStatement, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
      {&deleteStatement, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAllStatement, "DELETE FROM kv"},
  };
  for (const auto& [statement, sql] : statements) {
    result = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (result != SQLITE_OK) return Failure(db, result);
  }

  cache = std::move(loaded);
  return {Outcome::Ready, ""};
}

void SqliteStore::Close() {
  for (sqlite3_stmt** statement : {&putStatement, &deleteStatement, &deleteAllStatement}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db);  // rolls back a frame still open
  db = nullptr;
  inFrameTransaction = false;
}

// Renames the save and its journal files to a name nothing uses yet; returns that name, or nothing.
std::string SqliteStore::MoveAside(std::string& failure) const {
  constexpr int kMostAttempts = 10000;
  const std::string stem = path + ".corrupt-" + UtcStamp();
  for (int counter = 0; counter < kMostAttempts; ++counter) {
    const std::string target = counter == 0 ? stem : stem + "-" + std::to_string(counter);
    bool taken = Exists(target);
    for (const char* suffix : kSiblingSuffixes) taken = taken || Exists(target + suffix);
    if (taken) continue;

    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
      failure = error.message();
      return "";
    }
    // A journal left behind would be replayed into the fresh save.
    for (const char* suffix : kSiblingSuffixes) {
      if (!Exists(path + suffix)) continue;
      fs::rename(path + suffix, target + suffix, error);
      if (error) {
        failure = "moved the file to " + target + " but not its " + suffix + " file: " + error.message();
        return "";
      }
    }
    return target;
  }
  failure = "no free name next to it";
  return "";
}

int SqliteStore::GetInt(const std::string& key, int defaultValue) const {
  return cache.GetInt(key, defaultValue);
}

float SqliteStore::GetFloat(const std::string& key, float defaultValue) const {
  return cache.GetFloat(key, defaultValue);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return cache.GetString(key, defaultValue);
}

void SqliteStore::SetInt(const std::string& key, int value) { Put(key, value); }

void SqliteStore::SetFloat(const std::string& key, float value) { Put(key, value); }

void SqliteStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool SqliteStore::HasKey(const std::string& key) const { return cache.HasKey(key); }

std::vector<StoreEntry> SqliteStore::Entries() const { return cache.Entries(); }

bool SqliteStore::IsPersistent() const { return db != nullptr; }

// Rewriting an unchanged value costs a sync at the frame's end, so it is skipped.
void SqliteStore::Put(const std::string& key, StoreValue value) {
  const StoreValue* old = cache.Find(key);
  if (old && SameBits(*old, value)) return;
  const StoreValue& stored = cache.Set(key, std::move(value));
  if (!db || rewritePending || !BeginFrameTransaction()) return;
  if (!PutRow(key, stored)) WriteFailed();
}

void SqliteStore::DeleteKey(const std::string& key) {
  if (!cache.HasKey(key)) return;
  cache.DeleteKey(key);
  if (!db || rewritePending || !BeginFrameTransaction()) return;
  sqlite3_bind_text64(deleteStatement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (!Run(deleteStatement)) WriteFailed();
}

void SqliteStore::DeleteAll() {
  if (cache.IsEmpty()) return;
  cache.DeleteAll();
  if (!db || rewritePending || !BeginFrameTransaction()) return;
  if (!Run(deleteAllStatement)) WriteFailed();
}

void SqliteStore::EndFrame() {
  if (!db) return;
  if (rewritePending) {
    if (--framesUntilRewrite <= 0) RewriteAll();
    return;
  }
  if (!inFrameTransaction) return;
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    WriteFailed();
    return;
  }
  inFrameTransaction = false;
}

bool SqliteStore::BeginFrameTransaction() {
  if (inFrameTransaction) return true;
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    WriteFailed();
    return false;
  }
  inFrameTransaction = true;
  return true;
}

bool SqliteStore::Run(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return result == SQLITE_DONE;
}

bool SqliteStore::PutRow(const std::string& key, const StoreValue& value) {
  // The bound texts are only read during Run(), which clears the bindings again.
  int result = sqlite3_bind_text64(putStatement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const int* number = std::get_if<int>(&value)) {
    if (result == SQLITE_OK) result = sqlite3_bind_int(putStatement, 2, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    unsigned char bytes[kFloatBytes];
    FloatToBytes(*real, bytes);
    if (result == SQLITE_OK) {
      result = std::isnan(*real) ? sqlite3_bind_blob(putStatement, 2, bytes, kFloatBytes, SQLITE_TRANSIENT)
                                 : sqlite3_bind_double(putStatement, 2, *real);
    }
  } else {
    const std::string& text = std::get<std::string>(value);
    if (result == SQLITE_OK) {
      result = sqlite3_bind_text64(putStatement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  if (result != SQLITE_OK) {
    sqlite3_clear_bindings(putStatement);
    return false;
  }
  return Run(putStatement);
}

// After a failed write the file is brought level with the cache in one transaction.
void SqliteStore::RewriteAll() {
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    WriteFailed();
    return;
  }
  inFrameTransaction = true;
  bool written = Run(deleteAllStatement);
  for (const StoreEntry& entry : cache.Entries()) written = written && PutRow(entry.key, entry.value);
  if (!written || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    WriteFailed();
    return;
  }
  inFrameTransaction = false;
  rewritePending = false;
}

void SqliteStore::WriteFailed() {
  const std::string reason = OneLine(sqlite3_errmsg(db));
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  inFrameTransaction = false;
  rewritePending = true;
  framesUntilRewrite = kFramesBetweenRewrites;
  if (writeFailureReported) return;
  writeFailureReported = true;
  *errors << "lasso: could not write save file " << path << " (" << reason
          << "); keeping progress in memory and retrying" << std::endl;
}

}  // namespace engine
