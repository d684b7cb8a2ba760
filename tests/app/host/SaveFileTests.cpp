// The save file: what is written reads back as the same store bit for bit, and a file that is not
// a whole, sound save is refused with a reason before anything in the store changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "app/host/SaveFile.h"
#include "engine/store/MemoryStore.h"

namespace {

// Checks the save format from both sides: entries of each value kind are written to text, parsed
// and compared, and texts broken in one way each must be refused with a matching reason.
// ExpectSameEntries is the shared comparison and works by position, so both lists must be in the
// same order. Write sorts by key, which is why expected lists are sorted first. The last test
// imports into a store that counts EndFrame calls, showing that a refused file changes nothing and
// a good one replaces everything in one frame.
std::uint32_t Bits(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Equal values, floats compared by their bits (NaN and -0 included).
void ExpectSameEntries(const std::vector<engine::StoreEntry>& a, const std::vector<engine::StoreEntry>& b)
{
    // ASSERT here because the loop indexes both lists by the same i. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].key, b[i].key);
        // The kinds must agree before the next line, as std::get<float> throws when the other
        // entry holds an int or a string.
        ASSERT_EQ(a[i].value.index(), b[i].value.index()) << a[i].key;
        // With ==, a NaN would differ from itself and -0.0f would pass for 0.0f.
        if (const float* f = std::get_if<float>(&a[i].value)) EXPECT_EQ(Bits(*f), Bits(std::get<float>(b[i].value))) << a[i].key;
        else EXPECT_EQ(a[i].value, b[i].value) << a[i].key;
    }
}

// A store that counts landed frames, to see an import land as one.
class CountingStore : public engine::MemoryStore {
public:
    int frames = 0;
    void EndFrame() override { ++frames; }
};

TEST(SaveFile, EveryKindOfValueReadsBackBitForBit)
{
    // Deliberately out of key order: "Sound" belongs before the "f/" keys, because 'S' is a
    // smaller byte than 'f', and the key with the accent belongs before the "s/" ones.
    const std::vector<engine::StoreEntry> entries = {
        {"#SAVE_KEY#_Cash", 2147483647},
        {"#SAVE_KEY#_Debt", std::numeric_limits<int>::min()},
        {"#SAVE_KEY#_PlayTime", 0.1f},
        {"#SAVE_KEY#_Speed", 540.0f},
        {"f/denormal", std::numeric_limits<float>::denorm_min()},
        {"f/inf", std::numeric_limits<float>::infinity()},
        {"f/max", std::numeric_limits<float>::max()},
        {"f/minus-inf", -std::numeric_limits<float>::infinity()},
        {"f/minus-zero", -0.0f},
        {"f/nan", std::numeric_limits<float>::quiet_NaN()},
        {"s/empty", std::string()},
        {"s/odd", std::string("quote \" back \\ new\nline tab\t \xc3\xa9 \xe2\x9c\x93")},
        {"Sound", std::string("x")},
        {"k\xc3\xa9y with spaces", 1},
    };
    const std::string text = SaveFile::Write(entries);
    const std::vector<engine::StoreEntry> read = SaveFile::Parse(text);
    std::vector<engine::StoreEntry> sorted = entries;
    // std::string orders by unsigned bytes, so the bytes of an accented letter come after plain
    // ASCII, whatever the locale.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    ExpectSameEntries(read, sorted);
    EXPECT_EQ(SaveFile::Write(read), text);  // the same file again, byte for byte
}

TEST(SaveFile, WritesOneEntryALineInKeyOrderWithTheLastValueOfAKey)
{
    // "b" comes twice with different kinds. The later string replaces the float 2.5, kind
    // included, so one "b" line is left.
    const std::vector<engine::StoreEntry> entries = {{"b", 2.5f}, {"a", 1}, {"b", std::string("later")}};
    EXPECT_EQ(SaveFile::Write(entries),
              "{\"format\":\"lasso-ranch-save\",\"version\":1,\"entries\":[\n"
              "[\"a\",\"int\",1],\n"
              "[\"b\",\"string\",\"later\"]\n"
              "]}\n");
    // An empty list closes on the header's line, with no newline between its brackets.
    EXPECT_EQ(SaveFile::Write(std::vector<engine::StoreEntry>{}), "{\"format\":\"lasso-ranch-save\",\"version\":1,\"entries\":[]}\n");
    EXPECT_TRUE(SaveFile::Parse(SaveFile::Write(std::vector<engine::StoreEntry>{})).empty());
}

TEST(SaveFile, RefusesWhatIsNoWholeSoundSave)
{
    // Stops just before the list, so each case using it adds its own list and the closing brace.
    const std::string head = "{\"format\":\"lasso-ranch-save\",\"version\":1,\"entries\":";
    struct Case {
        std::string text;
        std::string says;
    };
    // Limits are tried one step past: 2147483648 for an int, 257 bytes for a key, kMaxStringBytes
    // + 1 for a string. 18446744073709551615 is 2^64 - 1, which a careless narrowing would turn
    // into -1. The oversized file is all spaces and must be refused for its size, so that check
    // has to win over "not JSON".
    const std::vector<Case> cases = {
        {"", "not JSON"},
        {"{\"format\":\"lasso-ranch-save\",\"version\":1,\"entries\":[", "not JSON"},
        {"\x89PNG\r\n\x1a\n", "not JSON"},
        {"[1,2]", "no \"format\""},
        {"{\"replay\":\"lasso-ranch\",\"version\":1}", "no \"format\""},
        {"{\"format\":\"lasso-ranch-save\",\"version\":2,\"entries\":[]}", "version 2 is not one this game reads"},
        {"{\"format\":\"lasso-ranch-save\",\"entries\":[]}", "version null"},
        {"{\"format\":\"lasso-ranch-save\",\"version\":1}", "\"entries\" must be a list"},
        {head + "[],\"extra\":1}", "unknown field \"extra\""},
        {head + "[[\"a\",\"int\"]]}", "each entry must be"},
        {head + "[[1,\"int\",1]]}", "each entry must be"},
        {head + "[\"a\"]}", "each entry must be"},
        {head + "[[\"\",\"int\",1]]}", "a key is empty"},
        {head + "[[\"a\\u0000b\",\"int\",1]]}", "control character"},
        {head + "[[\"" + std::string(257, 'k') + "\",\"int\",1]]}", "longer than 256 bytes"},
        {head + "[[\"a\",\"bool\",true]]}", "must be \"int\", \"float\" or \"string\", not \"bool\""},
        {head + "[[\"a\",\"int\",2147483648]]}", "fits 32 bits"},
        {head + "[[\"a\",\"int\",-2147483649]]}", "fits 32 bits"},
        {head + "[[\"a\",\"int\",18446744073709551615]]}", "fits 32 bits"},
        {head + "[[\"a\",\"int\",1.5]]}", "fits 32 bits"},
        {head + "[[\"a\",\"int\",\"1\"]]}", "fits 32 bits"},
        {head + "[[\"a\",\"float\",\"fast\"]]}", "must be a number"},
        {head + "[[\"a\",\"float\",1e39]]}", "beyond a float's range"},
        {head + "[[\"a\",\"string\",5]]}", "must be a string"},
        {head + "[[\"a\",\"string\",\"" + std::string(SaveFile::kMaxStringBytes + 1, 's') + "\"]]}", "longer than 65536 bytes"},
        {head + "[[\"b\",\"int\",1],[\"a\",\"int\",1],[\"b\",\"float\",2]]}", "\"b\" is listed twice"},
        {std::string(SaveFile::kMaxFileBytes + 1, ' '), "larger than 4 MB"},
    };
    for (const Case& c : cases) {
        try {
            SaveFile::Parse(c.text);
            // Reached only when Parse returns. It doesn't stop the loop, so the remaining cases
            // still run; the text is cut to 80 bytes because some cases are huge.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
        } catch (const SaveFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.text.substr(0, 80) << "\n said: " << error.what();
        }
    }
    std::string many = head + "[";
    // The <= makes kMaxEntries + 1 entries, one too many. Numbered keys k0, k1 and so on keep the
    // duplicate-key refusal from being what throws.
    for (std::size_t i = 0; i <= SaveFile::kMaxEntries; ++i) many += (i ? ",[\"k" : "[\"k") + std::to_string(i) + "\",\"int\",1]";
    EXPECT_THROW(SaveFile::Parse(many + "]}"), SaveFileError);
}

TEST(SaveFile, ImportReplacesTheWholeStoreInOneFrameOrLeavesItAlone)
{
    CountingStore store;
    store.SetInt("#SAVE_KEY#_Cash", 7);
    // The imported save lacks this key, so it tells a replacement from a merge.
    store.SetString("only-here", "gone after a good import");
    const std::vector<engine::StoreEntry> before = store.Entries();

    // Sound up to its last entry: nothing may land.
    const std::string bad = "{\"format\":\"lasso-ranch-save\",\"version\":1,\"entries\":[\n[\"#SAVE_KEY#_Cash\",\"int\",900],\n[\"x\",\"int\",\"no\"]\n]}";
    // The first entry is valid and would set cash to 900. An import that wrote while it parsed
    // would leave that 900 behind when the second entry fails.
    EXPECT_THROW(SaveFile::Import(store, bad), SaveFileError);
    ExpectSameEntries(store.Entries(), before);
    EXPECT_EQ(store.frames, 0);

    engine::MemoryStore other;
    other.SetInt("#SAVE_KEY#_Cash", 900);
    other.SetFloat("#SAVE_KEY#_PlayTime", 12.25f);
    SaveFile::Import(store, SaveFile::Write(other));
    // Cash is now 900, the play time 12.25, and "only-here" is gone.
    ExpectSameEntries(store.Entries(), other.Entries());
    EXPECT_EQ(store.frames, 1);
}

}  // namespace
