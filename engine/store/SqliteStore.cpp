#include "engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

struct SqliteStore::Inspection {
  enum class Verdict { Ready, Damaged, Foreign, Unusable };
  Verdict verdict = Verdict::Ready;
  std::string reason;
  MemoryStore loaded;
  std::vector<std::string> skipped;  // keys of rows that failed their checks, in file order
  std::size_t rowsRead = 0;  // rows of the kv table met, readable or not
  bool readToEnd = false;    // every row of the kv table was read
  bool scanned = false;      // reading the kv table's rows began
  bool readOnly = false;
};

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
using Verdict = SqliteStore::Inspection::Verdict;

constexpr int kFramesBetweenRetries = 600;  // about ten seconds at 60 frames per second
constexpr int kBusyTimeoutMs = 2000;
constexpr std::size_t kFloatBytes = 4;
constexpr std::int32_t kApplicationId = 0x4C52616E;  // "LRan" in the database header marks our saves
constexpr const char* kSiblingSuffixes[] = {"-wal", "-journal", "-shm"};
constexpr const char* kWrongShape = "the kv table has the wrong shape";
constexpr const char* kUnsaved = "; progress will not be kept after the game closes";
constexpr const char* kRetrying = "; keeping progress in memory and retrying";
constexpr std::size_t kMostNamedKeys = 8;
// A damaged save is read for what is intact up to this many rows, so a huge damaged file cannot hang the start.
constexpr std::size_t kMostSalvagedRows = 100000;
// Unreadable rows stepped over in one reading, each with one look-up by rowid.
constexpr int kMostResumes = 1000;
// A fresh save is made under the save's name and this suffix plus mkstemp's six letters, then renamed.
constexpr const char* kFreshSuffix = ".new-";
constexpr std::size_t kFreshLetters = 6;
// A leftover of a fresh save is removed only when it is at least this old: no start takes that long to make one.
constexpr std::time_t kLeftoverAgeSeconds = 60;

Statement Prepare(sqlite3* db, const char* sql, int& result) {
  sqlite3_stmt* statement = nullptr;
  result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement, sqlite3_finalize);
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Error texts from SQLite and its integrity check may span lines; the report must stay on one.
std::string OneLine(std::string text, std::size_t longest = 200) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > longest) text = text.substr(0, longest) + "...";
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

