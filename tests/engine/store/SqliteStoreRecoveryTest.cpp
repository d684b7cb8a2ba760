// A damaged save is moved aside untouched and the game starts a fresh save with whatever of it was still
// intact; a file that is not a save of this game is refused and left as it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <cstdio>

#include "engine/store/SqliteStore.h"
#include "tests/engine/store/SqliteTestFiles.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

using engine::SqliteStore;
using engine::SqliteStoreOpen;

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Builds a database with a rollback journal (no -wal left behind) by running `sql`.
void MakeDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

constexpr int kSaveKeys = 400;

std::string SavedText(int i) { return std::string(300, static_cast<char>('a' + i % 26)); }

// A real save of about 40 pages.
void MakeSave(const std::string& path) {
  std::ostringstream ignored;
  auto store = SqliteStore::Open(path, ignored);
  for (int i = 0; i < kSaveKeys; ++i) store->SetString("key" + std::to_string(i), SavedText(i));
}

// How many of MakeSave's values `store` holds; any other entry, or one of them changed, fails the test.
std::size_t CountMadeValues(const engine::KeyValueStore& store, const std::string& besides = "") {
  std::size_t count = 0;
  for (const engine::StoreEntry& entry : store.Entries()) {
    if (entry.key == besides) continue;
    bool made = false;
    for (int i = 0; i < kSaveKeys && !made; ++i) {
      made = entry.key == "key" + std::to_string(i) && entry.value == engine::StoreValue(SavedText(i));
    }
    EXPECT_TRUE(made) << entry.key << " is not a value the save held";
    count += made;
  }
  return count;
}

void MakeTruncatedSave(const std::string& path, std::size_t size) {
  MakeSave(path);
  std::filesystem::resize_file(path, size);
}

struct CorruptCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::size_t leastKept = 0;  // of MakeSave's values, the fewest the fresh save must start with
};

void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

// Replaces whatever is at `path` (and its journals) by the case's content.
void MakeCase(const CorruptCase& c, const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
  c.make(path);
}

const std::string kSchema = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value);";

// Saves of this game that are damaged: moved aside whole, a fresh save in their place.
const CorruptCase kCorruptCases[] = {
    {"TruncatedAfterFirstPage", [](const std::string& p) { MakeTruncatedSave(p, 4096 + 100); }},
    {"TruncatedToHalf", [](const std::string& p) { MakeTruncatedSave(p, 24 * 4096); }, 150},
    {"ValidHeaderGarbagePages",
     [](const std::string& p) {
       MakeTruncatedSave(p, 40 * 4096);
       std::string bytes = StoreTestFiles::ReadBytes(p);
       bytes.replace(4096, 8192, RandomBytes(8192, 2));
       StoreTestFiles::WriteBytes(p, bytes);
     }},
    {"OurSaveWithKvOfOtherColumns",
     [](const std::string& p) { MakeDatabase(p, "PRAGMA application_id = 1280467310; CREATE TABLE kv(a, b);"); }},
    {"OurSaveWithKvAsAView",
     [](const std::string& p) {
       MakeDatabase(p, "PRAGMA application_id = 1280467310; CREATE VIEW kv AS SELECT 'a' AS key, 1 AS value;");
     }},
    {"TruncatedMidPage", [](const std::string& p) { MakeTruncatedSave(p, 15 * 4096 - 1500); }, 100},
};

