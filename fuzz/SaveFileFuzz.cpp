// Fuzz target: any bytes as a save file. Opening it must refuse what is not a save, move a damaged
// one aside or load what is intact, and never crash, hang or leak; whatever opened takes a write
// and closes. Each input is written into a folder of this process's own, emptied again afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// This process's folder, removed when it exits (kept alive to the very end for that).
const fs::path& Folder()
{
    static const fs::path* const folder = [] {
        // A folder in memory where there is one: a save's every commit waits for the disk otherwise
        // (about 40 inputs a second instead of 1000).
        const fs::path memory = "/dev/shm";
        const fs::path base = access(memory.c_str(), W_OK) == 0 ? memory : fs::temp_directory_path();
        const auto* path = new fs::path(base / ("lasso-save-fuzz-" + std::to_string(getpid())));
        fs::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return path;
    }();
    return *folder;
}

void Empty(const fs::path& folder)
{
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path save = Folder() / "save.db";
    {
        std::ofstream file(save, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file) {
            std::cerr << "SaveFileFuzz: cannot write " << save << "\n";
            std::abort();
        }
    }
    std::ostringstream errors;
    engine::SqliteStoreOpen opened = engine::SqliteStore::OpenSave(save.string(), errors);
    if (opened.store) {
        std::size_t bytes = 0;
        for (const engine::StoreEntry& entry : opened.store->Entries()) bytes += entry.key.size();
        opened.store->SetInt("#SAVE_KEY#_Cash", static_cast<int>(bytes));
        opened.store->EndFrame();
        opened.store.reset();
    }
    Empty(Folder());
    return 0;
}