std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// SQLite turns a bound NaN into NULL, so a NaN float is kept as its four bytes (little-endian).
void FloatToBytes(float value, unsigned char (&bytes)[kFloatBytes]) {
  const std::uint32_t bits = FloatBits(value);
  for (std::size_t i = 0; i < kFloatBytes; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

float FloatFromBytes(const unsigned char* bytes) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kFloatBytes; ++i) bits |= std::uint32_t{bytes[i]} << (8 * i);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Each row carries a 64-bit FNV-1a sum of its key, its value's type and the value's bytes, so damage
// inside a value (which SQLite does not check) is found when the save is read.
class RowSum {
  std::uint64_t hash = 14695981039346656037ull;

  void Byte(unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  void Word(std::uint64_t word, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(static_cast<unsigned char>(word >> (8 * i)));
  }
  void Text(const std::string& text) {
    Word(text.size(), 8);
    for (const char c : text) Byte(static_cast<unsigned char>(c));
  }

public:
  RowSum(const std::string& key, const StoreValue& value) {
    Text(key);
    Byte(static_cast<unsigned char>(value.index()));
    if (const int* number = std::get_if<int>(&value)) {
      Word(static_cast<std::uint32_t>(*number), 4);
    } else if (const float* real = std::get_if<float>(&value)) {
      Word(FloatBits(*real), 4);
    } else {
      Text(std::get<std::string>(value));
    }
  }
  // As SQLite keeps it: a 64-bit signed integer.
  sqlite3_int64 Stored() const { return static_cast<sqlite3_int64>(hash); }
};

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

// The row's value when it passes its checks: a text key, a value of a type this store writes, and a sum
// that matches it (rows without a sum come from old saves or outside tools). `key` is set either way.
std::optional<StoreValue> CheckedRow(sqlite3_stmt* rows, std::string& key) {
  // Types first: reading a column as text converts it.
  const bool textKey = sqlite3_column_type(rows, 0) == SQLITE_TEXT;
  const int sumType = sqlite3_column_type(rows, 2);
  std::optional<StoreValue> value = ReadValue(rows, 1);
  key = ColumnText(rows, 0);
  if (!textKey || !value) return {};
  if (sumType != SQLITE_NULL &&
      (sumType != SQLITE_INTEGER || sqlite3_column_int64(rows, 2) != RowSum(key, *value).Stored())) {
    return {};
  }
  return value;
}

// Binds a row to `put` (INSERT ... VALUES(key, value, sum)). The texts are bound without a copy: the
// statement must be run before they change.
int BindRow(sqlite3_stmt* put, const std::string& key, const StoreValue& value) {
  int result = sqlite3_bind_text64(put, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const int* number = std::get_if<int>(&value)) {
    if (result == SQLITE_OK) result = sqlite3_bind_int(put, 2, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    unsigned char bytes[kFloatBytes];
    FloatToBytes(*real, bytes);
    if (result == SQLITE_OK) {
      result = std::isnan(*real) ? sqlite3_bind_blob(put, 2, bytes, kFloatBytes, SQLITE_TRANSIENT)
                                 : sqlite3_bind_double(put, 2, *real);
    }
  } else {
    const std::string& text = std::get<std::string>(value);
    if (result == SQLITE_OK) result = sqlite3_bind_text64(put, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  if (result == SQLITE_OK) result = sqlite3_bind_int64(put, 3, RowSum(key, value).Stored());
  return result;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  return sqlite3_stricmp(a.c_str(), b) == 0;
}

// Whether kv has exactly the columns this store creates: key TEXT PRIMARY KEY NOT NULL, value without a
// type, and the row's sum (saves from before sums have only the first two). Returns SQLITE_DONE once read.
int ReadKvColumns(sqlite3* db, bool& shapeOk, bool& hasSum) {
  int result = SQLITE_OK;
  Statement columns = Prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv')", result);
  if (result != SQLITE_OK) return result;
  int count = 0;
  shapeOk = true;
  hasSum = false;
  while ((result = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const std::string name = ColumnText(columns.get(), 0);
    const std::string type = ColumnText(columns.get(), 1);
    const int notNull = sqlite3_column_int(columns.get(), 2);
    const int primaryKey = sqlite3_column_int(columns.get(), 3);
    if (count == 0) {
      shapeOk = name == "key" && EqualsIgnoringCase(type, "TEXT") && notNull == 1 && primaryKey == 1;
    } else if (count == 1) {
      shapeOk = shapeOk && name == "value" && type.empty() && primaryKey == 0;
    } else if (count == 2) {
      hasSum = name == "sum" && EqualsIgnoringCase(type, "INTEGER") && primaryKey == 0;
      shapeOk = shapeOk && hasSum;
    }
    ++count;
  }
  shapeOk = shapeOk && count >= 2 && count <= 3;
  return result;
}

// Reads the kv table's rows into `found`: a row that fails its checks is skipped (and named), the rest is
// loaded. The table itself is read, past its key index, in the order its rows were made, so of two rows
// with one key (an index that no longer found the old one) the later, newer one wins. A row SQLite cannot
// read is stepped over: the next one is found by its rowid alone, which reads nothing of the damaged row.
// Of a damaged save (`bounded`) at most kMostSalvagedRows are read. Returns SQLite's result of the first
// step that failed, or of the last one.
int ReadRows(sqlite3* db, bool hasSum, bool bounded, SqliteStore::Inspection& found) {
  const std::string columns = hasSum ? "key, value, sum" : "key, value, NULL";
  int result = SQLITE_OK;
  Statement rows = Prepare(db, ("SELECT " + columns + ", rowid FROM kv NOT INDEXED WHERE rowid > ?1").c_str(), result);
  const bool resumable = result == SQLITE_OK;  // not for a table without rowids
  if (!resumable) rows = Prepare(db, ("SELECT " + columns + " FROM kv NOT INDEXED").c_str(), result);
  if (result != SQLITE_OK) return result;
  found.scanned = true;
  sqlite3_int64 after = std::numeric_limits<sqlite3_int64>::min();
  int firstFailure = SQLITE_OK;
  for (int resumes = 0;; ++resumes) {
    if (resumable) sqlite3_bind_int64(rows.get(), 1, after);
    while (!(bounded && found.rowsRead == kMostSalvagedRows) && (result = sqlite3_step(rows.get())) == SQLITE_ROW) {
      ++found.rowsRead;
      if (resumable) after = std::max(after, sqlite3_column_int64(rows.get(), 3));
      std::string key;
      std::optional<StoreValue> value = CheckedRow(rows.get(), key);
      if (value) {
        found.loaded.Set(key, std::move(*value));
      } else {
        found.skipped.push_back(std::move(key));
      }
    }
    if (result == SQLITE_ROW || result == SQLITE_DONE) break;
    if (firstFailure == SQLITE_OK) firstFailure = result;
    if (!resumable || (result & 0xff) != SQLITE_CORRUPT || resumes == kMostResumes) break;
    Statement next = Prepare(db, "SELECT rowid FROM kv NOT INDEXED WHERE rowid > ?1 ORDER BY rowid LIMIT 1", result);
    if (result != SQLITE_OK) break;
    sqlite3_bind_int64(next.get(), 1, after);
    if ((result = sqlite3_step(next.get())) != SQLITE_ROW) break;
    after = sqlite3_column_int64(next.get(), 0);
    ++found.rowsRead;
    found.skipped.emplace_back();  // the row stepped over: nothing of it, its key included, could be read
    sqlite3_reset(rows.get());
  }
  found.readToEnd = result == SQLITE_DONE;
  return firstFailure != SQLITE_OK ? firstFailure : result;
}

// A damaged save of ours whose check stopped before its rows were read (a file cut short fails every read
// of it): the rows are read with the schema checks relaxed, which lets SQLite read the pages still there.
// Nothing is written; every row still has to pass its own checks.
void ReadPastDamage(sqlite3* db, SqliteStore::Inspection& found) {
  if (sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  int result = SQLITE_OK;
  {
    Statement kind = Prepare(db, "SELECT type FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE", result);
    if (result != SQLITE_OK || sqlite3_step(kind.get()) != SQLITE_ROW || ColumnText(kind.get(), 0) != "table") return;
  }
  bool shapeOk = false;
  bool hasSum = false;
  if (ReadKvColumns(db, shapeOk, hasSum) != SQLITE_DONE || !shapeOk) return;
  ReadRows(db, hasSum, true, found);
}

// Anything at all at `path`, a dangling link or an entry we may not inspect included.
bool Exists(const std::string& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

bool Writable(const std::string& path) { return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

bool HasWalFrames(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path + "-wal", error);
  return !error && size > 0;
}

void RemoveWithSiblings(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  for (const char* suffix : kSiblingSuffixes) fs::remove(path + suffix, ignored);
}

void SyncPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A read-only open that trusts the file not to change: for a save in a folder where SQLite cannot make
// the files it reads a write-ahead-logged database with.
std::string ImmutableUri(const std::string& path) {
  std::error_code error;
  const std::string absolute = fs::absolute(path, error).string();
  std::string uri = "file://";
  for (const char c : error ? path : absolute) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += c;
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri + "?immutable=1";
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// The files this process holds locked. A second lock attempt from this process must not even open the
// file: closing any descriptor of it would drop the record locks SQLite holds on it for the first store.
std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<std::pair<dev_t, ino_t>>& HeldFiles() {
  static std::set<std::pair<dev_t, ino_t>> files;
  return files;
}

bool HeldHere(const struct stat& info) {
  const std::lock_guard<std::mutex> guard(HeldMutex());
  return HeldFiles().count({info.st_dev, info.st_ino}) > 0;
}

// At most a few keys, each kept short, for a line of the report.
template <typename Keys>
std::string KeyList(const Keys& keys) {
  std::string list;
  std::size_t named = 0;
  for (const std::string& key : keys) {
    if (named == kMostNamedKeys) return list + ", ...";
    list += (named++ == 0 ? "" : ", ") + OneLine(key, 40);
  }
  return list;
}

std::string DamagedLine(const std::string& path, const std::set<std::string>& keys) {
  return "lasso: save file " + path + ": " + std::to_string(keys.size()) + " damaged value" +
         (keys.size() == 1 ? "" : "s") + " skipped (" + KeyList(keys) + ")";
}

// What reading a damaged save kept ("kept 5 of 7 values (skipped: A, B)"), or "" when no row could be read.
std::string KeptLine(const SqliteStore::Inspection& found) {
  if (found.rowsRead == 0) return "";
  std::string line = "kept " + std::to_string(found.loaded.Entries().size()) + " of " +
                     (found.readToEnd ? "" : "the ") + std::to_string(found.rowsRead) +
                     (found.rowsRead == 1 ? " value" : " values") + (found.readToEnd ? "" : " that could still be read");
  // Rows read from a page cut short, or stepped over, have no key to name.
  std::vector<std::string> named;
  std::set<std::string> seen;
  std::size_t unnamed = 0;
  for (const std::string& key : found.skipped) {
    if (key.empty()) {
      ++unnamed;
    } else if (seen.insert(key).second) {
      named.push_back(key);
    }
  }
  if (named.empty() && unnamed == 0) return line;
  std::string list = KeyList(named);
  if (unnamed > 0) list += (list.empty() ? "" : ", ") + std::to_string(unnamed) + (unnamed == 1 ? " unreadable row" : " unreadable rows");
  return line + " (skipped: " + list + ")";
}

// Removes what a game killed while making a fresh save left next to it: exactly "<save>.new-" and six
// letters, or one of SQLite's files of such a name. Only the owner of the save calls this.
void RemoveFreshLeftovers(const std::string& path) {
  const fs::path save(path);
  const std::string prefix = save.filename().string() + kFreshSuffix;
  const fs::path folder = save.parent_path().empty() ? fs::path(".") : save.parent_path();
  const std::time_t oldest = std::time(nullptr) - kLeftoverAgeSeconds;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() < prefix.size() + kFreshLetters || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size() + kFreshLetters);
    bool letters = true;
    for (std::size_t i = prefix.size(); i < prefix.size() + kFreshLetters; ++i) {
      letters = letters && std::isalnum(static_cast<unsigned char>(name[i]));
    }
    bool sibling = rest.empty();
    for (const char* suffix : kSiblingSuffixes) sibling = sibling || rest == suffix;
    struct stat info {};
    if (!letters || !sibling || lstat(entry->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_mtime > oldest) {
      continue;
    }
    std::error_code ignored;
    fs::remove(entry->path(), ignored);
  }
}

// Writes every row of `rows` into `db` in one transaction.
int PutRows(sqlite3* db, const MemoryStore& rows) {
  int result = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) return result;
  {
    Statement put = Prepare(db, "INSERT OR REPLACE INTO kv(key, value, sum) VALUES(?1, ?2, ?3)", result);
    for (const StoreEntry& entry : rows.Entries()) {
      if (result != SQLITE_OK) break;
      result = BindRow(put.get(), entry.key, entry.value);
      if (result == SQLITE_OK) result = sqlite3_step(put.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
      sqlite3_reset(put.get());
      sqlite3_clear_bindings(put.get());
    }
  }
  if (result == SQLITE_OK) return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return result;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, std::ostream& errors) : path(std::move(path)), errors(&errors) {}

SqliteStoreOpen SqliteStore::OpenSave(const std::string& path, std::ostream& errors, SqliteStoreOptions options) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, errors));
  SqliteStoreOpen opened = store->OpenFile(options);
  const bool kept = opened.outcome != SaveOpenOutcome::Refused && opened.outcome != SaveOpenOutcome::InUse;
  if (kept && !store->damaged.empty()) {
    const std::string line = DamagedLine(path, store->damaged);
    errors << line << std::endl;
    if (opened.message.empty()) opened.message = line;
  }
  if (!opened.message.empty() && opened.message.rfind("lasso: ", 0) != 0) {
    opened.message = "lasso: " + opened.message;
    errors << opened.message << std::endl;
  }
  if (kept) opened.store = std::move(store);
  return opened;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::ostream& errors) {
  return OpenSave(path, errors).store;
}

SqliteStore::~SqliteStore() {
  if (!copyOnly && (db || (reopenAllowed && ReopenForWriting())) && WriteChanges()) ReportWritingAgain();
  Close();
  Unlock();
}

SqliteStoreOpen SqliteStore::Refuse(const std::string& why) {
  Close();
  Unlock();
  return {nullptr, SaveOpenOutcome::Refused, "save file " + path + " " + why + "; left it untouched"};
}

SqliteStoreOpen SqliteStore::KeepInMemory(const std::string& line, bool retry) {
  Close();
  if (!retry) Unlock();
  reopenAllowed = retry;
  retrying = retry;
  failureReported = retry;  // the line says so; writing again later is said too
  framesUntilRetry = kFramesBetweenRetries;
  return {nullptr, SaveOpenOutcome::MemoryOnly, line};
}

// The outcome and its line (without the store, which the caller attaches).
SqliteStoreOpen SqliteStore::OpenFile(SqliteStoreOptions options) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) return KeepInMemory("save file " + path + " is a directory, not a file" + kUnsaved, false);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A pipe or device could block.
    return KeepInMemory("save file " + path + " is not a regular file" + kUnsaved, false);
  }
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, error);
    if (error) {
      return KeepInMemory(
          "cannot create the folder of save file " + path + " (" + error.message() + ")" + kUnsaved, false);
    }
  }

  std::string reason;
  Hold hold = Lock(reason);
  for (int attempt = 0; hold == Hold::Missing && attempt < 2; ++attempt) {
    if (CreateFresh(reason) == Creation::Failed) {
      return KeepInMemory("cannot create save file " + path + " (" + reason + ")" + kRetrying, true);
    }
    hold = Lock(reason);  // ours, or one another process made at the same moment
  }
  switch (hold) {
    case Hold::Locked:
      RemoveFreshLeftovers(path);
      break;
    case Hold::Busy:
      if (options.copyIfInUse && LoadCopy()) {
        return {nullptr, SaveOpenOutcome::Copy,
                "save file " + path + " is in use by another running game; playing on a copy of its progress " +
                    "that will not be saved"};
      }
      return {nullptr, SaveOpenOutcome::InUse, "save file " + path + " is in use by another running game"};
    case Hold::Missing:
      return KeepInMemory("cannot create save file " + path + " (it keeps vanishing)" + kRetrying, true);
    case Hold::Unreadable:
      return KeepInMemory("cannot use save file " + path + " (" + reason + ")" + kUnsaved, false);
  }

  // What is at the path is looked at before SQLite opens it: SQLite could replay or delete journal files
  // next to a file that is not ours.
  struct stat info {};
  if (fstat(lockFd, &info) != 0) return KeepInMemory("cannot use save file " + path + " (" + std::strerror(errno) + ")" + kUnsaved, false);
  if (info.st_size == 0) return Refuse("is empty, not a save");
  static const char kMagic[] = "SQLite format 3";  // with its terminating zero: the first 16 bytes
  unsigned char header[100] = {};
  const ssize_t read = pread(lockFd, header, sizeof header, 0);
  if (read < static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    return Refuse("is not a save of this game (not a SQLite database)");
  }
  const std::int32_t headerId = static_cast<std::int32_t>(std::uint32_t{header[68]} << 24 | std::uint32_t{header[69]} << 16 |
                                                          std::uint32_t{header[70]} << 8 | std::uint32_t{header[71]});
  if (headerId != 0 && headerId != kApplicationId) {
    return Refuse("is another program's database (application id " + std::to_string(headerId) + ")");
  }
  const bool ours = headerId == kApplicationId;

  // A save we may not write is read without making files next to it: SQLite would give a -shm it made
  // the save's read-only mode, and that would keep the save read-only once it is writable again. Without
  // frames in a -wal the file alone holds everything, so it is read as unchanging.
  Inspection found;
  found.verdict = Verdict::Unusable;
  found.reason = "the file is read-only";
  if (Writable(path)) found = InspectFile(Access::ReadWrite, ours);
  if (found.verdict == Verdict::Unusable || found.readOnly) {
    Close();
    Inspection readOnly = InspectFile(HasWalFrames(path) ? Access::ReadOnly : Access::Immutable, ours);
    if (readOnly.verdict == Verdict::Unusable && HasWalFrames(path)) readOnly = InspectFile(Access::Immutable, ours);
    if (readOnly.verdict != Verdict::Unusable) {
      found = std::move(readOnly);
      found.readOnly = true;
    }
  }

  switch (found.verdict) {
    case Verdict::Foreign:
      return Refuse(found.reason);
    case Verdict::Unusable:
      return KeepInMemory("cannot use save file " + path + " (" + found.reason + ")" + kUnsaved, false);
    case Verdict::Ready:
      cache = std::move(found.loaded);
      damaged.insert(found.skipped.begin(), found.skipped.end());
      if (found.readOnly) {
        return KeepInMemory("save file " + path + " is read-only; its progress was loaded" + kRetrying, true);
      }
      if (!SetUpForWriting(reason)) {
        return KeepInMemory("cannot write save file " + path + " (" + reason + "); its progress was loaded" + kRetrying,
                            true);
      }
      return {nullptr, SaveOpenOutcome::Persistent, ""};
    case Verdict::Damaged:
      break;
  }

  // Only a save of ours that is provably damaged is moved aside, byte for byte as it was; anything else
  // stays untouched. What could still be read and passed its checks carries over into the fresh save.
  Close();
  const std::string damagedSave = "save file " + path + " is damaged (" + found.reason + ")";
  const std::string kept = KeptLine(found);
  MemoryStore salvaged = std::move(found.loaded);
  std::string failure;
  const std::string moved = MoveAside(failure);
  Unlock();
  const auto keepSalvaged = [&] {
    cache = salvaged;
    for (const StoreEntry& entry : cache.Entries()) unsaved.insert(entry.key);
  };
  if (moved.empty()) {
    keepSalvaged();
    return KeepInMemory(damagedSave + " and could not be moved aside (" + failure + ")" + (kept.empty() ? "" : "; " + kept) +
                            kUnsaved,
                        false);
  }
  const std::string movedLine = damagedSave + "; moved it to " + moved + (kept.empty() ? "" : " and " + kept);
  const Creation created = CreateFresh(reason, &salvaged);
  if (created == Creation::Failed || Lock(reason) != Hold::Locked) {
    keepSalvaged();
    return KeepInMemory(movedLine + " but could not start a fresh save (" + reason + ")" + kRetrying, true);
  }
  Inspection fresh = InspectFile(Access::ReadWrite, true);
  if (fresh.verdict != Verdict::Ready || fresh.readOnly || !SetUpForWriting(reason)) {
    if (reason.empty()) reason = fresh.reason;
    keepSalvaged();
    return KeepInMemory(movedLine + " but could not start a fresh save (" + reason + ")" + kRetrying, true);
  }
  cache = std::move(fresh.loaded);
  damaged.insert(fresh.skipped.begin(), fresh.skipped.end());
  // Another game made the save at the same moment: the salvaged values are written into it.
  if (created != Creation::Created) {
    for (StoreEntry& entry : salvaged.Entries()) Put(entry.key, std::move(entry.value));
    WriteChanges();
  }
  return {nullptr, retrying ? SaveOpenOutcome::MemoryOnly : SaveOpenOutcome::Persistent,
          kept.empty() ? movedLine + " and started a fresh save" : movedLine};
}