// Files that are not a save of this game: refused, and left exactly as they were.
const CorruptCase kForeignCases[] = {
    {"Empty", [](const std::string& p) { StoreTestFiles::WriteBytes(p, ""); }},
    {"RandomBytes", [](const std::string& p) { StoreTestFiles::WriteBytes(p, RandomBytes(8192, 1)); }},
    {"TextFile", [](const std::string& p) { StoreTestFiles::WriteBytes(p, "cash=100\nlevel=3\n"); }},
    {"HeaderOnly", [](const std::string& p) { StoreTestFiles::WriteBytes(p, std::string("SQLite format 3\0", 16)); }},
    {"TruncatedInHeader", [](const std::string& p) { MakeTruncatedSave(p, 60); }},
    {"AnotherProgramsDatabase",
     [](const std::string& p) { MakeDatabase(p, "PRAGMA application_id = 7; " + kSchema); }},
    {"TablesButNoKv", [](const std::string& p) { MakeDatabase(p, "CREATE TABLE notes(text);"); }},
    {"KvWithOtherColumns", [](const std::string& p) { MakeDatabase(p, "CREATE TABLE kv(a, b);"); }},
    {"KvWithIntegerKey",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE kv(key INTEGER PRIMARY KEY, value);"); }},
    {"KvWithTypedValue",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value REAL);"); }},
    {"KvWithExtraColumn",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value, t);"); }},
    {"KvIsAView", [](const std::string& p) { MakeDatabase(p, "CREATE VIEW kv AS SELECT 'a' AS key, 1 AS value;"); }},
    {"DamagedOtherDatabase",
     [](const std::string& p) {
       MakeDatabase(p, "CREATE TABLE notes(text);");
       std::string bytes = StoreTestFiles::ReadBytes(p);
       bytes.replace(100, bytes.size() - 100, RandomBytes(bytes.size() - 100, 5));
       StoreTestFiles::WriteBytes(p, bytes);
     }},
};

class SqliteStoreRecoveryTest : public testing::TestWithParam<CorruptCase> {
protected:
  StoreTestFiles files;
  std::string path = files.Path("save.db");

  // The moved save files themselves, without the journals moved along with them.
  std::vector<std::string> MovedFiles() const {
    std::vector<std::string> moved;
    for (const std::string& name : files.NamesStartingWith("save.db.corrupt-")) {
      if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos &&
          name.find("-journal") == std::string::npos) {
        moved.push_back(name);
      }
    }
    return moved;
  }
};

// Opens the save expecting one report naming the save and the file it moved, which must hold `bytes`.
void ExpectMovedAside(const std::string& path, const std::string& bytes, const std::string& report,
                      const std::string& moved) {
  EXPECT_EQ(LineCount(report), 1) << report;
  EXPECT_NE(report.find(path + " "), std::string::npos) << report;
  EXPECT_NE(report.find(moved), std::string::npos) << report;
  EXPECT_EQ(StoreTestFiles::ReadBytes(moved), bytes);
}

TEST_P(SqliteStoreRecoveryTest, MovesTheFileAsideAndStartsAFreshSaveWithWhatIsIntact) {
  MakeCase(GetParam(), path);
  const std::string bytes = StoreTestFiles::ReadBytes(path);

  std::ostringstream report;
  std::size_t kept = 0;
  {
    auto store = SqliteStore::Open(path, report);
    ASSERT_EQ(MovedFiles().size(), 1u);
    const std::string moved = files.Path(MovedFiles()[0]);
    ExpectMovedAside(path, bytes, report.str(), moved);
    EXPECT_TRUE(store->IsPersistent());
    kept = CountMadeValues(*store);
    EXPECT_GE(kept, GetParam().leastKept);
    const std::string said = kept == 0 ? " and started a fresh save\n" : " and kept " + std::to_string(kept) + " of ";
    EXPECT_NE(report.str().find(moved + said), std::string::npos) << report.str();
    store->SetInt("cash", 10);
  }
  // What was kept is in the fresh save, whether or not the game wrote it again.
  std::ostringstream quiet;
  {
    const auto reopened = SqliteStore::Open(path, quiet);
    EXPECT_EQ(reopened->GetInt("cash"), 10);
    EXPECT_EQ(CountMadeValues(*reopened, "cash"), kept);
  }
  EXPECT_EQ(quiet.str(), "");

  // A second bad file in the same place gets its own name; the first one is left as it was.
  const std::vector<std::string> before = MovedFiles();
  MakeCase(GetParam(), path);
  const std::string secondBytes = StoreTestFiles::ReadBytes(path);
  std::ostringstream secondReport;
  EXPECT_EQ(CountMadeValues(*SqliteStore::Open(path, secondReport)), kept);
  const std::vector<std::string> after = MovedFiles();
  ASSERT_EQ(after.size(), 2u);
  const std::string firstMoved = files.Path(before[0]);
  const std::string secondMoved = files.Path(after[0] == before[0] ? after[1] : after[0]);
  ExpectMovedAside(path, secondBytes, secondReport.str(), secondMoved);
  EXPECT_EQ(StoreTestFiles::ReadBytes(firstMoved), bytes);
}

