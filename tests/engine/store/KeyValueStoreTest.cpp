// The read/write rules every store follows, checked on the in-memory store and (natively) on a fresh save
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#ifndef __EMSCRIPTEN__
#include "engine/store/SqliteStore.h"
#endif
#include "tests/engine/store/StoreTestFiles.h"

namespace {

using engine::KeyValueStore;
using engine::StoreEntry;
using engine::StoreValue;

// Copies the representation so floats can be compared exactly: == takes -0.0f for 0.0f and never
// finds a NaN equal to itself.
std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The inverse of Bits, for values such as a NaN with a chosen payload that have no plain literal.
float FromBits(std::uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// One store to run the whole suite on. `name` becomes the end of the test names, so it must be
// unique and hold only letters, digits or underscores.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const StoreTestFiles&, std::ostream&)> make;
};

// The member order matters: `store` is built from `files` and `errors`, so they must be declared
// first, and it is destroyed before them.
class KeyValueStoreTest : public testing::TestWithParam<Backend> {
protected:
  StoreTestFiles files;
  std::ostringstream errors;
  std::unique_ptr<KeyValueStore> store = GetParam().make(files, errors);

  // A store that reports anything fails the test, even if its values were right. This runs while
  // the store is still open.
  void TearDown() override { EXPECT_EQ(errors.str(), ""); }
};

TEST_P(KeyValueStoreTest, AbsentKeysReadAsTheirDefaults) {
  EXPECT_EQ(store->GetInt("cash"), 0);
  EXPECT_EQ(store->GetInt("cash", 250), 250);
  EXPECT_EQ(Bits(store->GetFloat("speed")), Bits(0.0f));
  EXPECT_EQ(store->GetFloat("speed", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("name"), "");
  EXPECT_EQ(store->GetString("name", "Hunter"), "Hunter");
  EXPECT_FALSE(store->HasKey("cash"));
  // Reading with a default must not write that default.
  EXPECT_TRUE(store->Entries().empty());
}

TEST_P(KeyValueStoreTest, ReadOfAnotherTypeReturnsTheDefault) {
  store->SetInt("i", 7);
  store->SetFloat("f", 2.5f);
  // Text that would parse as a number, to show that GetInt and GetFloat don't convert it.
  store->SetString("s", "12");

  EXPECT_EQ(store->GetInt("i", -1), 7);
  EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("i", "d"), "d");

  EXPECT_EQ(store->GetFloat("f", -1.0f), 2.5f);
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetString("f", "d"), "d");

  EXPECT_EQ(store->GetString("s", "d"), "12");
  EXPECT_EQ(store->GetInt("s", -1), -1);
  EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);

  EXPECT_TRUE(store->HasKey("i") && store->HasKey("f") && store->HasKey("s"));
}

TEST_P(KeyValueStoreTest, WritingAnotherTypeReplacesTheValue) {
  store->SetInt("level", 3);
  store->SetFloat("level", 3.0f);
  // The default differs from the stored 3, so a leftover or converted value would show.
  EXPECT_EQ(store->GetInt("level", -1), -1);
  EXPECT_EQ(store->GetFloat("level"), 3.0f);
  store->SetString("level", "3");
  EXPECT_EQ(store->GetFloat("level", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("level"), "3");
  store->SetInt("level", 4);
  EXPECT_EQ(store->GetInt("level"), 4);
  // The type is not part of the key: four writes of three types leave one entry.
  EXPECT_EQ(store->Entries().size(), 1u);
}

TEST_P(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEverything) {
  store->SetInt("a", 1);
  store->SetString("b", "x");
  store->DeleteKey("a");
  // Deleting an absent key does nothing and, as TearDown checks, reports nothing.
  store->DeleteKey("never-written");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 9), 9);
  EXPECT_EQ(store->GetString("b"), "x");

  // A deleted key can be written again, and so can one removed by DeleteAll below.
  store->SetInt("a", 2);
  EXPECT_EQ(store->GetInt("a"), 2);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("a", 3);
  EXPECT_EQ(store->GetInt("a"), 3);
}