// Takes the exclusive lock on the file at the path (flock: it belongs to this open file, so it is released
// when the process dies, and it does not mix with the record locks SQLite takes itself).
SqliteStore::Hold SqliteStore::Lock(std::string& reason) {
  constexpr int kMostAttempts = 5;
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    struct stat before {};
    if (stat(path.c_str(), &before) != 0) {
      if (errno == ENOENT) return Hold::Missing;
      reason = std::strerror(errno);
      return Hold::Unreadable;
    }
    if (HeldHere(before)) return Hold::Busy;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      reason = std::strerror(errno);
      return Hold::Unreadable;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      reason = "not a regular file";
      close(fd);
      return Hold::Unreadable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int code = errno;
      if (code == EWOULDBLOCK || code == EINTR) {
        close(fd);
        return Hold::Busy;
      }
      // A file system without locks: play on, unguarded, rather than refuse the save.
      if (code != ENOLCK && code != EOPNOTSUPP && code != EINVAL) {
        reason = std::strerror(code);
        close(fd);
        return Hold::Unreadable;
      }
    }
    // The path may have been given another file between the open and the lock.
    struct stat now {};
    if (stat(path.c_str(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
      close(fd);
      continue;
    }
    lockFd = fd;
    lockedDevice = opened.st_dev;
    lockedInode = opened.st_ino;
    const std::lock_guard<std::mutex> guard(HeldMutex());
    HeldFiles().insert({lockedDevice, lockedInode});
    return Hold::Locked;
  }
  reason = "it kept being replaced";
  return Hold::Unreadable;
}

