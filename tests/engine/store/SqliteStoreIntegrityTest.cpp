// Damage inside a saved value is found and named; the rest of the save still loads.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "tests/engine/store/SqliteTestFiles.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

using engine::SaveOpenOutcome;
using engine::SqliteStore;
using engine::SqliteStoreOpen;

// The first column of the first row of `sql`, as text ("(none)" without a row).
std::string Query(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value = "(none)";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      value = text ? text : "NULL";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

const std::string kOldSchema = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value);";

struct DamagedRowCase {
  const char* name;
  const char* make;  // SQL run on a save holding Cash = 100 (written by the game) that damages key 'Bad'
  bool replacedByWrite = true;  // a blob key is another key than the text the game writes
};

void PrintTo(const DamagedRowCase& c, std::ostream* out) { *out << c.name; }

const DamagedRowCase kDamagedRows[] = {
    {"NullValue", "INSERT INTO kv(key, value) VALUES('Bad', NULL)"},
    {"ShortBlobValue", "INSERT INTO kv(key, value) VALUES('Bad', x'0102')"},
    {"IntegerBeyondInt", "INSERT INTO kv(key, value) VALUES('Bad', 1099511627776)"},
    {"RealBeyondFloat", "INSERT INTO kv(key, value) VALUES('Bad', 1e300)"},
    {"BlobKey", "INSERT INTO kv(key, value) VALUES(x'426164', 1)", false},
    {"ValueChangedBehindItsSum", "INSERT INTO kv(key, value, sum) SELECT 'Bad', 101, sum FROM kv WHERE key = 'Cash'"},
    {"SumOfAnotherType", "INSERT INTO kv(key, value, sum) VALUES('Bad', 5, 'text')"},
};

class SqliteStoreDamagedRowTest : public testing::TestWithParam<DamagedRowCase> {
protected:
  StoreTestFiles files;
  std::string path = files.Path("save.db");
};

TEST_P(SqliteStoreDamagedRowTest, SkipsTheRowNamesItAndLoadsTheRest) {
  SqliteStore::Open(path, std::cerr)->SetInt("Cash", 100);
  ASSERT_TRUE(ExecOutside(path, GetParam().make));

  std::ostringstream lines;
  {
    const SqliteStoreOpen opened = SqliteStore::OpenSave(path, lines);
    ASSERT_EQ(opened.outcome, SaveOpenOutcome::Persistent) << lines.str();
    EXPECT_EQ(lines.str(), "lasso: save file " + path + ": 1 damaged value skipped (Bad)\n");
    EXPECT_EQ(opened.message + "\n", lines.str());
    EXPECT_EQ(opened.store->GetInt("Cash"), 100);
    EXPECT_FALSE(opened.store->HasKey("Bad"));
    opened.store->SetInt("Level", 2);
  }
  // The row stays in the file until the game writes its key.
  EXPECT_NE(Query(path, "SELECT count(*) FROM kv WHERE CAST(key AS TEXT) = 'Bad'"), "0");
  {
    std::ostringstream again;
    const SqliteStoreOpen opened = SqliteStore::OpenSave(path, again);
    EXPECT_EQ(LineCount(again.str()), 1) << again.str();
    opened.store->SetInt("Bad", 3);
  }
  std::ostringstream clean;
  const SqliteStoreOpen opened = SqliteStore::OpenSave(path, clean);
  EXPECT_EQ(clean.str() == "", GetParam().replacedByWrite) << clean.str();
  EXPECT_EQ(opened.store->GetInt("Bad"), 3);
  EXPECT_EQ(opened.store->GetInt("Level"), 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, SqliteStoreDamagedRowTest, testing::ValuesIn(kDamagedRows),
                         [](const testing::TestParamInfo<DamagedRowCase>& info) { return std::string(info.param.name); });

TEST(SqliteStoreIntegrity, ManyDamagedValuesAreReportedOnOneLine) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  SqliteStore::Open(path, std::cerr)->SetInt("Cash", 100);
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(ExecOutside(path, "INSERT INTO kv(key, value) VALUES('Bad" + std::to_string(i + 10) + "', NULL)"));
  }
  std::ostringstream lines;
  EXPECT_EQ(SqliteStore::OpenSave(path, lines).store->GetInt("Cash"), 100);
  EXPECT_EQ(LineCount(lines.str()), 1) << lines.str();
  EXPECT_TRUE(Contains(lines.str(), ": 12 damaged values skipped (Bad10, Bad11, ")) << lines.str();
  EXPECT_TRUE(Contains(lines.str(), ", ...)")) << lines.str();
}

