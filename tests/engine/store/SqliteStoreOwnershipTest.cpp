// One game owns a save at a time; a save it cannot write still shows its progress and is written as soon
// as it can be; writes touch only the keys the game changed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/store/SqliteStore.h"
#include "tests/engine/store/SqliteTestFiles.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

using engine::SaveOpenOutcome;
using engine::SqliteStore;
using engine::SqliteStoreOpen;

// Upper bound, in EndFrame calls, on how long a store that could not write may take to try again.
// The tests run this many frames after writing becomes possible and expect the save to be
// persistent by then.
constexpr int kRetryFrames = 600;

void EndFrames(SqliteStore& store, int frames) {
  for (int frame = 0; frame < frames; ++frame) store.EndFrame();
}

// A one-byte message between two processes, to take turns.
class Turns {
  // In each pair [0] is the read end and [1] the write end. -1 marks a descriptor that is not
  // open, which CloseAll skips.
  int toChild[2] = {-1, -1};
  int toParent[2] = {-1, -1};

public:
  Turns() {
    if (pipe(toChild) != 0 || pipe(toParent) != 0) ADD_FAILURE() << "pipe failed";
  }
  ~Turns() { CloseAll({&toChild[0], &toChild[1], &toParent[0], &toParent[1]}); }
  // Takes pointers so that each closed descriptor can be set to -1. The destructor runs over all
  // four again after BecomeChild or BecomeParent, and without the reset it would close numbers
  // that may by then belong to another file.
  static void CloseAll(std::initializer_list<int*> fds) {
    for (int* fd : fds) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }
  // Each side closes the other's ends, so a side that dies unblocks the one waiting for it.
  void BecomeChild() { CloseAll({&toChild[1], &toParent[0]}); }
  // After fork both processes hold all four descriptors. A read reports end of file only when
  // every copy of the write end is closed, so the parent has to give up its own toParent[1] to
  // notice a dead child.
  void BecomeParent() { CloseAll({&toChild[0], &toParent[1]}); }
  bool TellParent() { return write(toParent[1], "t", 1) == 1; }
  bool TellChild() { return write(toChild[1], "t", 1) == 1; }
  // Blocks until a byte arrives. If the other side is gone, read returns 0 and the result is
  // false, so a broken turn ends the test instead of hanging it.
  bool WaitForParent() {
    char c = 0;
    return read(toChild[0], &c, 1) == 1;
  }
  bool WaitForChild() {
    char c = 0;
    return read(toParent[0], &c, 1) == 1;
  }
};

class SqliteStoreOwnershipTest : public testing::Test {
protected:
  // Must stay declared before path, whose initializer calls files.Path; members are initialized in
  // declaration order.
  StoreTestFiles files;
  std::string path = files.Path("save.db");
  // Collects what the opens that should be quiet report; the tests end by expecting it to be
  // empty.
  std::ostringstream errors;
};

TEST_F(SqliteStoreOwnershipTest, ASecondOpenIsToldTheSaveIsInUseAndACopyNeverWrites) {
  SqliteStoreOpen owner = SqliteStore::OpenSave(path, errors);
  ASSERT_EQ(owner.outcome, SaveOpenOutcome::Persistent);
  EXPECT_EQ(owner.message, "");
  owner.store->SetInt("Cash", 100);
  // Commits Cash before the other opens, so the copy below has a value on file to read.
  owner.store->EndFrame();

  std::ostringstream inUseLine;
  const SqliteStoreOpen second = SqliteStore::OpenSave(path, inUseLine);
  EXPECT_EQ(second.outcome, SaveOpenOutcome::InUse);
  EXPECT_EQ(second.store, nullptr);
  EXPECT_EQ(LineCount(inUseLine.str()), 1) << inUseLine.str();
  EXPECT_TRUE(Contains(inUseLine.str(), path + " is in use")) << inUseLine.str();

  std::ostringstream copyLine;
  SqliteStoreOpen copy = SqliteStore::OpenSave(path, copyLine, {.copyIfInUse = true});
  ASSERT_EQ(copy.outcome, SaveOpenOutcome::Copy);
  EXPECT_EQ(LineCount(copyLine.str()), 1) << copyLine.str();
  EXPECT_FALSE(copy.store->IsPersistent());
  EXPECT_EQ(copy.store->GetInt("Cash"), 100);
  copy.store->SetInt("Cash", 5);
  copy.store->SetInt("CopyOnly", 1);
  // Runs one frame past the retry span, so a copy that treated itself as a save waiting to be
  // written would be caught. DeleteAll and the closing of the store are the other two moments at
  // which it could reach the file.
  EndFrames(*copy.store, kRetryFrames + 1);
  copy.store->DeleteAll();
  copy.store.reset();
  // Still the owner's 100, not the copy's 5, and not "(none)" as it would be had the copy's
  // DeleteAll reached the table.
  EXPECT_EQ(ReadOutside(path, "Cash"), "100");
  EXPECT_EQ(LineCount(copyLine.str()), 1) << copyLine.str();

  // The owner is not disturbed by either, and its lock goes with it.
  owner.store->SetInt("Level", 2);
  owner.store->EndFrame();
  EXPECT_TRUE(owner.store->IsPersistent());
  // Closing the store gives up ownership, which is why the next OpenSave in this same process gets
  // Persistent and not InUse.
  owner.store.reset();
  const SqliteStoreOpen after = SqliteStore::OpenSave(path, errors);
  ASSERT_EQ(after.outcome, SaveOpenOutcome::Persistent);
  EXPECT_EQ(after.store->GetInt("Cash"), 100);
  EXPECT_EQ(after.store->GetInt("Level"), 2);
  EXPECT_FALSE(after.store->HasKey("CopyOnly"));
  EXPECT_EQ(errors.str(), "");
}