// Only once SQLite has closed the file: closing our descriptor drops the record locks of this process.
void SqliteStore::Unlock() {
  if (lockFd < 0) return;
  {
    const std::lock_guard<std::mutex> guard(HeldMutex());
    HeldFiles().erase({lockedDevice, lockedInode});
  }
  close(lockFd);
  lockFd = -1;
}

// A fresh save is built under a temporary name and renamed into place, so the path never holds an empty
// or half-made file; a file that appeared at the path meanwhile is never replaced.
SqliteStore::Creation SqliteStore::CreateFresh(std::string& reason, const MemoryStore* rows) const {
  std::string temporary = path + kFreshSuffix + std::string(kFreshLetters, 'X');
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return Creation::Failed;
  }
  // The permissions SQLite gives the files it creates (mkstemp's are for the owner alone).
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0644 & ~mask);
  close(fd);
  sqlite3* fresh = nullptr;
  int result = sqlite3_open_v2(temporary.c_str(), &fresh, SQLITE_OPEN_READWRITE, nullptr);
  const std::string setup = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA journal_mode=WAL;"
                            " CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value, sum INTEGER);";
  if (result == SQLITE_OK) result = sqlite3_exec(fresh, setup.c_str(), nullptr, nullptr, nullptr);
  if (result == SQLITE_OK && rows && !rows->IsEmpty()) result = PutRows(fresh, *rows);
  if (result != SQLITE_OK) reason = OneLine(fresh ? sqlite3_errmsg(fresh) : sqlite3_errstr(result));
  if (sqlite3_close(fresh) != SQLITE_OK && result == SQLITE_OK) {
    result = SQLITE_ERROR;
    reason = "could not close the new file";
  }
  if (result != SQLITE_OK) {
    RemoveWithSiblings(temporary);
    return Creation::Failed;
  }
  SyncPath(temporary, O_RDWR);

  Creation outcome = Creation::Created;
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
    int code = errno;
    if (code == EINVAL || code == ENOSYS) {  // a file system without the no-replace rename
      code = link(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    if (code == EEXIST) {
      outcome = Creation::Exists;
    } else if (code != 0) {
      reason = std::strerror(code);
      outcome = Creation::Failed;
    }
  }
  RemoveWithSiblings(temporary);  // the temporary name, if it is still there
  const fs::path folder = fs::path(path).parent_path();
  SyncPath(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
  return outcome;
}

// Opens SQLite on the locked file and reads it whole. Leaves the connection open only when it is Ready.
SqliteStore::Inspection SqliteStore::InspectFile(Access access, bool knownOurs) {
  const std::string name = access == Access::Immutable ? ImmutableUri(path) : path;
  const int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE
                    : access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                 : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  const int result = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  Inspection inspection;
  if (result != SQLITE_OK) {
    inspection.verdict = Verdict::Unusable;
    inspection.reason = OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
    Close();
    return inspection;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Closing would otherwise checkpoint the -wal into a file that is bad or not ours, and delete it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  inspection = InspectConnection(knownOurs);
  if (inspection.verdict == Verdict::Damaged && !inspection.scanned) ReadPastDamage(db, inspection);
  if (inspection.verdict != Verdict::Ready) {
    Close();
    return inspection;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  inspection.readOnly = sqlite3_db_readonly(db, "main") == 1;
  return inspection;
}

// Nothing here writes (SQLite may replay a valid hot journal), so a file found bad is moved aside byte for
// byte and a file found not ours is left as it was.
SqliteStore::Inspection SqliteStore::InspectConnection(bool knownOurs) {
  bool ours = knownOurs;
  Inspection inspection;
  const auto verdict = [&inspection](Verdict v, std::string reason) {
    inspection.verdict = v;
    inspection.reason = OneLine(std::move(reason));
    return std::move(inspection);
  };
  const auto damagedOrForeign = [&](std::string reason) {
    if (ours) return verdict(Verdict::Damaged, std::move(reason));
    return verdict(Verdict::Foreign, "is damaged and not recognisably a save of this game (" + OneLine(reason) + ")");
  };
  const auto failure = [&](int code) {
    const int primary = code & 0xff;
    std::string reason = sqlite3_errmsg(db);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return damagedOrForeign(std::move(reason));
    return verdict(Verdict::Unusable, std::move(reason));
  };
  int result = SQLITE_OK;

  // The full check (it also compares every index with its table) costs little on a save of this size.
  std::string damage;
  {
    Statement check = Prepare(db, "PRAGMA integrity_check(1)", result);
    if (result != SQLITE_OK) return failure(result);
    result = sqlite3_step(check.get());
    if (result != SQLITE_ROW) return failure(result);
    const std::string found = ColumnText(check.get(), 0);
    if (found != "ok") damage = found;
  }

  {
    Statement id = Prepare(db, "PRAGMA application_id", result);
    if (result != SQLITE_OK) return damage.empty() ? failure(result) : damagedOrForeign(damage);
    result = sqlite3_step(id.get());
    if (result != SQLITE_ROW) return damage.empty() ? failure(result) : damagedOrForeign(damage);
    const int applicationId = sqlite3_column_int(id.get(), 0);
    if (applicationId != 0 && applicationId != kApplicationId) {
      return verdict(Verdict::Foreign, "is another program's database (application id " +
                                           std::to_string(applicationId) + ")");
    }
    ours = ours || applicationId == kApplicationId;
  }

  bool hasTable = false;
  int otherTables = 0;
  {
    const char* const sql =
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'";
    Statement kinds = Prepare(db, sql, result);
    if (result != SQLITE_OK) return damage.empty() ? failure(result) : damagedOrForeign(damage);
    std::string kvType;
    while ((result = sqlite3_step(kinds.get())) == SQLITE_ROW) {
      if (EqualsIgnoringCase(ColumnText(kinds.get(), 0), "kv")) {
        kvType = ColumnText(kinds.get(), 1);
      } else {
        ++otherTables;
      }
    }
    if (result != SQLITE_DONE) return damage.empty() ? failure(result) : damagedOrForeign(damage);
    if (!kvType.empty() && kvType != "table") {
      return ours ? verdict(Verdict::Damaged, kWrongShape) : verdict(Verdict::Foreign, "is not a save of this game (its kv is a view)");
    }
    hasTable = !kvType.empty();
  }
  if (!hasTable) {
    if (!damage.empty()) return damagedOrForeign(damage);
    // An empty database (a save that was never written to) is as good as a fresh one.
    if (!ours && otherTables > 0) return verdict(Verdict::Foreign, "is not a save of this game (it has no kv table)");
    return inspection;
  }

  // Exactly the columns this store creates: key TEXT PRIMARY KEY NOT NULL, value without a type, and the
  // row's sum (saves from before sums have only the first two).
  bool hasSum = false;
  {
    bool shapeOk = false;
    result = ReadKvColumns(db, shapeOk, hasSum);
    if (result != SQLITE_DONE) return damage.empty() ? failure(result) : damagedOrForeign(damage);
    if (!shapeOk) {
      if (!damage.empty()) return damagedOrForeign(damage);
      return ours ? verdict(Verdict::Damaged, kWrongShape)
                  : verdict(Verdict::Foreign, "is not a save of this game (its kv table has another shape)");
    }
  }
  ours = true;  // our table's shape

  // Damage the full check found is often in the key index alone (one flipped bit in a key breaks it): the
  // table's own rows are read all the same, and every row that passes its checks is kept.
  result = ReadRows(db, hasSum, !damage.empty(), inspection);
  if (!damage.empty()) return verdict(Verdict::Damaged, damage);
  if (result != SQLITE_DONE) return failure(result);
  return inspection;
}

bool SqliteStore::SetUpForWriting(std::string& reason) {
  // WAL with FULL sync: one sync per committed frame, and a killed process loses only the open frame.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
    int result = SQLITE_OK;
    Statement statement = Prepare(db, sql, result);
    if (result == SQLITE_OK) {
      while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
      }
    }
    if (result != SQLITE_DONE) {
      reason = OneLine(sqlite3_errmsg(db));
      return false;
    }
  }
  return true;
}

// Another process holds the save: its progress, read without writing anything.
bool SqliteStore::LoadCopy() {
  Inspection found = InspectFile(Access::ReadOnly, false);
  if (found.verdict == Verdict::Unusable && !HasWalFrames(path)) found = InspectFile(Access::Immutable, false);
  Close();
  if (found.verdict != Verdict::Ready) return false;
  cache = std::move(found.loaded);
  damaged.insert(found.skipped.begin(), found.skipped.end());
  copyOnly = true;
  return true;
}

// Progress kept in memory: tries to open the save for writing. Keys found in the file that the game never
// had (a save made meanwhile) join the cache; nothing the game changed is replaced.
bool SqliteStore::ReopenForWriting() {
  std::string reason;
  if (lockFd < 0) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) return false;
    Hold hold = Lock(reason);
    if (hold == Hold::Missing && CreateFresh(reason) != Creation::Failed) hold = Lock(reason);
    if (hold != Hold::Locked) return false;
    unsigned char header[100] = {};
    static const char kMagic[] = "SQLite format 3";
    if (pread(lockFd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
      Unlock();
      return false;
    }
  }
  if (!Writable(path)) return false;
  // Files SQLite made while the save was read-only carry its old mode.
  struct stat info {};
  if (fstat(lockFd, &info) == 0) {
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string sibling = path + suffix;
      if (Exists(sibling) && !Writable(sibling)) chmod(sibling.c_str(), info.st_mode & 07777);
    }
  }
  Inspection found = InspectFile(Access::ReadWrite, false);
  if (found.verdict != Verdict::Ready || found.readOnly || !SetUpForWriting(reason)) {
    Close();
    return false;
  }
  if (!deleteAllPending) {
    for (StoreEntry& entry : found.loaded.Entries()) {
      if (!cache.HasKey(entry.key) && unsaved.count(entry.key) == 0) cache.Set(entry.key, std::move(entry.value));
    }
  }
  return true;
}

