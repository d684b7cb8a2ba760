// Cost of the save store on the frame: a frame that wrote pays one commit with a sync, other frames and
// all reads stay in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/store/SqliteStore.h"

namespace {

// Gives a benchmark its own temporary folder. Declare it before the store: locals are destroyed in
// reverse order, so the folder is removed last.
class SaveFolder {
  std::string root;

public:
  SaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "storebench-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so pattern must be mutable and holds the
    // real folder name afterwards.
    root = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~SaveFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal there instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(root, ignored);
  }
  std::string Save() const { return root + "/save.db"; }
};

// Key i holds the value i. Ending the frame here keeps these writes out of the first timed frame.
void FillSave(engine::SqliteStore& store, int keys) {
  for (int i = 0; i < keys; ++i) store.SetInt("#SAVE_KEY#_Key" + std::to_string(i), i);
  store.EndFrame();
}

void BM_FrameThatWritesOneValue(benchmark::State& state) {
  SaveFolder folder;
  std::ostringstream errors;
  auto store = engine::SqliteStore::Open(folder.Save(), errors);
  FillSave(*store, 200);
  int cash = 0;
  for (auto _ : state) {
    // Counts 1, 2, 3, so each frame brings a changed value.
    store->SetInt("#SAVE_KEY#_Cash", ++cash);
    store->EndFrame();
  }
}
BENCHMARK(BM_FrameThatWritesOneValue);

void BM_FrameThatRewritesUnchangedValues(benchmark::State& state) {
  SaveFolder folder;
  std::ostringstream errors;
  auto store = engine::SqliteStore::Open(folder.Save(), errors);
  FillSave(*store, 200);
  for (auto _ : state) {
    // Repeats what FillSave stored, such as 7 under Key7.
    for (int i = 0; i < 20; ++i) store->SetInt("#SAVE_KEY#_Key" + std::to_string(i), i);
    store->EndFrame();
  }
}
BENCHMARK(BM_FrameThatRewritesUnchangedValues);

void BM_GetInt(benchmark::State& state) {
  SaveFolder folder;
  std::ostringstream errors;
  auto store = engine::SqliteStore::Open(folder.Save(), errors);
  FillSave(*store, 200);
  // Built outside the loop to keep string work untimed; FillSave wrote keys 0 to 199, so this one
  // exists.
  const std::string key = "#SAVE_KEY#_Key100";
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key, -1));
}
BENCHMARK(BM_GetInt);

void BM_OpenSaveOf500Keys(benchmark::State& state) {
  SaveFolder folder;
  std::ostringstream errors;
  FillSave(*engine::SqliteStore::Open(folder.Save(), errors), 500);
  // The result is a temporary, so its destruction is timed along with the opening.
  for (auto _ : state) benchmark::DoNotOptimize(engine::SqliteStore::Open(folder.Save(), errors));
}
BENCHMARK(BM_OpenSaveOf500Keys);

}  // namespace