// Two games on one save, a row another program wrote, and a write that fails and is made good later:
// every value any of them committed is still there.
TEST_F(SqliteStoreOwnershipTest, TwoProcessesAndAnOutsideWriterKeepEveryCommittedValue) {
  // 1 MiB, four times the 256 KiB file size limit the child sets below, so the frame that writes
  // it has to fail.
  const std::string big(1 << 20, 'b');
  Turns turns;
  // The fork comes before this test opens any store, because an SQLite connection must not be
  // carried across a fork.
  const pid_t child = fork();
  // The child leaves only through _exit, so it neither returns into the test runner nor destroys
  // the fixture it shares with the parent. Codes 10 to 15 tell which step failed and show up in
  // the parent's check of the exit status.
  if (child == 0) {
    turns.BecomeChild();
    // By default SIGXFSZ kills a process that exceeds its file size limit. Ignored, it lets the
    // write fail with an error the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    std::ostringstream childErrors;
    SqliteStoreOpen owner = SqliteStore::OpenSave(path, childErrors);
    if (owner.outcome != SaveOpenOutcome::Persistent) _exit(10);
    owner.store->SetInt("Cash", 100);
    owner.store->EndFrame();
    if (!turns.TellParent() || !turns.WaitForParent()) _exit(11);

    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    // Only the soft limit is lowered. The hard limit stays as it was, so the child may raise the
    // soft one again later without privileges.
    rlimit tight = normal;
    tight.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    owner.store->SetString("Big", big);
    owner.store->SetInt("Level", 2);
    owner.store->EndFrame();
    if (owner.store->IsPersistent()) _exit(12);
    setrlimit(RLIMIT_FSIZE, &normal);
    EndFrames(*owner.store, kRetryFrames);
    if (!owner.store->IsPersistent()) _exit(13);
    // Two lines in all: one for the failed write and one for the recovery, with nothing added for
    // the frames in between.
    if (LineCount(childErrors.str()) != 2 || !Contains(childErrors.str(), "is being written again")) _exit(14);
    if (!turns.TellParent() || !turns.WaitForParent()) _exit(15);
    // _exit runs no destructors, so the store has to be closed explicitly before it.
    owner.store.reset();
    _exit(0);
  }

  turns.BecomeParent();
  ASSERT_TRUE(turns.WaitForChild());
  std::ostringstream lines;
  // Here the owner is another process, so this checks ownership across processes, where the
  // previous test opened twice within one.
  EXPECT_EQ(SqliteStore::OpenSave(path, lines).outcome, SaveOpenOutcome::InUse);
  SqliteStoreOpen copy = SqliteStore::OpenSave(path, lines, {.copyIfInUse = true});
  ASSERT_EQ(copy.outcome, SaveOpenOutcome::Copy);
  EXPECT_EQ(copy.store->GetInt("Cash"), 100);
  copy.store->SetInt("Cash", 1);
  copy.store->EndFrame();
  copy.store.reset();
  // Adds a row behind the owner's back while its store is open. The owner's later write of Big and
  // Level must leave it in place.
  EXPECT_TRUE(ExecOutside(path, "INSERT INTO kv(key, value) VALUES('Outside', 'kept')"));
  ASSERT_TRUE(turns.TellChild());

  ASSERT_TRUE(turns.WaitForChild());
  // The child still has its store open and waits for its turn, so these values were put on file by
  // the retry and not by closing the store.
  EXPECT_EQ(ReadOutside(path, "Cash"), "100");
  EXPECT_EQ(ReadOutside(path, "Level"), "2");
  EXPECT_EQ(ReadOutside(path, "Outside"), "kept");
  ASSERT_TRUE(turns.TellChild());
  int status = 0;
  waitpid(child, &status, 0);
  // The exit code has a meaning only if the child exited by itself, so this comes before
  // WEXITSTATUS.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  const SqliteStoreOpen after = SqliteStore::OpenSave(path, errors);
  ASSERT_EQ(after.outcome, SaveOpenOutcome::Persistent);
  EXPECT_EQ(after.store->GetInt("Cash"), 100);
  EXPECT_EQ(after.store->GetInt("Level"), 2);
  EXPECT_EQ(after.store->GetString("Big"), big);
  EXPECT_EQ(after.store->GetString("Outside"), "kept");
  EXPECT_EQ(errors.str(), "");
}

