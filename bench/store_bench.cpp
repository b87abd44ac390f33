// The save store on a real file: a read, a write of an unchanged value and a write that changes
// the file (one autocommit statement into the WAL).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace kick {
namespace {

namespace fs = std::filesystem;

// A store in a folder of its own, holding a few keys of the shapes the game uses.
class FileStore {
 public:
  FileStore() {
    folder_ = fs::temp_directory_path() / ("kick-store-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    log_.setQuiet(true);
    store_ = SqliteStore::open((folder_ / "save.db").string(), log_.sink());
    for (int i = 0; i < 200; ++i) store_->setInt("valueTeamWC:" + std::to_string(i) + ",0", i);
    store_->setInt("scoreTeam17", 3);
    store_->setString("nameTeam17", "Türkiye");
  }
  ~FileStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  SqliteStore& operator*() { return *store_; }
  bool ok() const { return store_->persisting() && log_.pending().empty(); }

 private:
  fs::path folder_;
  Log log_;
  std::unique_ptr<SqliteStore> store_;
};

void storeReadInt(benchmark::State& state) {
  FileStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("scoreTeam17"));
}
BENCHMARK(storeReadInt);

void storeReadString(benchmark::State& state) {
  FileStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).getString("nameTeam17"));
}
BENCHMARK(storeReadString);

void storeUnchangedWrite(benchmark::State& state) {
  FileStore store;
  for (auto _ : state) (*store).setInt("scoreTeam17", 3);
  if (!store.ok()) state.SkipWithError("the store fell back to memory");
}
BENCHMARK(storeUnchangedWrite);

void storeChangedWrite(benchmark::State& state) {
  FileStore store;
  std::int32_t value = 0;
  for (auto _ : state) (*store).setInt("scoreTeam17", ++value);  // every write is a real change
  if (!store.ok()) state.SkipWithError("the store fell back to memory");
}
BENCHMARK(storeChangedWrite);

}  // namespace
}  // namespace kick