void SqliteStore::Close() {
  for (sqlite3_stmt** statement : {&putStatement, &deleteStatement, &deleteAllStatement}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  writesReady = false;
  sqlite3_close_v2(db);  // rolls back a frame still open
  db = nullptr;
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

bool SqliteStore::IsPersistent() const { return db != nullptr && !retrying && !copyOnly; }

// Rewriting an unchanged value costs a sync at the frame's end, so it is skipped.
void SqliteStore::Put(const std::string& key, StoreValue value) {
  const StoreValue* old = cache.Find(key);
  if (old && SameBits(*old, value)) return;
  cache.Set(key, std::move(value));
  if (!copyOnly) unsaved.insert(key);
}

void SqliteStore::DeleteKey(const std::string& key) {
  if (!cache.HasKey(key) && damaged.count(key) == 0) return;
  cache.DeleteKey(key);
  if (!copyOnly) unsaved.insert(key);
}

// The player's reset: the whole table goes, rows the game never read included.
void SqliteStore::DeleteAll() {
  if (cache.IsEmpty() && damaged.empty()) return;
  cache.DeleteAll();
  unsaved.clear();
  damaged.clear();
  deleteAllPending = !copyOnly;
}

void SqliteStore::EndFrame() {
  if (copyOnly) return;
  if (retrying) {
    if (--framesUntilRetry <= 0) Retry();
    return;
  }
  if (db) WriteChanges();
}

void SqliteStore::Retry() {
  framesUntilRetry = kFramesBetweenRetries;
  if (!db && !(reopenAllowed && ReopenForWriting())) return;
  if (WriteChanges()) {
    retrying = false;
    ReportWritingAgain();
  }
}

// The schema is brought up to date inside the first transaction that writes.
bool SqliteStore::PrepareForWrites() {
  if (writesReady) return true;
  if (!Exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value, sum INTEGER)")) return false;
  int result = SQLITE_OK;
  bool hasSum = false;
  {
    Statement columns = Prepare(db, "SELECT 1 FROM pragma_table_info('kv') WHERE name = 'sum'", result);
    if (result != SQLITE_OK) return false;
    result = sqlite3_step(columns.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE) return false;
    hasSum = result == SQLITE_ROW;
  }
  if (!hasSum && !Exec(db, "ALTER TABLE kv ADD COLUMN sum INTEGER")) return false;
  const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
  if (!Exec(db, mark.c_str())) return false;

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&putStatement, "INSERT OR REPLACE INTO kv(key, value, sum) VALUES(?1, ?2, ?3)"},
      {&deleteStatement, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAllStatement, "DELETE FROM kv"},
  };
  for (const auto& [statement, sql] : statements) {
    if (*statement) continue;
    result = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (result != SQLITE_OK) return false;
  }
  writesReady = true;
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
  if (BindRow(putStatement, key, value) != SQLITE_OK) {
    sqlite3_clear_bindings(putStatement);
    return false;
  }
  return Run(putStatement);
}

