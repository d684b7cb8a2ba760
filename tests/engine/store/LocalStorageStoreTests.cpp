// The browser store over localStorage (WebAssembly only). Under node there is no localStorage,
// so each test puts a small stand-in on globalThis: a Map behind the Storage methods, which can
// also refuse writes as a full or private-mode storage does.
#ifdef __EMSCRIPTEN__

#include <gtest/gtest.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "engine/store/LocalStorageStore.h"

using namespace engine;

namespace {

void InstallStorage()
{
  emscripten_run_script(R"(
    const items = new Map();
    globalThis.localStorage = {
      refuse: false,
      get length() { return items.size; },
      key(i) { return i < items.size ? Array.from(items.keys())[i] : null; },
      getItem(k) { return items.has(k) ? items.get(k) : null; },
      setItem(k, v) {
        if (this.refuse) throw new Error("QuotaExceededError");
        items.set(String(k), String(v));
      },
      removeItem(k) { items.delete(k); },
    };
  )");
}

void RefuseWrites() { emscripten_run_script("globalThis.localStorage.refuse = true;"); }

// A JS string literal for plain test text.
std::string Quoted(const std::string& text)
{
  std::string out = "\"";
  for (char c : text) {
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

struct LocalStorageStoreTest : testing::Test {
  void SetUp() override { InstallStorage(); }
  void TearDown() override { emscripten_run_script("delete globalThis.localStorage;"); }
};

TEST_F(LocalStorageStoreTest, WritesGoStraightThroughAndAReloadReadsThemBack)
{
  {
    LocalStorageStore store;
    EXPECT_TRUE(store.isPersistent());
    store.SetInt("Cash", 1250);
    store.SetFloat("Speed", 0.1f);
    store.SetString("Name", "Rancher: \"Ann\" \xC3\xA9");
    EXPECT_EQ(Item("lasso-ranch/Cash"), "i:1250");  // no EndFrame needed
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
  EXPECT_EQ(ItemCount(), 1);  // only the other game's entry is left
  EXPECT_EQ(Item("other-game/Cash"), "i:5");
}

TEST_F(LocalStorageStoreTest, DeletesReachTheStorage)
{
  LocalStorageStore store;
  store.SetInt("Cash", 1);
  store.SetInt("Level", 2);
  store.DeleteKey("Cash");
  EXPECT_EQ(Item("lasso-ranch/Cash"), "<none>");
  EXPECT_EQ(LocalStorageStore().Entries().size(), 1u);
}

TEST_F(LocalStorageStoreTest, ARefusedWriteKeepsEverythingInMemory)
{
  LocalStorageStore store;
  store.SetInt("Cash", 10);
  RefuseWrites();
  store.SetInt("Cash", 20);
  store.SetString("Name", "Ann");
  EXPECT_FALSE(store.isPersistent());
  EXPECT_EQ(store.GetInt("Cash"), 20);
  EXPECT_EQ(store.GetString("Name"), "Ann");
  EXPECT_EQ(Item("lasso-ranch/Cash"), "i:10");  // the last write that was taken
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
    EXPECT_EQ(store.GetInt("Cash"), 5);
    EXPECT_FALSE(store.HasKey("Speed"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Cash"));
    emscripten_run_script("delete globalThis.localStorage;");
  }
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
