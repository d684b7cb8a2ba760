// The browser store over localStorage (WebAssembly only). Under node there is no localStorage,
// so each test puts a small stand-in on globalThis: a Map behind the Storage methods, which can
// also refuse writes as a full or private-mode storage does, or stop taking them after a number
// of writes as a page that dies in the middle of a frame does.
#ifdef __EMSCRIPTEN__

#include <gtest/gtest.h>
#include <emscripten/emscripten.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/store/LocalStorageStore.h"

using namespace engine;

namespace {

void InstallStorage()
{
  emscripten_run_script(R"(
    const items = new Map();
    globalThis.localStorage = {
      refuse: false,
      writesLeft: Infinity,
      get length() { return items.size; },
      key(i) { return i < items.size ? Array.from(items.keys())[i] : null; },
      getItem(k) { return items.has(k) ? items.get(k) : null; },
      setItem(k, v) {
        if (this.refuse || this.writesLeft <= 0) throw new Error("QuotaExceededError");
        --this.writesLeft;
        items.set(String(k), String(v));
      },
      removeItem(k) {
        if (this.writesLeft <= 0) throw new Error("the page is gone");
        --this.writesLeft;
        items.delete(k);
      },
      dump() { return JSON.stringify(Array.from(items.entries()).sort()); },
    };
  )");
}

void RefuseWrites() { emscripten_run_script("globalThis.localStorage.refuse = true;"); }

// The page dies after `count` more writes (setItem or removeItem): every later one is lost.
void DieAfterWrites(int count)
{
  emscripten_run_script(("globalThis.localStorage.writesLeft = " + std::to_string(count) + ";").c_str());
}

void Revive() { emscripten_run_script("globalThis.localStorage.writesLeft = Infinity;"); }

// Every item in localStorage, sorted, as one text.
std::string Dump() { return emscripten_run_script_string("globalThis.localStorage.dump()"); }

// A JS string literal for test text.
std::string Quoted(const std::string& text)
{
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\t') {
      out += "\\t";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void Put(const std::string& key, const std::string& value)
{
  emscripten_run_script(("globalThis.localStorage.setItem(" + Quoted(key) + ", " + Quoted(value) + ");").c_str());
}

std::string Item(const std::string& key)
{
  const std::string script = "(() => { const v = globalThis.localStorage.getItem(" + Quoted(key) +
                             "); return v === null ? '<none>' : v; })()";
  return emscripten_run_script_string(script.c_str());
}

int ItemCount() { return emscripten_run_script_int("globalThis.localStorage.length"); }

// Puts back the items of a Dump() into a fresh storage.
void Restore(const std::string& dump)
{
  InstallStorage();
  emscripten_run_script(("for (const [k, v] of JSON.parse(" + Quoted(dump) + ")) globalThis.localStorage.setItem(k, v);").c_str());
}

struct LocalStorageStoreTest : testing::Test {
  void SetUp() override { InstallStorage(); }
  void TearDown() override { emscripten_run_script("delete globalThis.localStorage;"); }
};

TEST_F(LocalStorageStoreTest, AFramesWritesLandAtItsEndAndAReloadReadsThemBack)
{
  {
    LocalStorageStore store;
    EXPECT_TRUE(store.isPersistent());
    store.SetInt("Cash", 1250);
    store.SetFloat("Speed", 0.1f);
    store.SetString("Name", "Rancher: \"Ann\" \xC3\xA9");
    EXPECT_EQ(store.GetInt("Cash"), 1250);  // reads see the frame at once
    EXPECT_EQ(ItemCount(), 0);
    store.EndFrame();
    EXPECT_EQ(Item("lasso-ranch/Cash"), "i:1250");
    EXPECT_EQ(ItemCount(), 3);  // and no journal is left behind
  }
  LocalStorageStore reloaded;
  EXPECT_EQ(reloaded.GetInt("Cash"), 1250);
  EXPECT_EQ(reloaded.GetFloat("Speed"), 0.1f);  // exact, not just close
  EXPECT_EQ(reloaded.GetString("Name"), "Rancher: \"Ann\" \xC3\xA9");
  EXPECT_EQ(reloaded.Entries().size(), 3u);
}

TEST_F(LocalStorageStoreTest, AReadOfAnotherTypeGivesTheDefault)
{
  LocalStorageStore store;
  store.SetInt("Level", 3);
  EXPECT_EQ(store.GetFloat("Level", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("Level", "none"), "none");
  EXPECT_TRUE(store.HasKey("Level"));
  store.SetString("Level", "three");
  EXPECT_EQ(LocalStorageStore().GetInt("Level", -1), -1);
}

TEST_F(LocalStorageStoreTest, SkipsDamagedAndForeignEntriesAndLeavesThemAlone)
{
  const char* damaged[][2] = {
      {"lasso-ranch/a", "garbage"}, {"lasso-ranch/b", "i:12abc"}, {"lasso-ranch/c", "i:"},
      {"lasso-ranch/d", "f:x"},     {"lasso-ranch/e", "q:1"},     {"lasso-ranch/f", "i: 5"},
      {"lasso-ranch/g", "i:99999999999"}, {"lasso-ranch/h", ""},
  };
  for (const auto& entry : damaged) Put(entry[0], entry[1]);
  Put("other-game/Cash", "i:5");
  Put("lasso-ranch/ok", "s:");
  Put("lasso-ranch/neg", "i:-7");
  Put("lasso-ranch/big", "f:1e30");

  LocalStorageStore store;
  EXPECT_TRUE(store.isPersistent());
  EXPECT_EQ(store.Entries().size(), 3u);
  EXPECT_TRUE(store.HasKey("ok"));
  EXPECT_EQ(store.GetInt("neg"), -7);
  EXPECT_EQ(store.GetFloat("big"), 1e30f);
  for (const auto& entry : damaged) EXPECT_FALSE(store.HasKey(std::string(entry[0]).substr(12))) << entry[1];
  EXPECT_FALSE(store.HasKey("other-game/Cash"));

  store.DeleteAll();
  store.EndFrame();
  EXPECT_EQ(ItemCount(), 1);  // only the other game's entry is left
  EXPECT_EQ(Item("other-game/Cash"), "i:5");
}

TEST_F(LocalStorageStoreTest, DeletesReachTheStorage)
{
  LocalStorageStore store;
  store.SetInt("Cash", 1);
  store.SetInt("Level", 2);
  store.EndFrame();
  store.DeleteKey("Cash");
  store.EndFrame();
  EXPECT_EQ(Item("lasso-ranch/Cash"), "<none>");
  EXPECT_EQ(LocalStorageStore().Entries().size(), 1u);
}

TEST_F(LocalStorageStoreTest, ARefusedWriteKeepsEverythingInMemory)
{
  LocalStorageStore store;
  store.SetInt("Cash", 10);
  store.EndFrame();
  RefuseWrites();
  store.SetInt("Cash", 20);
  store.SetString("Name", "Ann");
  store.EndFrame();
  EXPECT_FALSE(store.isPersistent());
  EXPECT_EQ(store.GetInt("Cash"), 20);
  EXPECT_EQ(store.GetString("Name"), "Ann");
  EXPECT_EQ(Item("lasso-ranch/Cash"), "i:10");  // the last frame that was taken
  EXPECT_EQ(Item("lasso-ranch/Name"), "<none>");
}

TEST_F(LocalStorageStoreTest, WorksInMemoryWithoutLocalStorage)
{
  const char* unusable[] = {
      "delete globalThis.localStorage;",
      "Object.defineProperty(globalThis, 'localStorage', {configurable: true, get() { throw new Error('SecurityError'); }});",
  };
  for (const char* script : unusable) {
    emscripten_run_script(script);
    LocalStorageStore store;
    EXPECT_FALSE(store.isPersistent()) << script;
    store.SetInt("Cash", 5);
    store.SetFloat("Speed", 2.0f);
    store.DeleteKey("Speed");
    store.EndFrame();
    EXPECT_EQ(store.GetInt("Cash"), 5);
    EXPECT_FALSE(store.HasKey("Speed"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Cash"));
    emscripten_run_script("delete globalThis.localStorage;");
  }
}

using FrameChanges = LocalStorageStore::FrameChanges;

FrameChanges Changes(bool clearAll, std::initializer_list<std::pair<const std::string, std::optional<StoreValue>>> values)
{
  FrameChanges changes;
  changes.clearAll = clearAll;
  changes.values = values;
  return changes;
}

// One frame of the game: the price paid on a pad and the cash it came from change together,
// a key goes and a new one comes.
void PlayFrame(LocalStorageStore& store)
{
  store.SetInt("Cash", 40);
  store.SetInt("Paid_0", 60);
  store.DeleteKey("Tutorial");
  store.SetString("Pad", "open\nnow");
}

TEST_F(LocalStorageStoreTest, APageThatDiesWhileAFrameLandsIsFoundWithTheWholeFrameOrNoneOfIt)
{
  {
    LocalStorageStore store;
    store.SetInt("Cash", 100);
    store.SetInt("Paid_0", 0);
    store.SetInt("Tutorial", 3);
    store.EndFrame();
  }
  const std::string before = Dump();
  std::string after;
  {
    LocalStorageStore store;
    PlayFrame(store);
    store.EndFrame();
    after = Dump();
  }
  // Landing that frame takes six writes: the journal, four items, the journal's removal. The page
  // dies after each number of them in turn; the next start must find one frame or the other.
  for (int writes = 0; writes <= 6; ++writes) {
    InstallStorage();
    Restore(before);
    {
      LocalStorageStore store;
      PlayFrame(store);
      DieAfterWrites(writes);
      store.EndFrame();
    }
    Revive();
    const bool landed = writes >= 1;  // once the journal is written the frame is whole
    LocalStorageStore reopened;
    EXPECT_EQ(reopened.GetInt("Cash"), landed ? 40 : 100) << writes << " writes";
    EXPECT_EQ(reopened.GetInt("Paid_0"), landed ? 60 : 0) << writes << " writes";
    EXPECT_EQ(reopened.HasKey("Tutorial"), !landed) << writes << " writes";
    EXPECT_EQ(reopened.GetString("Pad"), landed ? "open\nnow" : "") << writes << " writes";
    EXPECT_EQ(Dump(), landed ? after : before) << writes << " writes";  // the start finished the frame
  }
}

TEST_F(LocalStorageStoreTest, ADeleteAllLandsWithTheFrameItBelongsTo)
{
  Put("other-game/Cash", "i:5");
  {
    LocalStorageStore store;
    store.SetInt("Cash", 100);
    store.SetInt("Level", 4);
    store.EndFrame();
  }
  {
    LocalStorageStore store;
    store.SetInt("Level", 5);
    store.DeleteAll();  // the player's reset, then the fresh game's first value
    store.SetInt("Cash", 0);
    DieAfterWrites(2);  // the journal and the clear's first removal
    store.EndFrame();
  }
  Revive();
  LocalStorageStore reopened;
  ASSERT_EQ(reopened.Entries().size(), 1u);
  EXPECT_EQ(reopened.GetInt("Cash", -1), 0);
  EXPECT_EQ(Item("lasso-ranch/Level"), "<none>");
  EXPECT_EQ(Item("other-game/Cash"), "i:5");
}

TEST_F(LocalStorageStoreTest, ADamagedJournalIsDroppedAndTheItemsLoad)
{
  Put("lasso-ranch/Cash", "i:100");
  Put(LocalStorageStore::JournalKeyFor("lasso-ranch/"), "lasso-journal 1\nset Cash\ti:40\n");  // no end: not ours
  LocalStorageStore store;
  EXPECT_TRUE(store.isPersistent());
  EXPECT_EQ(store.GetInt("Cash"), 100);
  EXPECT_EQ(ItemCount(), 1);
}

TEST_F(LocalStorageStoreTest, AReadCopyLoadsTheSaveAndNeverWrites)
{
  Put("lasso-ranch/Cash", "i:100");
  Put("lasso-ranch/Level", "i:2");
  FrameChanges unfinished;
  unfinished.values["Cash"] = 40;
  unfinished.values["Paid_0"] = 60;
  Put(LocalStorageStore::JournalKeyFor("lasso-ranch/"), LocalStorageStore::EncodeJournal(unfinished));
  const std::string before = Dump();

  LocalStorageStore copy(LocalStorageStore::kDefaultPrefix, LocalStorageStore::Access::ReadCopy);
  EXPECT_TRUE(copy.isReadCopy());
  EXPECT_FALSE(copy.isPersistent());
  EXPECT_EQ(copy.GetInt("Cash"), 40);  // the owner's unfinished frame is read, and left to the owner
  EXPECT_EQ(copy.GetInt("Paid_0"), 60);
  copy.SetInt("Cash", 7);
  copy.DeleteKey("Level");
  copy.EndFrame();
  copy.DeleteAll();
  copy.SetString("Name", "Ann");
  copy.EndFrame();
  EXPECT_EQ(copy.GetString("Name"), "Ann");  // it plays on in memory
  EXPECT_EQ(Dump(), before);
}

TEST(LocalStorageStoreJournal, RoundTripsEveryKindOfFrame)
{
  const FrameChanges frames[] = {
      Changes(false, {}),
      Changes(true, {}),
      Changes(true, {{"Cash", 0}}),
      Changes(false, {{"Cash", 40}, {"Paid_0", 60}, {"Tutorial", std::nullopt}}),
      Changes(false, {{"Speed", 0.1f}, {"Name", std::string("a\tb\nc\\d\re \xC3\xA9")}, {"", std::string()}}),
      Changes(false, {{"key\twith\ttabs", 1}, {"end 1", 2}, {"clear", std::nullopt}, {"line\nbreak\\", std::nullopt}}),
  };
  for (const FrameChanges& frame : frames) {
    const std::string text = LocalStorageStore::EncodeJournal(frame);
    FrameChanges back;
    ASSERT_TRUE(LocalStorageStore::DecodeJournal(text, back)) << text;
    EXPECT_EQ(back, frame) << text;
  }
}

TEST(LocalStorageStoreJournal, RefusesTextThatIsNoWholeJournal)
{
  const std::string whole = LocalStorageStore::EncodeJournal(Changes(true, {{"Cash", 40}, {"Paid_0", 60}, {"Old", std::nullopt}}));
  FrameChanges out;
  ASSERT_TRUE(LocalStorageStore::DecodeJournal(whole, out));
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(LocalStorageStore::DecodeJournal(whole.substr(0, size), out)) << "cut to " << size << " bytes";

  const char* damaged[] = {
      "lasso-journal 2\nend 0\n",                     // another format
      "lasso-journal 1\nset Cash\ti:40\nend 2\n",     // a record missing
      "lasso-journal 1\nset Cash\ti:40\nend 0\n",     // a record too many
      "lasso-journal 1\nend 0\nset Cash\ti:40\n",     // after the end
      "lasso-journal 1\nend 0\nend 0\n",
      "lasso-journal 1\nset Cash\ti:4x\nend 1\n",     // an entry that is none
      "lasso-journal 1\nset Cash i:40\nend 1\n",      // no tab
      "lasso-journal 1\nset Ca\\sh\ti:40\nend 1\n",   // an unknown escape
      "lasso-journal 1\nremove Cash\\\nend 1\n",      // a dangling one
      "lasso-journal 1\nset Cash\ti:1\nclear\nend 2\n",  // the clear comes first or not at all
      "lasso-journal 1\nset Cash\ti:1\nremove Cash\nend 2\n",  // a key twice
      "lasso-journal 1\nput Cash\ti:1\nend 1\n",
      "lasso-journal 1\r\nend 0\r\n",
      "",
  };
  for (const char* text : damaged) EXPECT_FALSE(LocalStorageStore::DecodeJournal(text, out)) << text;
  EXPECT_EQ(out, Changes(true, {{"Cash", 40}, {"Paid_0", 60}, {"Old", std::nullopt}}));  // untouched by a refusal
}

TEST(LocalStorageStoreEncoding, TypedTextRoundTrips)
{
  const StoreValue values[] = {0, -2147483647 - 1, 2147483647, 0.0f, -0.5f, 3.14159274f, 1e-38f,
                               std::string(), std::string("s:nested"), std::string("line\nbreak")};
  for (const StoreValue& value : values) {
    StoreValue back;
    ASSERT_TRUE(LocalStorageStore::Decode(LocalStorageStore::Encode(value), back)) << LocalStorageStore::Encode(value);
    EXPECT_EQ(back, value) << LocalStorageStore::Encode(value);
  }
}

}  // namespace

#endif
