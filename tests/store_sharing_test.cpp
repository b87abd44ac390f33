// One game per save: a second copy on the same save shows it and writes nothing, the lock goes
// with a crash, many first starts at once all end with one sound file, and another user on the
// same save leaves nothing of their own beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "store_helpers.h"

namespace kick {
namespace {

using namespace store_test;
using Status = SaveStore::Status;

// A second copy gives up waiting at once (a player's start waits a little).
const SqliteOptions kNoWait{.lockWaitSeconds = 0, .vfs = {}};

std::string lockedLine(const std::string& path) {
  return "save: " + path +
         " is open in another copy of the game; this one shows it as it is and writes nothing to it (progress of "
         "this run is kept in memory only)";
}

// Runs body in a child process and returns its exit status (body's return value, or a signal).
int inChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// Two copies on one save: A buys a head, B earns a video reward. Without the lock the file ended
// with B's coins and A's head (the head for free), or without A's coins; now B writes nothing,
// and the file holds exactly what A did.
TEST(OneGamePerSave, ASecondCopyShowsTheSaveAndWritesNothing) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  Log logA = quietLog(), logB = quietLog();
  auto a = SqliteStore::open(path, logA.sink());
  a->setInt("money", 5000);
  auto b = SqliteStore::open(path, logB.sink(), Access::ReadWrite, kNoWait);
  EXPECT_EQ(b->status(), Status::Elsewhere);
  EXPECT_EQ(logB.pending(), std::vector<std::string>{lockedLine(path)});
  EXPECT_EQ(b->getInt("money"), 5000) << "the save as the first copy has it";
  {
    SaveStore::Batch purchase(*a);
    a->setInt("money", 4000);
    a->setInt("player36", 1);
  }
  b->setInt("money", 5100);
  b->setInt("coin", 0);
  EXPECT_EQ(b->unsavedChanges(), 2u);
  EXPECT_EQ(a->status(), Status::Saved);
  a.reset();
  // The first copy is gone, but the second played on: it never writes what it did without the save.
  for (double t = 0; t < 5; t += 0.5) b->update(t);
  EXPECT_EQ(b->status(), Status::Elsewhere);
  EXPECT_FALSE(b->flush()) << "the exit status says this run's progress is not written";
  b.reset();
  EXPECT_EQ(reopen(path), (std::map<std::string, SaveStore::Value>{{"money", 4000}, {"player36", 1}}));
}

// A second window opened by mistake, in which nothing was done: once the first closes, it takes
// the save over, shows it as the first left it, and writes from then on.
TEST(OneGamePerSave, ASecondCopyThatChangedNothingTakesOverWhenTheFirstCloses) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  Log logA = quietLog(), logB = quietLog();
  auto a = SqliteStore::open(path, logA.sink());
  a->setInt("sezon", 2);
  auto b = SqliteStore::open(path, logB.sink(), Access::ReadWrite, kNoWait);
  a->setInt("sezon", 3);
  b->update(0);
  EXPECT_EQ(b->status(), Status::Elsewhere) << "the first still runs";
  a.reset();
  b->update(SqliteStore::kLockPollSeconds);
  EXPECT_EQ(b->status(), Status::Saved);
  EXPECT_EQ(b->getInt("sezon"), 3) << "read again as the first copy left it";
  EXPECT_EQ(logB.pending().back(),
            "save: the other copy of the game has let go of " + path + "; this one writes it from now on");
  b->setInt("money", 100);
  EXPECT_TRUE(b->persisting());
  b.reset();
  EXPECT_EQ(reopen(path), (std::map<std::string, SaveStore::Value>{{"sezon", 3}, {"money", 100}}));
}

// The lock is the kernel's, on an open file: a copy killed while it plays lets go of it at once,
// and the next start writes as usual. A live copy in another process holds it.
TEST(OneGamePerSave, TheLockIsHeldAcrossProcessesAndGoesWithACrash) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log log = quietLog();
    auto store = SqliteStore::open(path, log.sink());
    store->setInt("money", 700);
    char c = 1;
    if (::write(ready[1], &c, 1) != 1) std::_Exit(1);
    static_cast<void>(::read(hold[0], &c, 1));  // plays until killed
    std::_Exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  {
    Log log = quietLog();
    auto second = SqliteStore::open(path, log.sink(), Access::ReadWrite, kNoWait);
    EXPECT_EQ(second->status(), Status::Elsewhere);
    EXPECT_EQ(second->getInt("money"), 700);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  Log log = quietLog();
  auto next = SqliteStore::open(path, log.sink(), Access::ReadWrite, kNoWait);
  EXPECT_EQ(next->status(), Status::Saved);
  EXPECT_EQ(next->getInt("money"), 700) << "the killed copy's writes were all on the file";
  next->setInt("money", 800);
  EXPECT_TRUE(next->persisting());
  EXPECT_TRUE(log.pending().empty()) << log.pending().front();
  for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
}