TEST_F(SqliteStoreOwnershipTest, RowsTheGameNeverChangedSurviveItsWrites) {
  {
    auto store = SqliteStore::Open(path, errors);
    store->SetInt("Cash", 10);
    store->SetInt("Gone", 1);
    store->EndFrame();
    // Inserted between two frames, so the store has not read this row. A store that rewrote the
    // whole table from memory would lose it at the next EndFrame.
    EXPECT_TRUE(ExecOutside(path, "INSERT INTO kv(key, value) VALUES('Outside', 'kept')"));
    store->SetInt("Cash", 20);
    store->DeleteKey("Gone");
    store->EndFrame();
    // No EndFrame follows: the store goes out of scope here, and closing it must write the pending
    // change.
    store->SetInt("Level", 3);
  }
  EXPECT_EQ(ReadOutside(path, "Outside"), "kept");
  EXPECT_EQ(ReadOutside(path, "Cash"), "20");
  EXPECT_EQ(ReadOutside(path, "Gone"), "(none)");
  EXPECT_EQ(ReadOutside(path, "Level"), "3");

  // The player's reset clears the table, rows the game never read included.
  SqliteStore::Open(path, errors)->DeleteAll();
  EXPECT_EQ(ReadOutside(path, "Outside"), "(none)");
  EXPECT_TRUE(SqliteStore::Open(path, errors)->Entries().empty());
  EXPECT_EQ(errors.str(), "");
}