// A save from before rows had sums: read as it is, marked as ours and given the column on its first write;
// its old rows keep no sum until the game writes them.
TEST(SqliteStoreIntegrity, AnOldSaveLoadsAndIsBroughtUpToDateOnItsFirstWrite) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  ASSERT_TRUE(ExecOutside(path, kOldSchema + "INSERT INTO kv VALUES('Cash', 250); INSERT INTO kv VALUES('Name', 'Daisy');"));

  std::ostringstream lines;
  {
    const SqliteStoreOpen opened = SqliteStore::OpenSave(path, lines);
    ASSERT_EQ(opened.outcome, SaveOpenOutcome::Persistent);
    EXPECT_EQ(opened.store->GetInt("Cash"), 250);
    EXPECT_EQ(opened.store->GetString("Name"), "Daisy");
    EXPECT_EQ(Query(path, "SELECT count(*) FROM pragma_table_info('kv')"), "2");  // reading changes nothing
    opened.store->SetInt("Level", 2);
  }
  EXPECT_EQ(Query(path, "PRAGMA application_id"), "1280467310");
  EXPECT_EQ(Query(path, "SELECT sum FROM kv WHERE key = 'Cash'"), "NULL");
  EXPECT_NE(Query(path, "SELECT sum FROM kv WHERE key = 'Level'"), "NULL");
  const SqliteStoreOpen opened = SqliteStore::OpenSave(path, lines);
  EXPECT_EQ(opened.store->GetInt("Cash"), 250);
  EXPECT_EQ(opened.store->GetInt("Level"), 2);
  EXPECT_EQ(lines.str(), "");
}

// One flipped bit anywhere in a saved value's record (its header, key, value or sum): the value reads back
// as it was, or the damage is reported. It never silently becomes another value, and the other values are
// counted: kept whole, or lost along with the flipped one.
TEST(SqliteStoreIntegrity, AFlippedBitInAValueIsNeverReadSilently) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  const std::string name = "Marigold the cow of the third pasture";
  {
    auto store = SqliteStore::Open(path, std::cerr);
    store->SetString("#SAVE_KEY#_Name", name);
    store->SetInt("#SAVE_KEY#_Cash", 123456789);
    store->SetFloat("#SAVE_KEY#_Speed", 0.6f);
    for (int i = 0; i < 20; ++i) store->SetInt("#SAVE_KEY#_Pad" + std::to_string(i), i * 37);
  }
  const std::string original = StoreTestFiles::ReadBytes(path);
  ASSERT_TRUE(std::filesystem::exists(path) && !std::filesystem::exists(path + "-wal"));
  // The records are found by their values' bytes: the text, and the integer as SQLite keeps it (big-endian).
  const std::size_t nameAt = original.find(name);
  const std::size_t cashAt = original.find(std::string("\x07\x5b\xcd\x15", 4));
  ASSERT_NE(nameAt, std::string::npos);
  ASSERT_NE(cashAt, std::string::npos);
  const std::pair<std::size_t, std::size_t> spans[] = {{nameAt - 30, nameAt + name.size() + 10}, {cashAt - 28, cashAt + 12}};

  std::mt19937 random(12);
  int same = 0;
  int reported = 0;
  int othersKept = 0;  // reported, and at most the flipped row is missing
  int movedAside = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const auto& [from, to] = spans[trial % 2];
    const std::size_t at = from + random() % (to - from);
    std::string bytes = original;
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
    std::filesystem::remove_all(files.Path(""));
    std::filesystem::create_directories(files.Path(""));
    StoreTestFiles::WriteBytes(path, bytes);

    std::ostringstream lines;
    const SqliteStoreOpen opened = SqliteStore::OpenSave(path, lines);
    ASSERT_NE(opened.store, nullptr) << trial << ": " << lines.str();
    const bool damageReported = Contains(lines.str(), "damaged value") || Contains(lines.str(), "moved it to");
    int missing = 0;
    const auto check = [&](const std::string& key, bool intact) {
      EXPECT_TRUE(intact || (damageReported && !opened.store->HasKey(key)))
          << "trial " << trial << " at byte " << at << ": " << key << " changed silently; " << lines.str();
      missing += !intact;
    };
    check("#SAVE_KEY#_Name", opened.store->GetString("#SAVE_KEY#_Name") == name);
    check("#SAVE_KEY#_Cash", opened.store->GetInt("#SAVE_KEY#_Cash", -1) == 123456789);
    check("#SAVE_KEY#_Speed", opened.store->GetFloat("#SAVE_KEY#_Speed") == 0.6f);
    for (int i = 0; i < 20; ++i) {
      const std::string pad = "#SAVE_KEY#_Pad" + std::to_string(i);
      check(pad, opened.store->GetInt(pad, -1) == i * 37);
    }
    (damageReported ? reported : same) += 1;
    othersKept += damageReported && missing <= 1;
    movedAside += Contains(lines.str(), "moved it to");
  }
  std::cout << "flips: " << same << " read back the same, " << reported << " reported (" << movedAside
            << " of them by moving a save whose index no longer matched aside); " << othersKept
            << " reported with every other value kept, " << reported - othersKept
            << " lost more than the flipped value\n";
  EXPECT_GT(reported, 100);
}