INSTANTIATE_TEST_SUITE_P(Contents, SqliteStoreRecoveryTest, testing::ValuesIn(kCorruptCases),
                         [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

class SqliteStoreRefusalTest : public SqliteStoreRecoveryTest {};

TEST_P(SqliteStoreRefusalTest, RefusesTheFileAndLeavesItAsItWas) {
  MakeCase(GetParam(), path);
  const std::string bytes = StoreTestFiles::ReadBytes(path);

  std::ostringstream report;
  const engine::SqliteStoreOpen opened = SqliteStore::OpenSave(path, report);
  EXPECT_EQ(opened.outcome, engine::SaveOpenOutcome::Refused);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_EQ(LineCount(report.str()), 1) << report.str();
  EXPECT_NE(report.str().find(path + " "), std::string::npos) << report.str();
  EXPECT_EQ(report.str(), opened.message + "\n");
  EXPECT_EQ(StoreTestFiles::ReadBytes(path), bytes);
  EXPECT_EQ(files.NamesStartingWith("save.db"), std::vector<std::string>{"save.db"});

  // Refusing twice changes nothing either.
  std::ostringstream again;
  EXPECT_EQ(SqliteStore::OpenSave(path, again).outcome, engine::SaveOpenOutcome::Refused);
  EXPECT_EQ(StoreTestFiles::ReadBytes(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(Contents, SqliteStoreRefusalTest, testing::ValuesIn(kForeignCases),
                         [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

std::string UtcStamp(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

TEST(SqliteStoreRecovery, TheMovedNameNeverReplacesAnythingAndTakesTheJournalsAlong) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  MakeCase(kCorruptCases[2], path);
  const std::string bytes = StoreTestFiles::ReadBytes(path);
  StoreTestFiles::WriteBytes(path + "-wal", "wal bytes");
  // A journal whose header is zeroed, as a committed one is: SQLite has nothing to replay from it.
  const std::string journal = std::string(1, '\0') + "journal bytes";
  StoreTestFiles::WriteBytes(path + "-journal", journal);

  // Names the move would otherwise pick during the next seconds, and a taken -wal name for counter 1.
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> decoys;
  for (std::time_t second = now; second <= now + 3; ++second) {
    const std::string stem = path + ".corrupt-" + UtcStamp(second);
    decoys.push_back(stem);
    decoys.push_back(stem + "-1-wal");
  }
  for (const std::string& decoy : decoys) StoreTestFiles::WriteBytes(decoy, "decoy " + decoy);

  std::ostringstream report;
  const auto store = SqliteStore::Open(path, report);
  for (const std::string& decoy : decoys) EXPECT_EQ(StoreTestFiles::ReadBytes(decoy), "decoy " + decoy);

  const std::string line = report.str();
  const std::size_t start = line.find(path + ".corrupt-");
  ASSERT_NE(start, std::string::npos) << line;
  const std::string moved = line.substr(start, line.find(' ', start) - start);
  EXPECT_EQ(moved.substr(moved.size() - 2), "-2") << moved;
  ExpectMovedAside(path, bytes, line, moved);
  EXPECT_EQ(StoreTestFiles::ReadBytes(moved + "-wal"), "wal bytes");
  EXPECT_EQ(StoreTestFiles::ReadBytes(moved + "-journal"), journal);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->Entries().empty());
}

// A damaged save with frames still in its -wal: closing the check must neither checkpoint those frames
// into the moved file nor delete the -wal. What is kept is read through the -wal.
TEST(SqliteStoreRecovery, ADamagedSaveKeepsItsWalFrames) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  MakeSave(path);  // checkpointed into the main file on close
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = 'fresh', sum = NULL WHERE key = 'key1'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
  std::string bytes = StoreTestFiles::ReadBytes(path);
  ASSERT_GT(bytes.size(), 24u * 4096);
  bytes.replace(20 * 4096, 8192, RandomBytes(8192, 4));  // pages the -wal does not hold
  StoreTestFiles::WriteBytes(path, bytes);
  const std::string wal = StoreTestFiles::ReadBytes(path + "-wal");
  ASSERT_FALSE(wal.empty());

  std::ostringstream report;
  const auto store = SqliteStore::Open(path, report);
  const std::vector<std::string> moved = files.NamesStartingWith("save.db.corrupt-");
  ASSERT_GE(moved.size(), 2u) << report.str();
  ExpectMovedAside(path, bytes, report.str(), files.Path(moved[0]));
  EXPECT_EQ(StoreTestFiles::ReadBytes(files.Path(moved[0]) + "-wal"), wal);
  EXPECT_EQ(store->GetString("key1"), "fresh");
  EXPECT_GT(CountMadeValues(*store, "key1"), 100u);
}

constexpr int kRetryFrames = 600;

// A save of three values whose key index no longer matches its table: one bit of the index's copy of a
// key is flipped, which the full check finds while every row stays intact.
void MakeSaveWithBrokenIndex(const std::string& path) {
  {
    std::ostringstream ignored;
    auto store = SqliteStore::Open(path, ignored);
    store->SetInt("Cash", 100);
    store->SetString("Name", "Daisy");
    store->SetFloat("Speed", 0.5f);
  }
  std::string bytes = StoreTestFiles::ReadBytes(path);
  const std::size_t row = bytes.find("Name");
  const std::size_t index = bytes.rfind("Name");
  ASSERT_LT(row, index);
  bytes[index] = static_cast<char>(bytes[index] ^ 1);
  StoreTestFiles::WriteBytes(path, bytes);
}

// "" when the store holds the three values of MakeSaveWithBrokenIndex, else what it holds.
std::string HasTheThreeValues(const engine::KeyValueStore& store) {
  if (store.GetInt("Cash") == 100 && store.GetString("Name") == "Daisy" && store.GetFloat("Speed") == 0.5f) return "";
  std::string held = "holds";
  for (const engine::StoreEntry& entry : store.Entries()) held += " " + entry.key;
  return held;
}

TEST(SqliteStoreRecovery, ADamagedSaveThatCannotBeMovedAsideKeepsItsIntactValuesInMemory) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  MakeSaveWithBrokenIndex(path);
  const std::string bytes = StoreTestFiles::ReadBytes(path);

  const std::string report = files.RunInChild(
      [&]() -> std::string {
        if (chmod(files.Path("").c_str(), 0555) != 0) return "could not make the folder read-only";
        std::ostringstream lines;
        const SqliteStoreOpen opened = SqliteStore::OpenSave(path, lines);
        chmod(files.Path("").c_str(), 0755);
        if (opened.outcome != engine::SaveOpenOutcome::MemoryOnly) return "outcome " + lines.str();
        if (LineCount(lines.str()) != 1 || !Contains(lines.str(), path + " is damaged (") ||
            !Contains(lines.str(), " and could not be moved aside (") || !Contains(lines.str(), "; kept 3 of 3 values;")) {
          return "open said: " + lines.str();
        }
        if (opened.store->IsPersistent()) return "claims to be persistent";
        return HasTheThreeValues(*opened.store);
      },
      true);
  if (report == "skip") GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(report, "");
  EXPECT_EQ(StoreTestFiles::ReadBytes(path), bytes);
  EXPECT_EQ(files.NamesStartingWith(""), std::vector<std::string>{"save.db"});
}

TEST(SqliteStoreRecovery, IntactValuesOfADamagedSaveAreWrittenOnceAFreshSaveCanBeMade) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  MakeSaveWithBrokenIndex(path);

  const std::string report = files.RunInChild([&]() -> std::string {
    signal(SIGXFSZ, SIG_IGN);
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    rlimit tight = normal;
    tight.rlim_cur = 1000;  // less than one page: no fresh save can be made
    setrlimit(RLIMIT_FSIZE, &tight);
    std::ostringstream lines;
    const SqliteStoreOpen opened = SqliteStore::OpenSave(path, lines);
    if (opened.outcome != engine::SaveOpenOutcome::MemoryOnly || LineCount(lines.str()) != 1) return "open: " + lines.str();
    if (!Contains(lines.str(), " and kept 3 of 3 values but could not start a fresh save (")) return "open said: " + lines.str();
    if (const std::string held = HasTheThreeValues(*opened.store); !held.empty()) return held;
    opened.store->SetInt("Level", 2);

    setrlimit(RLIMIT_FSIZE, &normal);
    for (int frame = 0; frame < kRetryFrames; ++frame) opened.store->EndFrame();
    if (!opened.store->IsPersistent() || !Contains(lines.str(), path + " is being written again")) {
      return "not written again: " + lines.str();
    }
    return "";
  });
  EXPECT_EQ(report, "");
  std::ostringstream quiet;
  const auto reopened = SqliteStore::Open(path, quiet);
  EXPECT_EQ(HasTheThreeValues(*reopened), "");
  EXPECT_EQ(reopened->GetInt("Level"), 2);
  EXPECT_EQ(quiet.str(), "");
}

// A damaged save is read for at most 100000 rows, however many it holds.
TEST(SqliteStoreRecovery, AHugeDamagedSaveIsReadForABoundedNumberOfRows) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  constexpr int kRows = 100050;
  {
    std::ostringstream ignored;
    auto store = SqliteStore::Open(path, ignored);
    char key[16];
    for (int i = 0; i < kRows; ++i) {
      std::snprintf(key, sizeof key, "k%06d", i);
      store->SetInt(key, i);
    }
  }
  std::string bytes = StoreTestFiles::ReadBytes(path);
  const std::size_t at = bytes.rfind("k000007");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ 1);
  StoreTestFiles::WriteBytes(path, bytes);

  std::ostringstream lines;
  const auto store = SqliteStore::Open(path, lines);
  EXPECT_TRUE(Contains(lines.str(), " of the 100000 values that could still be read")) << lines.str();
  const std::vector<engine::StoreEntry> entries = store->Entries();
  EXPECT_GE(entries.size(), 99999u);
  EXPECT_LE(entries.size(), 100000u);
  for (const engine::StoreEntry& entry : entries) {
    EXPECT_EQ(entry.key, "k" + std::string(6 - std::to_string(std::get<int>(entry.value)).size(), '0') +
                             std::to_string(std::get<int>(entry.value)));
  }
}

struct LeftoverCase {
  const char* name;  // next to "save.db"
  bool old;          // made long before the game started
  bool removed;
};

// What a game killed while making a fresh save leaves behind is cleared by the next one to own the save;
// anything else, or one being made right now, stays.
TEST(SqliteStoreRecovery, TheOwnerClearsFreshSavesLeftHalfMade) {
  const LeftoverCase cases[] = {
      {"save.db.new-Ab3dE9", true, true},
      {"save.db.new-Ab3dE9-journal", true, true},
      {"save.db.new-Zq0Rt7-wal", true, true},
      {"save.db.new-Zq0Rt7-shm", true, true},
      {"save.db.new-Xy1Xy1", false, false},   // another game may be making it now
      {"save.db.new-Ab3dE", true, false},     // one letter short
      {"save.db.new-Ab3dE9x", true, false},   // one too many
      {"save.db.new-Ab3d.9", true, false},    // not a letter
      {"save.db.new-Ab3dE9-wal2", true, false},
      {"other.db.new-Ab3dE9", true, false},   // another save's
      {"save.db.corrupt-Ab3dE9", true, false},
  };
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  SqliteStore::Open(path, std::cerr)->SetInt("Cash", 5);
  const timeval longAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  for (const LeftoverCase& c : cases) {
    StoreTestFiles::WriteBytes(files.Path(c.name), "left behind");
    if (c.old) {
      ASSERT_EQ(utimes(files.Path(c.name).c_str(), longAgo), 0);
    }
  }
  std::filesystem::create_directory(files.Path("save.db.new-Dir123"));  // not a file
  ASSERT_EQ(utimes(files.Path("save.db.new-Dir123").c_str(), longAgo), 0);

  std::ostringstream quiet;
  EXPECT_EQ(SqliteStore::Open(path, quiet)->GetInt("Cash"), 5);
  EXPECT_EQ(quiet.str(), "");
  for (const LeftoverCase& c : cases) EXPECT_EQ(std::filesystem::exists(files.Path(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(files.Path("save.db.new-Dir123")));
}

}  // namespace