// Sixty copies started at once on a path where there is no save yet: each waits its turn for
// the lock, none runs in memory only, none takes the fresh file for another program's, and the
// one file holds what every one of them wrote.
TEST(OneGamePerSave, SixtyFirstStartsAtOnceAllWriteOneSoundFile) {
  TempFolder folder;
  const std::string path = folder.file("kickabout/save.db");
  constexpr int kStarts = 60;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kStarts; ++i) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      ::close(gate[1]);
      char c;
      static_cast<void>(::read(gate[0], &c, 1));  // all go when the gate closes
      Log log = quietLog();
      // A generous wait: every start gets its turn whatever the machine's load.
      auto store = SqliteStore::open(path, log.sink(), Access::ReadWrite, {.lockWaitSeconds = 120, .vfs = {}});
      if (store->status() != Status::Saved || !log.pending().empty()) std::_Exit(1);
      store->setInt("start" + std::to_string(i), i);
      std::_Exit(store->persisting() ? 0 : 2);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  int failed = 0;
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(failed, 0) << "starts that ran in memory only or logged about the save";
  const auto values = reopen(path);
  EXPECT_EQ(values.size(), static_cast<std::size_t>(kStarts));
  for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}

// Another user opens a save in a folder they share. Without care SQLite would leave its index
// (-shm) there, owned by that user, and the owner would get "attempt to write a readonly
// database" on every run after. Here the other user reads it as it is and makes nothing, and a
// -shm left by another user is named in one clear line. Two users need root to play them.
TEST(OneGamePerSave, AnotherUserOfASharedFolderLeavesNothingOfTheirOwnBesideTheSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing two users takes root";
  constexpr uid_t kOwner = 40001, kOther = 40002;
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::all);
  fs::permissions(folder.path().parent_path(), fs::perms::others_exec, fs::perm_options::add);
  const std::string path = folder.file("save.db");
  const auto as = [&](uid_t user, const std::function<int()>& body) {
    return inChild([&] {
      ::umask(022);
      if (::setgid(user) != 0 || ::setuid(user) != 0) return 90;
      return body();
    });
  };
  // 0: as expected; any other number says which check failed.
  const int owner = as(kOwner, [&] {
    Log log = quietLog();
    auto store = SqliteStore::open(path, log.sink());
    store->setInt("money", 100);
    return store->persisting() && log.pending().empty() ? 0 : 1;
  });
  ASSERT_EQ(owner, 0);
  const int other = as(kOther, [&] {
    Log log = quietLog();
    auto store = SqliteStore::open(path, log.sink());
    if (store->getInt("money") != 100) return 1;
    if (log.pending().size() != 1 || log.pending()[0].find("belongs to another user") == std::string::npos) return 2;
    store->setInt("money", 5);
    return store->status() == Status::Failing ? 0 : 3;
  });
  EXPECT_EQ(other, 0);
  for (const auto& e : fs::directory_iterator(folder.path())) {
    struct stat st {};
    ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
    EXPECT_NE(st.st_uid, kOther) << e.path() << " was left by the other user";
  }
  const int ownerAgain = as(kOwner, [&] {
    Log log = quietLog();
    auto store = SqliteStore::open(path, log.sink());
    store->setInt("money", 200);
    return store->persisting() && log.pending().empty() ? 0 : 1;
  });
  EXPECT_EQ(ownerAgain, 0);

  // A -shm another user left (an older build, another program): said once, clearly.
  const int leftover = as(kOther, [&] { return ::close(::open((path + "-shm").c_str(), O_CREAT | O_WRONLY, 0644)); });
  ASSERT_EQ(leftover, 0);
  const int blocked = as(kOwner, [&] {
    Log log = quietLog();
    auto store = SqliteStore::open(path, log.sink());
    if (store->getInt("money") != 200) return 1;
    if (log.pending().size() != 1) return 2;
    const std::string& line = log.pending()[0];
    return line.find("save.db-shm cannot be written: it belongs to another user (uid 40002)") == std::string::npos ? 3
                                                                                                                   : 0;
  });
  EXPECT_EQ(blocked, 0);
}

}  // namespace
}  // namespace kick
