// The save file: what survives a close, a crash, a full disk, and a place that cannot hold a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

#include "engine/store/SqliteStore.h"
#include "tests/engine/store/SqliteTestFiles.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

using engine::SqliteStore;
using engine::StoreValue;

// Copying the bytes keeps the pattern exactly as given, which a conversion from a number would
// not. A NaN can therefore carry chosen payload bits.
float FromBits(std::uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Types are compared first, so an int 4 never equals a float 4. Floats are then compared byte by
// byte, because == calls a NaN unequal to itself and takes -0.0 for 0.0. Ints and strings need
// only ==.
bool SameBits(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (std::holds_alternative<float>(a)) {
    const float x = std::get<float>(a);
    const float y = std::get<float>(b);
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}

// A frame's text is long and made from its number, so a torn or stale value cannot pass for it.
std::string FrameText(int frame) {
  // Each piece depends on the length so far, so the text differs along its whole length. For frame
  // 1 the text starts as 8 characters, "frame 1:", and the first piece added is 7919 + 8 = 7927.
  std::string text = "frame " + std::to_string(frame) + ":";
  while (text.size() < 12000) text += std::to_string(frame * 7919 + static_cast<int>(text.size()));
  return text;
}

// Runs `body` in a forked child and returns its exit status; `body` must end with _exit or a signal.
template <typename Body>
int RunInChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    // _exit runs no destructors, so the child's copy of the fixture does not delete the folder
    // that the parent still has to inspect.
    _exit(0);
  }
  // The caller gets the raw wait status and has to take it apart with WIFEXITED, WIFSIGNALED and
  // their companions.
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Gives each test its own folder, one save path in it and a stream that collects the store's
// messages. Tests where nothing should go wrong expect that stream to stay empty.
class SqliteStoreTest : public testing::Test {
protected:
  StoreTestFiles files;
  // Built from files, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  std::string path = files.Path("save.db");
  std::ostringstream errors;

  std::unique_ptr<SqliteStore> Reopen() { return SqliteStore::Open(path, errors); }
};

TEST_F(SqliteStoreTest, EveryValueSurvivesCloseAndReopen) {
  // Strings holding a zero byte are built with an explicit length, since they would otherwise end
  // at that byte. The key with a quote would break any SQL statement that had the key pasted into
  // its text.
  const std::pair<std::string, StoreValue> values[] = {
      {"#SAVE_KEY#_Cash", StoreValue(1250)},
      {"min", StoreValue(std::numeric_limits<int>::min())},
      {"max", StoreValue(std::numeric_limits<int>::max())},
      {"speed", StoreValue(0.6f)},
      {"negative zero", StoreValue(-0.0f)},
      {"tiny", StoreValue(std::numeric_limits<float>::denorm_min())},
      {"infinite", StoreValue(-std::numeric_limits<float>::infinity())},
      {"nan with payload", StoreValue(FromBits(0x7fa12345u))},
      {"empty", StoreValue(std::string())},
      {"bytes", StoreValue(std::string("a\0\xff\xc3\xa9", 5))},
      {"long", StoreValue(std::string(1 << 20, 'x'))},
      {std::string("k\0ey", 4), StoreValue(4)},
      {"'); DELETE FROM kv; --", StoreValue(std::string("'"))},
  };
  {
    // The inner block destroys this store before the next one opens, so what is read back comes
    // from the file and not from this object's memory.
    auto store = Reopen();
    ASSERT_TRUE(store->IsPersistent());
    for (const auto& [key, value] : values) {
      // The init-capture gives key a name of its own, because before C++20 a lambda cannot capture
      // a structured binding directly. The visit picks the setter that matches the type held by
      // the variant.
      std::visit([&, &key = key](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) store->SetInt(key, v);
        else if constexpr (std::is_same_v<T, float>) store->SetFloat(key, v);
        else store->SetString(key, v);
      }, value);
    }
    store->EndFrame();
  }
  const auto store = Reopen();
  const auto entries = store->Entries();
  // The keys in the table all differ, so an equal count together with finding each pair below also
  // rules out extra entries.
  ASSERT_EQ(entries.size(), std::size(values));
  for (const auto& [key, value] : values) {
    bool found = false;
    // Searches all entries for each pair, so the test does not depend on the order in which
    // Entries returns them.
    for (const auto& entry : entries) found = found || (entry.key == key && SameBits(entry.value, value));
    EXPECT_TRUE(found) << key;
  }
  EXPECT_EQ(errors.str(), "");
}

