// The save store: defaults, persistence across runs, writes skipped when nothing changed, damaged
// files moved aside, unwritable media falling back to memory, and where the file lives.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/store/sqlite_store.h"
#include "store_helpers.h"

namespace kick {
namespace {

using namespace store_test;

TEST(SaveStore, AbsentKeysAndOtherKindsGiveDefaults) {
  TempFolder folder;
  Log log = quietLog();
  MemoryStore memory;
  std::unique_ptr<SaveStore> file = openSaveFile(folder.file("save.db"), log.sink());
  for (SaveStore* store : {static_cast<SaveStore*>(&memory), file.get()}) {
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getInt("missing", 7), 7);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_FALSE(store->hasKey("missing"));
    store->setInt("scoreTeam17", 3);
    store->setString("nameTeam17", kTurkish);
    EXPECT_EQ(store->getString("scoreTeam17"), "");  // an integer read as text
    EXPECT_EQ(store->getInt("nameTeam17", -5), -5);  // text read as an integer
    EXPECT_TRUE(store->hasKey("scoreTeam17"));
    EXPECT_TRUE(store->hasKey("nameTeam17"));
  }
  EXPECT_TRUE(log.pending().empty());
}

TEST(SqliteStore, ValuesSurviveCloseAndReopen) {
  TempFolder folder;
  const std::string path = folder.file("nested/folders/save.db");  // openSaveFile creates them
  // Keys and values the game really uses, the limits of the type, and text that would break
  // a statement built by pasting.
  const std::map<std::string, SaveStore::Value> expected = {
      {"valueTeamWC:5,0", 12},
      {"scoreTeam17", 0},
      {"lowest", INT_MIN},
      {"highest", INT_MAX},
      {"nameTeam", kTurkish},
      {"empty", std::string()},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"x'); DROP TABLE kv; --", "'; DELETE FROM kv; --"},
      {"kindChanged", std::string("was an integer")},
  };
  Log log = quietLog();
  {
    auto store = openSaveFile(path, log.sink());
    store->setInt("kindChanged", 4);
    store->setInt("deleted", 9);
    store->setInt("valueTeamWC:5,0", 1);  // overwritten below
    for (const auto& [key, value] : expected) {
      if (const auto* i = std::get_if<std::int32_t>(&value))
        store->setInt(key, *i);
      else
        store->setString(key, std::get<std::string>(value));
    }
    store->deleteKey("deleted");
    EXPECT_EQ(contents(*store), expected);
  }
  for (int run = 0; run < 2; ++run) {  // a reopened store reads back what it was given, and stays so
    auto store = openSaveFile(path, log.sink());
    EXPECT_EQ(contents(*store), expected);
    EXPECT_EQ(store->writesIssued(), 0u);
  }
  EXPECT_TRUE(log.pending().empty());
}

TEST(SqliteStore, UnchangedWritesIssueNoStatement) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  Log log = quietLog();
  auto store = SqliteStore::open(path, log.sink());
  store->setInt("scoreTeam17", 3);
  store->setString("nameTeam", kTurkish);
  const std::uint64_t writes = store->writesIssued();
  const std::int64_t changes = store->totalChanges();
  const auto walSize = fs::file_size(path + "-wal");

  const std::vector<std::pair<const char*, std::function<void()>>> noOps = {
      {"same integer", [&] { store->setInt("scoreTeam17", 3); }},
      {"same text", [&] { store->setString("nameTeam", kTurkish); }},
      {"delete of an absent key", [&] { store->deleteKey("neverStored"); }},
  };
  for (const auto& [what, op] : noOps) {
    op();
    EXPECT_EQ(store->writesIssued(), writes) << what;
    EXPECT_EQ(store->totalChanges(), changes) << what;
    EXPECT_EQ(fs::file_size(path + "-wal"), walSize) << what;
  }
  // The same measures do move on a real change, so the checks above can fail.
  store->setInt("scoreTeam17", 4);
  EXPECT_EQ(store->writesIssued(), writes + 1);
  EXPECT_EQ(store->totalChanges(), changes + 1);
  EXPECT_GT(fs::file_size(path + "-wal"), walSize);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideAndAnEmptyStoreIsUsed) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  GetParam().make(path);
  if (HasFatalFailure()) return;
  const std::string before = readBytes(path);

  Log log = quietLog();
  {
    auto store = SqliteStore::open(path, log.sink());
    ASSERT_EQ(log.pending().size(), 1u);
    const std::string& line = log.pending()[0];
    const std::string head = "save: " + path + " was damaged (";
    const std::string middle = "); moved aside to ";
    const std::string tail = " and starting with an empty save";
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    const std::size_t reasonEnd = line.find(middle, head.size());
    ASSERT_NE(reasonEnd, std::string::npos) << line;
    ASSERT_GT(reasonEnd, head.size()) << "the line names a reason: " << line;
    ASSERT_TRUE(line.ends_with(tail)) << line;
    const std::string aside =
        line.substr(reasonEnd + middle.size(), line.size() - tail.size() - reasonEnd - middle.size());
    EXPECT_TRUE(isDamagedName(aside)) << aside;
    EXPECT_EQ(readBytes(folder.file(aside)), before);  // kept byte for byte for a later look
    EXPECT_TRUE(store->persisting());
    EXPECT_TRUE(store->values().empty());
    store->setString("nameTeam", kTurkish);
  }
  auto reopened = SqliteStore::open(path, log.sink());
  EXPECT_EQ(reopened->getString("nameTeam"), kTurkish);
  EXPECT_EQ(log.pending().size(), 1u);
}