// One flipped bit in a saved key, in the table's row or in the key index's copy of it. The full check
// finds a broken index and the save is moved aside, but every other value carries over into the fresh
// save: the flipped row is kept or lost, never read as another value.
TEST(SqliteStoreIntegrity, AFlippedBitInAKeyLosesNoOtherValue) {
  StoreTestFiles files;
  const std::string path = files.Path("save.db");
  std::vector<std::pair<std::string, int>> saved;
  for (char letter = 'A'; letter <= 'X'; ++letter) saved.emplace_back(std::string("#SAVE_KEY#_Pad") + letter, letter * 1000 + 7);
  {
    auto store = SqliteStore::Open(path, std::cerr);
    for (const auto& [key, value] : saved) store->SetInt(key, value);
  }
  const std::string original = StoreTestFiles::ReadBytes(path);
  ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
  std::vector<std::size_t> keyBytes;  // where each key's text is, in the row and in the index
  for (const auto& entry : saved) {
    int copies = 0;
    for (std::size_t at = original.find(entry.first); at != std::string::npos; at = original.find(entry.first, at + 1)) {
      for (std::size_t i = 0; i < entry.first.size(); ++i) keyBytes.push_back(at + i);
      ++copies;
    }
    ASSERT_EQ(copies, 2) << entry.first;
  }

  std::mt19937 random(21);
  int same = 0;
  int othersKept = 0;
  int movedAside = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t at = keyBytes[random() % keyBytes.size()];
    std::string bytes = original;
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
    std::filesystem::remove_all(files.Path(""));
    std::filesystem::create_directories(files.Path(""));
    StoreTestFiles::WriteBytes(path, bytes);

    std::ostringstream lines;
    int missing = 0;
    {
      const SqliteStoreOpen opened = SqliteStore::OpenSave(path, lines);
      ASSERT_EQ(opened.outcome, SaveOpenOutcome::Persistent) << trial << ": " << lines.str();
      EXPECT_EQ(LineCount(lines.str()), 1) << lines.str();
      for (const auto& [key, value] : saved) {
        if (opened.store->GetInt(key, -1) == value) continue;
        ++missing;
        EXPECT_FALSE(opened.store->HasKey(key)) << "trial " << trial << ": " << key << " changed silently";
      }
      for (const engine::StoreEntry& entry : opened.store->Entries()) {
        const bool known = std::any_of(saved.begin(), saved.end(), [&](const auto& s) { return s.first == entry.key; });
        EXPECT_TRUE(known) << "trial " << trial << ": the flipped key " << entry.key << " was read as a value";
      }
    }
    EXPECT_LE(missing, 1) << "trial " << trial << " at byte " << at << ": " << lines.str();
    if (Contains(lines.str(), "moved it to")) {
      ++movedAside;
      EXPECT_TRUE(Contains(lines.str(), " and kept " + std::to_string(saved.size() - missing) + " of ")) << lines.str();
      // The fresh save holds them: a second start reads them back without a word.
      std::ostringstream again;
      EXPECT_EQ(SqliteStore::OpenSave(path, again).store->Entries().size(), saved.size() - missing);
      EXPECT_EQ(again.str(), "");
    }
    same += missing == 0;
    othersKept += missing <= 1;
  }
  std::cout << "key flips: " << same << " kept every value, " << othersKept << " kept every other value, "
            << movedAside << " moved the save aside\n";
}

}  // namespace