TEST_F(SqliteStoreTest, TypeChangesAndDeletionsSurviveReopen) {
  {
    auto store = Reopen();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->EndFrame();
    store->SetString("a", "one");
    store->DeleteKey("b");
    store->EndFrame();
  }
  {
    auto store = Reopen();
    EXPECT_EQ(store->GetString("a"), "one");
    // The key now holds a string, so asking for an int gives the fallback. A 1 here would mean the
    // old int had outlived the type change.
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
    // Clearing and then setting within one frame must keep that order on disk: only "d" may be
    // left, with neither "a" nor "c" coming back.
    store->DeleteAll();
    store->SetInt("d", 4);
    store->EndFrame();
  }
  const auto store = Reopen();
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("d"), 4);
  EXPECT_EQ(errors.str(), "");
}

TEST_F(SqliteStoreTest, CreatesMissingFoldersAndRefusesAnEmptyFile) {
  const std::string nested = files.Path("a/b/c/save.db");
  // The temporary store is destroyed at the end of this statement, and that alone writes the
  // value, as no EndFrame is called. The next line can then open the same file anew.
  SqliteStore::Open(nested, errors)->SetInt("x", 1);
  EXPECT_EQ(SqliteStore::Open(nested, errors)->GetInt("x"), 1);
  EXPECT_EQ(errors.str(), "");

  // An empty file is not a save (a fresh save is never empty): it stays as it is.
  StoreTestFiles::WriteBytes(path, "");
  const engine::SqliteStoreOpen opened = SqliteStore::OpenSave(path, errors);
  EXPECT_EQ(opened.outcome, engine::SaveOpenOutcome::Refused);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_EQ(LineCount(errors.str()), 1) << errors.str();
  EXPECT_NE(errors.str().find("empty"), std::string::npos) << errors.str();
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  // The prefix would also match side files such as save.db-journal, so this shows that the refusal
  // left nothing beside the file.
  EXPECT_EQ(files.NamesStartingWith("save.db"), std::vector<std::string>{"save.db"});
}

