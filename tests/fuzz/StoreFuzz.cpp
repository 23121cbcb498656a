// The two key-value stores and the player record read from a fuzzed file, then written.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "shared/Models/UserData.h"

using namespace Tessark;
namespace fs = std::filesystem;

// Puts the input in one file and opens it twice: first as the save store, where the player record
// is loaded and saved back, then as the prefs store. The second store therefore reads the file as
// the first one left it, not necessarily the raw input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tessark-store-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    const fs::path file = dir / "SaveFile.json";
    // Clears a copy left by an earlier input; remove just returns false when there is none.
    fs::remove(dir / "SaveFile.json.corrupt");
    {
        // The stream must close before the store opens the file, or buffered bytes could be
        // missing.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        Engine::SaveFileStore store(file);
        Models::UserData record = Models::UserData::Load(store);
        (void)store.Load<int>("", 0);
        (void)store.Load<float>("Index", 0);
        (void)store.Load<int64_t>("Counter", 0);
        (void)store.LoadDate("", {});
        record.Save(store);
    }
    {
        Engine::PrefsStore prefs(file);
        (void)prefs.GetInt("");
        (void)prefs.GetFloat("");
        (void)prefs.GetString("");
        prefs.SetInt("TotalCashIncome", prefs.GetInt("TotalCashIncome") + 1);
    }
    return 0;
}