// A save the game may not write: its progress shows, the game plays on in memory, and once the file can
// be written the changes are written and the player is told.
TEST_F(SqliteStoreOwnershipTest, ASaveThatCannotBeWrittenShowsItsProgressAndIsWrittenOnceItCan) {
  struct Case {
    const char* name;
    bool killedWithWal;  // the last game was killed, leaving its -wal and -shm
    // Takes write permission away, and unlock gives it back; both return false if a chmod fails. A
    // read-only folder is a case of its own because SQLite creates its journal files next to the
    // database.
    std::function<bool(const std::string& folder, const std::string& save)> lock;
    std::function<bool(const std::string& folder, const std::string& save)> unlock;
  };
  const Case cases[] = {
      {"read-only file", false, [](const std::string&, const std::string& s) { return chmod(s.c_str(), 0444) == 0; },
       [](const std::string&, const std::string& s) { return chmod(s.c_str(), 0644) == 0; }},
      {"read-only folder", false, [](const std::string& f, const std::string&) { return chmod(f.c_str(), 0555) == 0; },
       [](const std::string& f, const std::string&) { return chmod(f.c_str(), 0755) == 0; }},
      {"read-only folder and file, -wal left behind", true,
       [](const std::string& f, const std::string& s) {
         return chmod(s.c_str(), 0444) == 0 && chmod((s + "-wal").c_str(), 0444) == 0 && chmod(f.c_str(), 0555) == 0;
       },
       [](const std::string& f, const std::string& s) {
         return chmod(f.c_str(), 0755) == 0 && chmod(s.c_str(), 0644) == 0 && chmod((s + "-wal").c_str(), 0644) == 0;
       }},
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string folder = files.Path("saves" + std::to_string(index++));
    const std::string save = folder + "/save.db";
    std::filesystem::create_directory(folder);
    // The save is made in a child so that SIGKILL can end it with the store open. No destructor
    // runs then and the -wal stays; a normal close removes it, which the two assertions below
    // confirm for each case.
    const std::string last = files.RunInChild([&] {
      std::ostringstream ignored;
      auto store = SqliteStore::Open(save, ignored);
      store->SetInt("Cash", 100);
      store->SetString("Name", "Daisy");
      store->EndFrame();
      if (c.killedWithWal) raise(SIGKILL);
      return std::string();
    });
    ASSERT_EQ(last, c.killedWithWal ? " (the child died)" : "") << c.name;
    ASSERT_EQ(std::filesystem::exists(save + "-wal"), c.killedWithWal) << c.name;

    const std::string report = files.RunInChild(
        [&]() -> std::string {
          if (!c.lock(folder, save)) return "could not take away write permission";
          std::ostringstream lines;
          SqliteStoreOpen opened = SqliteStore::OpenSave(save, lines);
          if (opened.outcome != SaveOpenOutcome::MemoryOnly) return "outcome " + std::to_string(int(opened.outcome)) + ": " + lines.str();
          SqliteStore& store = *opened.store;
          if (store.GetInt("Cash") != 100 || store.GetString("Name") != "Daisy") return "progress hidden: " + lines.str();
          if (LineCount(lines.str()) != 1 || !Contains(lines.str(), save)) return "open said: " + lines.str();
          if (store.IsPersistent()) return "claims to be persistent";

          store.SetInt("Cash", 150);
          // One frame more than the retry span while the save is still locked: failed attempts
          // must not add lines to the one reported at open.
          EndFrames(store, kRetryFrames + 1);
          if (store.IsPersistent() || LineCount(lines.str()) != 1) return "while locked: " + lines.str();

          if (!c.unlock(folder, save)) return "could not give back write permission";
          // Cash was changed while the save was locked and Level after it was unlocked; the retry
          // has to bring both to the file.
          store.SetInt("Level", 2);
          EndFrames(store, kRetryFrames);
          if (!store.IsPersistent()) return "not written again: " + lines.str();
          if (LineCount(lines.str()) != 2 || !Contains(lines.str(), save + " is being written again")) {
            return "when writable: " + lines.str();
          }
          // Read while the store is still open, so the changes got there through EndFrame and not
          // through closing.
          if (ReadOutside(save, "Cash") != "150" || ReadOutside(save, "Level") != "2") return "changes not on file";
          return "";
        },
        true);
    // Root is not held back by permission bits, so the check needs an unprivileged user; "skip"
    // means the child could not become one.
    if (report == "skip") GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(report, "") << c.name;

    const SqliteStoreOpen after = SqliteStore::OpenSave(save, errors);
    ASSERT_EQ(after.outcome, SaveOpenOutcome::Persistent) << c.name;
    EXPECT_EQ(after.store->GetInt("Cash"), 150) << c.name;
    EXPECT_EQ(after.store->GetString("Name"), "Daisy") << c.name;
    EXPECT_EQ(after.store->GetInt("Level"), 2) << c.name;
  }
  EXPECT_EQ(errors.str(), "");
}

// A disk too full to create the save: nothing at all is left at the path, and the save is made later.
TEST_F(SqliteStoreOwnershipTest, ASaveThatCannotBeCreatedIsCreatedLaterAndNeverLeftHalfMade) {
  // The file size limit and the signal setting apply to a whole process, so they are changed in a
  // child and leave the test runner alone.
  const std::string report = files.RunInChild([&]() -> std::string {
    signal(SIGXFSZ, SIG_IGN);
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    rlimit tight = normal;
    tight.rlim_cur = 1000;  // less than one page
    setrlimit(RLIMIT_FSIZE, &tight);
    std::ostringstream lines;
    SqliteStoreOpen opened = SqliteStore::OpenSave(path, lines);
    if (opened.outcome != SaveOpenOutcome::MemoryOnly || LineCount(lines.str()) != 1) return "open: " + lines.str();
    // Matching by prefix also finds journals and temporary files whose names begin with the save's
    // name.
    if (!files.NamesStartingWith("save.db").empty()) return "left a file behind";
    opened.store->SetInt("Cash", 7);
    EndFrames(*opened.store, kRetryFrames);
    // Checked again after the retry span, since each failed attempt to create the save must clean
    // up after itself too.
    if (!files.NamesStartingWith("save.db").empty() || opened.store->IsPersistent()) return "left a file behind";

    setrlimit(RLIMIT_FSIZE, &normal);
    EndFrames(*opened.store, kRetryFrames);
    if (!opened.store->IsPersistent() || !Contains(lines.str(), "is being written again")) return "later: " + lines.str();
    return ReadOutside(path, "Cash") == "7" ? "" : "Cash not on file";
  });
  EXPECT_EQ(report, "");
  EXPECT_EQ(SqliteStore::Open(path, errors)->GetInt("Cash"), 7);
  // The store opened on the line above is a temporary and is already closed here, so no -wal or
  // -shm may remain beside the save.
  EXPECT_EQ(files.NamesStartingWith("save.db"), std::vector<std::string>{"save.db"});
}

}  // namespace