// A real store with enough rows to span several pages, for the cases that damage its inside.
void makeStore(const std::string& path) {
  Log log = quietLog();
  auto store = SqliteStore::open(path, log.sink());
  for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}

INSTANTIATE_TEST_SUITE_P(
    SqliteStore, DamagedFile,
    testing::Values(DamageCase{"GarbageBytes",
                               [](const std::string& p) { writeBytes(p, "this is no save file\n\x01\x02\x03"); }},
                    DamageCase{"OverwrittenPages",
                               [](const std::string& p) {
                                 makeStore(p);
                                 std::string bytes = readBytes(p);
                                 ASSERT_GT(bytes.size(), 100u);
                                 // The page size sits big-endian at offset 16 of the header.
                                 const std::size_t page =
                                     static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
                                 ASSERT_GT(bytes.size(), 3 * page);
                                 for (std::size_t i = page; i < 3 * page; ++i) bytes[i] = '\xab';  // pages 2 and 3
                                 writeBytes(p, bytes);
                               }},
                    DamageCase{"AnotherProgramsDatabase",
                               [](const std::string& p) {
                                 craft(p, "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('x');");
                               }},
                    DamageCase{"TableWithOtherColumns",
                               [](const std::string& p) {
                                 craft(p, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;");
                               }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A sound file with rows of the wrong kind (a hand edit, another program) keeps every sound row;
// the bad ones are dropped and the file as found is copied aside.
TEST(SqliteStore, BadRowsAreDroppedAndEverySoundRowKept) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  // The game's own table, its CHECK ignored as a hand edit can, so that rows of neither kind
  // and of both can exist too.
  craft(path, std::string(kGameTable) +
                  "PRAGMA ignore_check_constraints = ON;"
                  "INSERT INTO kv VALUES('money', 12345, NULL), ('player7', 1, NULL), ('lowest', -2147483648, NULL),"
                  " ('highest', 2147483647, NULL), ('timeGiftStart', NULL, 'Türkiye: çğıöşü');"
                  "INSERT INTO kv VALUES('beyond32Bits', 1099511627776, NULL), ('bothKinds', 1, 'one'),"
                  " ('neitherKind', NULL, NULL), ('fraction', 2.5, NULL), ('blobInteger', X'00FF', NULL),"
                  " ('wordForANumber', 'abc', NULL), ('blobText', NULL, X'41'), (X'6B6579', 1, NULL);"
                  "PRAGMA user_version = 1;");
  const std::map<std::string, SaveStore::Value> sound = {{"money", 12345},
                                                         {"player7", 1},
                                                         {"lowest", INT_MIN},
                                                         {"highest", INT_MAX},
                                                         {"timeGiftStart", std::string("Türkiye: çğıöşü")}};
  const std::string before = readBytes(path);

  Log log = quietLog();
  {
    auto store = SqliteStore::open(path, log.sink());
    EXPECT_EQ(contents(*store), sound);
    EXPECT_TRUE(store->persisting());
    ASSERT_EQ(log.pending().size(), 1u);
    const std::string& line = log.pending()[0];
    const std::string head = "save: " + path +
                             " had 8 rows the game cannot have written; dropped them, kept the 5 other values and "
                             "copied the original aside to ";
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    const std::string aside = line.substr(head.size());
    EXPECT_TRUE(isDamagedName(aside)) << aside;
    EXPECT_EQ(readBytes(folder.file(aside)), before) << "the original, bad rows and all, kept for a later look";
    store->setInt("money", 12445);
  }
  auto reopened = SqliteStore::open(path, log.sink());
  auto expected = sound;
  expected["money"] = 12445;
  EXPECT_EQ(contents(*reopened), expected);
  EXPECT_EQ(log.pending().size(), 1u) << "the bad rows are gone from the file: nothing more to say";
}

// Usually both land within one second, so the second copy needs a name of its own.
TEST(SqliteStore, DamagedAgainKeepsEveryCopy) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  Log log = quietLog();
  for (const char* garbage : {"first garbage", "second garbage"}) {
    writeBytes(path, garbage);
    writeBytes(path + "-wal", garbage);  // a sidecar moves with its file
    SqliteStore::open(path, log.sink());
  }
  std::vector<std::string> copies;  // a -shm index SQLite made is moved too; it holds nothing of the save
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos && !name.ends_with("-shm"))
      copies.push_back(readBytes(entry.path()));
  }
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies, (std::vector<std::string>{"first garbage", "first garbage", "second garbage", "second garbage"}));
  EXPECT_EQ(log.pending().size(), 2u);
}