TEST_P(KeyValueStoreTest, EntriesAreSortedByKeyBytesWithTheirValues) {
  store->SetInt("b", 2);
  // The first byte, 0xc3, must compare as unsigned; as a signed char it would be negative and sort
  // before the letters.
  store->SetString("\xc3\xa9t\xc3\xa9", "summer");  // UTF-8 sorts after ASCII
  store->SetFloat("B", 0.5f);
  store->SetInt("a", 1);
  store->SetString("", "empty key");
  store->SetInt("ab", 3);

  const std::vector<StoreEntry> entries = store->Entries();
  // Byte order, not alphabetical: the empty key leads, "B" (0x42) comes before "a" (0x61), and "a"
  // comes before "ab" because it is its prefix. The writes above are in another order on purpose.
  const std::vector<std::pair<std::string, StoreValue>> expected = {
      {"", StoreValue(std::string("empty key"))},
      {"B", StoreValue(0.5f)},
      {"a", StoreValue(1)},
      {"ab", StoreValue(3)},
      {"b", StoreValue(2)},
      {"\xc3\xa9t\xc3\xa9", StoreValue(std::string("summer"))},
  };
  // Stops the test on a size mismatch, so the loop can't index past the end of `entries`.
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].first) << i;
    EXPECT_EQ(entries[i].value, expected[i].second) << i;
  }
}

TEST_P(KeyValueStoreTest, FloatsReadBackBitForBit) {
  // Values that a conversion through text or arithmetic could lose: a rounded decimal, the sign of
  // zero, the smallest denormal, the infinities and NaN payloads.
  const std::uint32_t patterns[] = {
      Bits(0.1f), Bits(-0.0f), Bits(std::numeric_limits<float>::denorm_min()),
      Bits(std::numeric_limits<float>::max()), Bits(std::numeric_limits<float>::infinity()),
      Bits(-std::numeric_limits<float>::infinity()), 0x7fc00000u /* quiet NaN */,
      0xffc12345u /* negative quiet NaN with a payload */};
  for (const std::uint32_t bits : patterns) {
    store->SetFloat("f", FromBits(bits));
    // 7.0f is none of the patterns, so a read that fell back to the default would fail.
    EXPECT_EQ(Bits(store->GetFloat("f", 7.0f)), bits) << std::hex << bits;
  }
}

TEST_P(KeyValueStoreTest, KeysAndTextsAreKeptByteForByte) {
  // The explicit length keeps the NUL; without it the string would end there and be the same key
  // as "a" below.
  const std::string nul("a\0b", 3);
  // Quotes, a comment mark, a placeholder and a backslash would change meaning if a store pasted
  // keys or values into SQL or a format string.
  store->SetString("'); DROP TABLE kv; --", "?1 %s \\ '\"");
  store->SetInt(nul, 1);
  store->SetInt(std::string("a"), 2);
  // 0xff never occurs in valid UTF-8, so the text must be stored as bytes, without checking or
  // repair.
  store->SetString("text", std::string("x\0y\xff", 4));
  EXPECT_EQ(store->GetString("'); DROP TABLE kv; --"), "?1 %s \\ '\"");
  EXPECT_EQ(store->GetInt(nul), 1);
  EXPECT_EQ(store->GetInt("a"), 2);
  EXPECT_EQ(store->GetString("text"), std::string("x\0y\xff", 4));
}

const Backend kBackends[] = {
    {"Memory",
     [](const StoreTestFiles&, std::ostream&) -> std::unique_ptr<KeyValueStore> {
       return std::make_unique<engine::MemoryStore>();
     }},
#ifndef __EMSCRIPTEN__
    {"Sqlite",
     [](const StoreTestFiles& files, std::ostream& errors) -> std::unique_ptr<KeyValueStore> {
       // The database lies in the test's own `files`, so each test starts with no save.
       return engine::SqliteStore::Open(files.Path("save.db"), errors);
     }},
#endif
};

// Runs every TEST_P above once per backend and uses its name in place of an index.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

}  // namespace