// One transaction with every key changed since the last good commit: the frame's, or all that a failed
// write left behind. Keys the game did not change are never written.
bool SqliteStore::WriteChanges() {
  if (unsaved.empty() && !deleteAllPending) return true;
  if (!Exec(db, "BEGIN")) {
    WriteFailed();
    return false;
  }
  bool written = PrepareForWrites();
  if (written && deleteAllPending) written = Run(deleteAllStatement);
  for (const std::string& key : unsaved) {
    if (!written) break;
    if (const StoreValue* value = cache.Find(key)) {
      written = PutRow(key, *value);
    } else {
      sqlite3_bind_text64(deleteStatement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      written = Run(deleteStatement);
    }
  }
  if (!written || !Exec(db, "COMMIT")) {
    WriteFailed();
    return false;
  }
  for (const std::string& key : unsaved) damaged.erase(key);
  unsaved.clear();
  deleteAllPending = false;
  return true;
}

void SqliteStore::WriteFailed() {
  const std::string reason = OneLine(sqlite3_errmsg(db));
  if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  // A rolled-back schema change leaves the prepared statements behind: they are prepared again.
  for (sqlite3_stmt** statement : {&putStatement, &deleteStatement, &deleteAllStatement}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  writesReady = false;
  retrying = true;
  framesUntilRetry = kFramesBetweenRetries;
  if (failureReported) return;
  failureReported = true;
  *errors << "lasso: could not write save file " << path << " (" << reason << ")" << kRetrying << std::endl;
}

void SqliteStore::ReportWritingAgain() {
  if (!failureReported) return;
  failureReported = false;
  *errors << "lasso: save file " << path << " is being written again" << std::endl;
}

}  // namespace engine