// A killed process keeps every frame that ended and nothing of the frame it was in.
TEST_F(SqliteStoreTest, AKilledProcessKeepsEndedFramesOnly) {
  const int status = RunInChild([&] {
    auto store = SqliteStore::Open(path, errors);
    store->SetInt("cash", 100);
    store->SetString("note", "first");
    store->EndFrame();
    store->SetInt("cash", 70);
    store->SetInt("level", 2);
    store->DeleteKey("note");
    // SIGKILL cannot be caught, so the store's destructor does not run and the second frame stays
    // unfinished. Were it kept, cash would read 70 and the note would be gone.
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = Reopen();
  EXPECT_EQ(store->GetInt("cash"), 100);
  EXPECT_EQ(store->GetString("note"), "first");
  EXPECT_FALSE(store->HasKey("level"));

  // Closing the store properly ends its frame too.
  store->SetInt("level", 3);
  store.reset();
  EXPECT_EQ(Reopen()->GetInt("level"), 3);
  EXPECT_EQ(errors.str(), "");
}

TEST_F(SqliteStoreTest, KillNineMidWayLeavesWholeValuesOfAPrefixOfFrames) {
  // The three delays, in microseconds, let the kill land at different points of the child's
  // writing.
  for (const int delayUs : {0, 1500, 4000}) {
    // Each round starts without the previous save; otherwise its frames would mix with the new
    // ones and upset the counts below.
    std::filesystem::remove(path);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      std::ostringstream ignored;
      auto store = SqliteStore::Open(path, ignored);
      // The loop has no end of its own: the child leaves it by the parent's kill, or by _exit(2)
      // if the pipe write fails. Each frame adds one key and overwrites three shared ones, so
      // values from different frames would disagree.
      for (int frame = 1;; ++frame) {
        store->SetString("frame" + std::to_string(frame), FrameText(frame));
        store->SetString("latest", FrameText(frame));
        store->SetFloat("progress", static_cast<float>(frame) / 3.0f);
        store->SetInt("last", frame);
        store->EndFrame();
        // The byte is sent after the fifth EndFrame has returned, which is why the parent may
        // insist on at least five frames later.
        if (frame == 5 && write(ready[1], "r", 1) != 1) _exit(2);
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking forever.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    usleep(delayUs);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto store = Reopen();
    const int last = store->GetInt("last", -1);
    ASSERT_GE(last, 5) << delayUs;
    EXPECT_EQ(store->GetString("latest"), FrameText(last));
    EXPECT_EQ(store->GetFloat("progress"), static_cast<float>(last) / 3.0f);
    for (int frame = 1; frame <= last; ++frame) {
      ASSERT_EQ(store->GetString("frame" + std::to_string(frame)), FrameText(frame)) << frame;
    }
    EXPECT_FALSE(store->HasKey("frame" + std::to_string(last + 1)));
    // One key per frame plus "latest", "progress" and "last": with last = 5 that makes 8 entries.
    EXPECT_EQ(store->Entries().size(), static_cast<std::size_t>(last) + 3);
  }
  EXPECT_EQ(errors.str(), "");
}

// A write past the file size limit fails like a full disk; the store carries on from memory and writes
// everything out once the disk takes writes again: a while later, or when it closes. Each failure and each
// recovery is one line.
TEST_F(SqliteStoreTest, AFullDiskKeepsValuesInMemoryAndCatchesUpLater) {
  const std::string big(1 << 20, 'b');
  const int status = RunInChild([&] {
    // By default this signal kills the process. Once it is ignored, a write beyond the limit
    // returns an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    rlimit tight = normal;
    // 256 KiB is too little for the 1 MiB value. Only the soft limit is lowered, so the process
    // may raise it again without special rights. The limit covers the whole process, hence the
    // child.
    tight.rlim_cur = 256 * 1024;
    std::ostringstream childErrors;
    {
      auto store = SqliteStore::Open(path, childErrors);
      store->SetInt("before", 1);
      store->EndFrame();

      setrlimit(RLIMIT_FSIZE, &tight);
      store->SetString("big", big);
      store->EndFrame();
      store->SetInt("during", 2);
      store->EndFrame();
      // Every check has its own exit code, so the status seen by the parent tells which one
      // failed.
      if (store->GetString("big") != big || store->GetInt("during") != 2) _exit(10);
      // Two frames have ended under the limit, yet there is one line: a failure that lasts is not
      // reported again for each frame.
      if (LineCount(childErrors.str()) != 1 || childErrors.str().find(path) == std::string::npos) _exit(11);

      setrlimit(RLIMIT_FSIZE, &normal);
      store->SetInt("after", 3);
      // These frames change nothing; they only give the store time to try again. The file is then
      // read from outside while the store is still open, so closing cannot be what wrote the
      // value.
      for (int frame = 0; frame < 700; ++frame) store->EndFrame();
      if (ReadOutside(path, "after") != "3") _exit(12);
      if (LineCount(childErrors.str()) != 2 || childErrors.str().find("is being written again") == std::string::npos) {
        _exit(14);
      }

      setrlimit(RLIMIT_FSIZE, &tight);
      store->SetString("big again", big);
      store->EndFrame();
      // The limit is lifted without another EndFrame, so it falls to the destructor to write the
      // value. childErrors is declared outside the block and can still take the line this
      // produces, the fourth after two failures and one recovery.
      setrlimit(RLIMIT_FSIZE, &normal);
    }
    _exit(LineCount(childErrors.str()) == 4 ? 0 : 13);
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  const auto store = Reopen();
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->GetString("big"), big);
  EXPECT_EQ(store->GetInt("during"), 2);
  EXPECT_EQ(store->GetInt("after"), 3);
  EXPECT_EQ(store->GetString("big again"), big);
  EXPECT_EQ(errors.str(), "");
}

TEST_F(SqliteStoreTest, APlaceThatCannotHoldASaveKeepsProgressInMemory) {
  struct Case {
    const char* name;
    std::string path;
    // Puts the obstacle in place just before its own case runs, not while the table is being
    // built.
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"directory at the path", files.Path("save.db"),
       [&] { std::filesystem::create_directory(files.Path("save.db")); }},
      {"file where the folder should be", files.Path("blocker/save.db"),
       [&] { StoreTestFiles::WriteBytes(files.Path("blocker"), "not a folder"); }},
      {"pipe at the path", files.Path("pipe.db"), [&] { ASSERT_EQ(mkfifo(files.Path("pipe.db").c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    c.prepare();
    std::ostringstream lines;
    auto store = SqliteStore::Open(c.path, lines);
    EXPECT_FALSE(store->IsPersistent()) << c.name;
    EXPECT_EQ(LineCount(lines.str()), 1) << c.name << ": " << lines.str();
    // Cutting the path at its last slash leaves the folder, which the message has to name.
    EXPECT_NE(lines.str().find(c.path.substr(0, c.path.rfind('/'))), std::string::npos) << lines.str();
    EXPECT_NE(lines.str().find("progress will not be kept"), std::string::npos) << lines.str();

    store->SetInt("cash", 5);
    store->EndFrame();
    EXPECT_EQ(store->GetInt("cash"), 5) << c.name;
    // Closing a store that lives in memory must not report the same trouble a second time.
    store.reset();
    EXPECT_EQ(LineCount(lines.str()), 1) << c.name;
  }
  // The obstacles themselves have to come through untouched: the folder still empty, the blocking
  // file with its text, the pipe still a pipe.
  EXPECT_TRUE(std::filesystem::is_directory(files.Path("save.db")));
  EXPECT_TRUE(std::filesystem::is_empty(files.Path("save.db")));
  EXPECT_EQ(StoreTestFiles::ReadBytes(files.Path("blocker")), "not a folder");
  EXPECT_TRUE(std::filesystem::is_fifo(files.Path("pipe.db")));
}

}  // namespace