TEST(SqliteStore, FileOfANewerVersionIsLeftUntouched) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  craft(path, "CREATE TABLE kv(key TEXT PRIMARY KEY, stuff BLOB); PRAGMA user_version = 2;");
  const std::string before = readBytes(path);
  Log log = quietLog();
  {
    auto store = SqliteStore::open(path, log.sink());
    store->setInt("scoreTeam17", 3);
    EXPECT_EQ(store->getInt("scoreTeam17"), 3);
    EXPECT_FALSE(store->persisting());
  }
  ASSERT_EQ(log.pending().size(), 1u);
  EXPECT_EQ(log.pending()[0], "save: " + path +
                                  " was written by a newer version of Kickabout; it is left untouched and progress of "
                                  "this run is kept in memory only");
  EXPECT_EQ(readBytes(path), before);
}

// Each case makes the store unwritable in a way that holds even for root, who ignores file modes
// (CI runs as root), except the folder-mode case, which is skipped when it cannot bite.
struct UnwritableCase {
  const char* name;
  Access access;
  bool failsAtOpen;  // else the first change is the one that fails
  bool hasSave;      // a save written earlier is there, and its values must show
  bool retried;      // the medium may come back: writes are tried again (else never for this run)
  // Prepares the folder and returns the save path; nullopt skips the case.
  std::function<std::optional<std::string>(const TempFolder&)> make;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableStore : public testing::TestWithParam<UnwritableCase> {};

const std::map<std::string, SaveStore::Value> kEarlierSave = {{"valueTeamWC:5,0", 12}, {"nameTeam", kTurkish}};

std::string writeEarlierSave(const std::string& path) {
  Log log = quietLog();
  auto store = SqliteStore::open(path, log.sink());
  store->setInt("valueTeamWC:5,0", 12);
  store->setString("nameTeam", kTurkish);
  return path;
}

TEST_P(UnwritableStore, LogsOneLineAndKeepsProgressInMemory) {
  const UnwritableCase& c = GetParam();
  TempFolder folder;
  const std::optional<std::string> path = c.make(folder);
  if (HasFatalFailure()) return;
  if (!path) GTEST_SKIP() << "this user can write the folder regardless of its mode";
  const std::string before = readBytes(*path);

  Log log = quietLog();
  auto store = SqliteStore::open(*path, log.sink(), c.access);
  EXPECT_EQ(contents(*store), c.hasSave ? kEarlierSave : decltype(kEarlierSave){});
  EXPECT_EQ(log.pending().size(), c.failsAtOpen ? 1u : 0u) << "reading alone is no failure";
  store->setInt("scoreTeam17", 3);
  store->setString("nameTeam", "Galatasaray");
  store->setInt("scoreTeam17", 4);
  store->deleteKey("nameTeam");
  store->setString("nameTeam", "Fenerbahçe");

  ASSERT_EQ(log.pending().size(), 1u) << "one line for the whole run";
  const std::string& line = log.pending()[0];
  const std::string head = "save: cannot write " + *path + " (";
  const std::string tail = c.retried ? "); the changes are kept and written as soon as it works again"
                                     : "); progress of this run is kept in memory only";
  EXPECT_EQ(line.rfind(head, 0), 0u) << line;
  ASSERT_GT(line.size(), head.size() + tail.size()) << "the line names a reason";
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
  EXPECT_FALSE(store->persisting());
  EXPECT_EQ(store->getInt("scoreTeam17"), 4);
  EXPECT_EQ(store->getString("nameTeam"), "Fenerbahçe");
  EXPECT_EQ(store->getInt("valueTeamWC:5,0"), c.hasSave ? 12 : 0) << "the earlier save stays readable";
  store.reset();
  EXPECT_EQ(readBytes(*path), before) << "nothing reached the file";
}

INSTANTIATE_TEST_SUITE_P(
    SqliteStore, UnwritableStore,
    testing::Values(
        // SQLite cannot open a folder as its file.
        UnwritableCase{"PathIsAFolder", Access::ReadWrite, true, false, false,
                       [](const TempFolder& f) -> std::optional<std::string> {
                         fs::create_directory(f.file("save.db"));
                         return f.file("save.db");
                       }},
        // The parent folder cannot be created because a plain file sits at its name.
        UnwritableCase{"FolderIsAFile", Access::ReadWrite, true, false, true,
                       [](const TempFolder& f) -> std::optional<std::string> {
                         writeBytes(f.file("kickabout"), "not a folder");
                         return f.file("kickabout/save.db");
                       }},
        // Opening a named pipe would wait for a writer for good; it is refused without opening it.
        UnwritableCase{"PathIsANamedPipe", Access::ReadWrite, true, false, false,
                       [](const TempFolder& f) -> std::optional<std::string> {
                         EXPECT_EQ(::mkfifo(f.file("save.db").c_str(), 0600), 0);
                         return f.file("save.db");
                       }},
        UnwritableCase{"WalIsANamedPipe", Access::ReadWrite, true, false, false,
                       [](const TempFolder& f) -> std::optional<std::string> {
                         EXPECT_EQ(::mkfifo(f.file("save.db-wal").c_str(), 0600), 0);
                         return f.file("save.db");
                       }},
        UnwritableCase{"PathIsADevice", Access::ReadWrite, true, false, false,
                       [](const TempFolder&) -> std::optional<std::string> { return "/dev/null"; }},
        // The store opens and loads, then its first write fails with SQLITE_READONLY.
        UnwritableCase{
            "ReadOnlyConnection", Access::ReadOnly, false, true, true,
            [](const TempFolder& f) -> std::optional<std::string> { return writeEarlierSave(f.file("save.db")); }},
        // SQLite can make neither its WAL nor its index here; the save is still read.
        UnwritableCase{"ReadOnlyFolder", Access::ReadWrite, true, true, true,
                       [](const TempFolder& f) -> std::optional<std::string> {
                         const std::string path = writeEarlierSave(f.file("save.db"));
                         fs::permissions(f.path(), fs::perms(0555));
                         const std::string probe = f.file("probe");
                         if (std::ofstream(probe)) {
                           fs::remove(probe);
                           return std::nullopt;
                         }
                         return path;
                       }}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

// --- groups of changes (SaveStore::Batch) -------------------------------------------------------

// What a medium was asked to do, in order; a set of the key "boom" fails as a medium can.
class RecordingStore final : public SaveStore {
 public:
  std::vector<std::string> calls;

 protected:
  void persistSet(const std::string& key, const Value&) override {
    if (key == "boom") throw std::runtime_error("the medium failed");
    calls.push_back("set " + key);
  }
  void persistDelete(const std::string& key) override { calls.push_back("delete " + key); }
  void persistBegin() override { calls.push_back("begin"); }
  void persistCommit() override { calls.push_back("commit"); }
  void persistRollback() override { calls.push_back("rollback"); }
};

using Calls = std::vector<std::string>;

// One bracket per outermost group, opened only by a real change; nested groups join it; an
// exception, from the caller or from the medium itself, undoes the whole group, in memory too.
TEST(SaveStore, AGroupIsOneBracketOnTheMediumAndAnExceptionUndoesAllOfIt) {
  RecordingStore s;
  s.setInt("money", 100);
  s.setInt("player5", 0);
  s.calls.clear();
  {
    SaveStore::Batch unchanged(s);
    s.setInt("money", 100);
  }
  EXPECT_EQ(s.calls, Calls{}) << "a group that changes nothing costs nothing";

  {
    SaveStore::Batch outer(s);
    s.setInt("money", 0);
    {
      SaveStore::Batch inner(s);
      s.setInt("player5", 1);
    }
    EXPECT_EQ(s.calls, (Calls{"begin", "set money", "set player5"})) << "the inner guard joins the outer one";
    EXPECT_TRUE(s.inBatch());
  }
  EXPECT_EQ(s.calls, (Calls{"begin", "set money", "set player5", "commit"}));
  EXPECT_FALSE(s.inBatch());

  const std::map<std::string, SaveStore::Value> before = contents(s);
  const std::vector<std::pair<const char*, std::function<void()>>> failures = {
      {"the caller throws",
       [&] {
         SaveStore::Batch group(s);
         s.setInt("money", 7);
         throw std::runtime_error("caller");
       }},
      {"the medium throws",
       [&] {
         SaveStore::Batch group(s);
         s.setInt("money", 7);
         s.setInt("boom", 1);
       }},
      {"caught inside an outer group",
       [&] {
         SaveStore::Batch outer(s);
         s.setInt("money", 7);
         try {
           SaveStore::Batch inner(s);
           s.setInt("money", 8);
           throw std::runtime_error("inner");
         } catch (const std::runtime_error&) {
         }
         s.setInt("later", 1);  // part of a group already doomed
       }},
  };
  for (const auto& [what, action] : failures) {
    s.calls.clear();
    try {
      SaveStore::Batch group(s);
      s.deleteKey("player5");
      s.setString("money", "text now");  // changed twice and of another kind
      s.setInt("fresh", 3);
      action();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(contents(s), before) << what;
    ASSERT_FALSE(s.calls.empty()) << what;
    EXPECT_EQ(s.calls.front(), "begin") << what;
    EXPECT_EQ(s.calls.back(), "rollback") << what;
    EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "commit"), 0) << what;
    EXPECT_FALSE(s.inBatch()) << what;
  }
  s.calls.clear();
  s.setInt("money", 5);
  EXPECT_EQ(s.calls, Calls{"set money"}) << "outside a group every change is written through again";
}

// Inside a group every read sees the new values at once, on every kind of store; a reader of the
// file sees none of them until the outermost guard ends, and then all.
TEST(SaveStore, AGroupIsReadBackAtOnceAndReachesTheFileWhole) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  Log log = quietLog();
  MemoryStore memory;
  auto file = SqliteStore::open(path, log.sink());
  file->setInt("money", 100);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const auto onFile = [&](const char* key) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(reader, "SELECT ival FROM kv WHERE key = ?1", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    std::optional<int> v;
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return v;
  };
  for (SaveStore* s : {static_cast<SaveStore*>(&memory), static_cast<SaveStore*>(file.get())}) {
    {
      SaveStore::Batch purchase(*s);
      s->setInt("money", 0);
      s->setInt("player5", 1);
      EXPECT_EQ(s->getInt("money", -1), 0);
      EXPECT_EQ(s->getInt("player5"), 1);
      EXPECT_TRUE(s->hasKey("player5"));
      if (s == file.get()) {
        EXPECT_EQ(onFile("money"), 100) << "not yet on the file";
        EXPECT_EQ(onFile("player5"), std::nullopt);
      }
    }
    EXPECT_EQ(s->getInt("money", -1), 0);
  }
  EXPECT_EQ(onFile("money"), 0);
  EXPECT_EQ(onFile("player5"), 1);
  sqlite3_close(reader);
  EXPECT_TRUE(file->persisting());
  EXPECT_TRUE(log.pending().empty());
}

// The file holds a group whole or not at all, whatever stops it half-way: a disk that fills, an
// exception, the process killed; and a group that ended is all there after a kill.
TEST(SqliteStore, AGroupStoppedHalfWayLeavesNoneOfItOnTheFile) {
  FullDisk::install();
  const std::map<std::string, SaveStore::Value> before = {{"money", 1000}, {"player5", 0}};
  const std::map<std::string, SaveStore::Value> after = {{"money", 0}, {"player5", 1}, {"player6", 1}};
  // Each case runs a purchase of two heads on a file holding `before` and stops it its own way.
  struct Case {
    const char* name;
    bool groupEnds;  // else it is stopped before its end
    std::function<void(const std::string& path, SqliteStore& s)> stop;
  };
  const auto buy = [](SaveStore& s) {
    s.setInt("money", 0);
    s.setInt("player5", 1);
  };
  const Case cases[] = {
      // The group's pages reach the disk at its COMMIT, which finds the disk full.
      {"TheDiskFillsBeforeTheGroupsEnd", false,
       [&](const std::string&, SqliteStore& s) {
         {
           SaveStore::Batch group(s);
           buy(s);
           s.setInt("player6", 1);
           FullDisk::full = true;
         }
         EXPECT_FALSE(s.persisting());
         EXPECT_EQ(s.getInt("player6"), 1) << "the run goes on in memory with every change";
       }},
      {"AnExceptionLeavesTheGroup", false,
       [&](const std::string&, SqliteStore& s) {
         try {
           SaveStore::Batch group(s);
           buy(s);
           throw std::runtime_error("a bug half-way");
         } catch (const std::runtime_error&) {
         }
         EXPECT_TRUE(s.persisting()) << "the file stays in use";
         EXPECT_EQ(s.getInt("money"), 1000) << "the memory is undone too";
       }},
      {"KilledInTheMiddle", false,
       [&](const std::string&, SqliteStore& s) {
         SaveStore::Batch group(s);
         buy(s);
         std::raise(SIGKILL);
       }},
      {"KilledRightAfterTheGroup", true,
       [&](const std::string&, SqliteStore& s) {
         {
           SaveStore::Batch group(s);
           buy(s);
           s.setInt("player6", 1);
         }
         std::raise(SIGKILL);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.file("save.db");
    {
      Log log = quietLog();
      auto s = SqliteStore::open(path, log.sink());
      s->setInt("money", 1000);
      s->setInt("player5", 0);
    }
    // Each case runs in a child process, so that a kill is a real one.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      Log log = quietLog();
      auto s = SqliteStore::open(path, log.sink(), Access::ReadWrite, {.vfs = FullDisk::kName});
      c.stop(path, *s);
      s.reset();
      std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool kills = std::string(c.name).rfind("Killed", 0) == 0;
    EXPECT_EQ(killed, kills);
    if (!kills) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks";
    }
    EXPECT_EQ(reopen(path), c.groupEnds ? after : before);
  }
}

// --- writes that fail, and are tried again ----------------------------------------------------

// The disk fills during play and is freed later: every change made meanwhile stays on screen, is
// never reported as saved, and all of it reaches the file once there is room, groups whole.
TEST(SqliteStore, WritesThatFailAreKeptAndWrittenOnceTheDiskHasRoomAgain) {
  FullDisk::install();
  TempFolder folder;
  const std::string path = folder.file("save.db");
  Log log = quietLog();
  auto store = SqliteStore::open(path, log.sink(), Access::ReadWrite, {.vfs = FullDisk::kName});
  store->setInt("money", 5000);
  store->setString("timeGiftStart", "26.12.2026 10:00:00");
  ASSERT_EQ(store->status(), SaveStore::Status::Saved);

  FullDisk::full = true;
  store->update(100);
  {
    SaveStore::Batch gift(*store);  // the gift's payout: both or neither
    store->setInt("money", 10000);
    store->setInt("hasGetTimeGift", 0);
  }
  store->setInt("zorluk", 2);
  store->deleteKey("timeGiftStart");
  EXPECT_EQ(store->status(), SaveStore::Status::Failing) << "never reported as saved";
  EXPECT_EQ(store->unsavedChanges(), 4u);
  EXPECT_EQ(store->getInt("money"), 10000) << "the screen shows every change";
  ASSERT_EQ(log.pending().size(), 1u) << "one line for the whole run of failures";
  EXPECT_EQ(log.pending()[0], "save: cannot write " + path +
                                  " (database or disk is full); the changes are kept and written as soon as it "
                                  "works again");
  const std::map<std::string, SaveStore::Value> onFileBefore = {{"money", 5000},
                                                                {"timeGiftStart", std::string("26.12.2026 10:00:00")}};
  {
    Log other = quietLog();
    EXPECT_EQ(contents(*SqliteStore::open(path, other.sink(), Access::ReadOnly, {.lockWaitSeconds = 0, .vfs = {}})),
              onFileBefore);
  }

  // Tries come on a back-off that grows and stops growing at its bound.
  std::vector<double> tries;
  for (double t = 100; t < 400; t += 0.25) {
    const int refused = FullDisk::refused;
    store->update(t);
    if (FullDisk::refused != refused) tries.push_back(t);
  }
  ASSERT_GE(tries.size(), 5u);
  EXPECT_LE(tries[0] - 100, SqliteStore::kFirstRetrySeconds + 0.25);
  for (std::size_t i = 1; i < tries.size(); ++i) {
    const double gap = tries[i] - tries[i - 1];
    EXPECT_LE(gap, SqliteStore::kMaxRetrySeconds + 0.25) << i;
    if (i > 1) {
      EXPECT_GE(gap, tries[i - 1] - tries[i - 2] - 0.25) << i;
    }
  }
  EXPECT_FALSE(store->flush()) << "at exit, still full: the exit status must say so";
  EXPECT_EQ(log.pending().back(), "save: 4 changes of this run could not be written to " + path + " and are lost");
  EXPECT_EQ(store->status(), SaveStore::Status::Failing);

  // Room again: the next change is the next try, and writes everything in one go.
  FullDisk::full = false;
  store->setInt("sezon", 2);
  EXPECT_EQ(store->status(), SaveStore::Status::Saved);
  EXPECT_TRUE(store->persisting());
  EXPECT_EQ(log.pending().back(), "save: " + path + " can be written again; 5 changes kept in memory are saved");
  const auto inMemory = contents(*store);
  store.reset();
  EXPECT_EQ(reopen(path), inMemory);
  EXPECT_EQ(inMemory, (std::map<std::string, SaveStore::Value>{
                          {"money", 10000}, {"hasGetTimeGift", 0}, {"zorluk", 2}, {"sezon", 2}}));
}

// With no change to carry it, the back-off's own try writes what waits.
TEST(SqliteStore, AFailedWriteIsTriedAgainWithoutAnotherChange) {
  FullDisk::install();
  TempFolder folder;
  const std::string path = folder.file("save.db");
  Log log = quietLog();
  {
    auto store = SqliteStore::open(path, log.sink(), Access::ReadWrite, {.vfs = FullDisk::kName});
    FullDisk::full = true;
    store->setInt("money", 100);
    FullDisk::full = false;
    store->update(SqliteStore::kFirstRetrySeconds / 2);
    EXPECT_EQ(store->status(), SaveStore::Status::Failing) << "not before its time";
    store->update(SqliteStore::kFirstRetrySeconds);
    EXPECT_EQ(store->status(), SaveStore::Status::Saved);
    // Killed now, nothing would be lost: it is on the file already.
    EXPECT_EQ(reopenReadOnly(path), (std::map<std::string, SaveStore::Value>{{"money", 100}}));
  }
}

// --- a save file is data ----------------------------------------------------------------------

// Whatever else a file's schema holds, the game never runs it: the values are copied into a fresh
// file of the game's own making, the original goes aside whole, and one line says so.
TEST(SqliteStore, ASaveHoldingWhatTheGameNeverMakesHasItsValuesCopiedIntoAFreshFile) {
  const struct {
    const char* what;
    std::string table;  // the table of values
    std::string extra;  // made after the rows are in
    std::string said;   // what the line names
  } cases[] = {
      {"a trigger that erases progress", kGameTable,
       "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv WHERE key <> new.key; END;", "a trigger"},
      {"a trigger that fills the disk", kGameTable,
       "CREATE TABLE junk(b BLOB);"
       "CREATE TRIGGER fill AFTER UPDATE ON kv BEGIN INSERT INTO junk VALUES(randomblob(100000000)); END;",
       "another table and a trigger"},
      {"a view", kGameTable, "CREATE VIEW everything AS SELECT * FROM kv;", "a view"},
      {"an index", kGameTable, "CREATE INDEX byValue ON kv(ival);", "an index"},
      // Keys that differ only in case would be one key here.
      {"its own table of values",
       "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, ival INTEGER, sval TEXT) WITHOUT ROWID;", "",
       "a table of values of its own"},
  };
  const std::map<std::string, SaveStore::Value> values = {{"money", 4000}, {"player36", 1}, {"sezon", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.file("save.db");
    craft(path, c.table +
                    "INSERT INTO kv VALUES('money', 4000, NULL), ('player36', 1, NULL), ('sezon', 3, NULL);"
                    "PRAGMA user_version = 1;" +
                    c.extra);
    Log log = quietLog();
    {
      auto store = SqliteStore::open(path, log.sink());
      EXPECT_EQ(contents(*store), values);
      ASSERT_EQ(log.pending().size(), 1u);
      const std::string head = "save: " + path + " held " + c.said +
                               " the game never makes; its 3 values were copied into a fresh save and the original "
                               "moved aside to ";
      ASSERT_EQ(log.pending()[0].rfind(head, 0), 0u) << log.pending()[0];
      const std::string aside = folder.file(log.pending()[0].substr(head.size()));
      EXPECT_GT(readBytes(aside).size(), 0u) << "the original kept whole for a later look";
      store->setInt("money", 4100);
      store->setInt("MONEY", 7);
      EXPECT_TRUE(store->persisting());
    }
    auto expected = values;
    expected["money"] = 4100;
    expected["MONEY"] = 7;
    EXPECT_EQ(reopen(path), expected) << "nothing ran on the writes";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_master", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "kv");
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
}

// A file with bad rows that this run cannot write keeps them, and no copy of it is made for rows
// not dropped; the first start that can write drops them and makes the one copy.
TEST(SqliteStore, BadRowsOfAFileThatCannotBeWrittenAreCopiedAsideOnlyOnce) {
  TempFolder folder;
  const std::string path = folder.file("save.db");
  craft(path, std::string(kGameTable) +
                  "INSERT INTO kv VALUES('money', 12345, NULL), ('fraction', 2.5, NULL);"
                  "PRAGMA user_version = 1;");
  const auto copies = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder.path()))
      n += e.path().filename().string().find(".damaged-") != std::string::npos;
    return n;
  };
  for (int start = 0; start < 5; ++start) {
    Log log = quietLog();
    auto store = SqliteStore::open(path, log.sink(), Access::ReadOnly);
    EXPECT_EQ(store->getInt("money"), 12345);
    EXPECT_EQ(log.pending().size(), 1u);
  }
  EXPECT_EQ(copies(), 0) << "nothing was dropped, so nothing needed keeping aside";
  for (int start = 0; start < 2; ++start) {
    Log log = quietLog();
    auto store = SqliteStore::open(path, log.sink());
    EXPECT_EQ(contents(*store), (std::map<std::string, SaveStore::Value>{{"money", 12345}}));
  }
  EXPECT_EQ(copies(), 1);
}

// SQLite names its journal beside the save as an absolute path of at most 512 bytes: a longer
// save path is refused with its limit named, before any folder is made for it.
TEST(SqliteStore, ASavePathTooLongIsRefusedAndNothingIsCreated) {
  TempFolder folder;
  const std::size_t limit = SqliteStore::maxPathBytes();
  EXPECT_EQ(limit, 504u);
  // Folders of 100 bytes a name (a file system takes at most 255 for one name).
  const auto pathOf = [&](std::size_t bytes) {
    std::string p = fs::absolute(folder.path()).string();
    while (bytes - p.size() > 120) p += "/" + std::string(100, 'd');
    return p + "/" + std::string(bytes - p.size() - 4, 's') + ".db";
  };
  {
    Log log = quietLog();
    const std::string path = pathOf(limit + 1);
    auto store = SqliteStore::open(path, log.sink());
    ASSERT_EQ(log.pending().size(), 1u);
    EXPECT_EQ(log.pending()[0], "save: cannot write " + path + " (the path is " + std::to_string(limit + 1) +
                                    " bytes long; a save path may have at most 504); progress of this run is kept in "
                                    "memory only");
    EXPECT_TRUE(fs::is_empty(folder.path())) << "no folder made for it";
  }
  Log log = quietLog();
  const std::string path = pathOf(limit);
  auto store = SqliteStore::open(path, log.sink());
  store->setInt("money", 1);
  EXPECT_TRUE(store->persisting());
  EXPECT_TRUE(log.pending().empty()) << log.pending().front();
}

TEST(DefaultSavePath, FollowsTheDataFolderConvention) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data", "/home/ada", "/data/kickabout/save.db"},
      {"relative/data", "/home/ada", "/home/ada/.local/share/kickabout/save.db"},  // not absolute: ignored
      {"", "/home/ada", "/home/ada/.local/share/kickabout/save.db"},
      {nullptr, "/home/ada", "/home/ada/.local/share/kickabout/save.db"},
      {nullptr, nullptr, "./kickabout-save.db"},
      {nullptr, "", "./kickabout-save.db"},
  };
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto put = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  const std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(defaultSavePath(), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
  put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace kick
