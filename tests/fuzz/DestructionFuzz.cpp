// The destruction maps list, read through the resource loader from a scratch content root.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/util/Resources.h"
#include "world/Destruction/DestructionMapLibrary.h"

namespace fs = std::filesystem;

// Writes the input to destruction/maps.json in a per-process temp folder, then has the map library
// load it from there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = [] {
        fs::path d = fs::temp_directory_path() / ("tessark-destruction-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d / "destruction");
        Tessark::Engine::Resources::SetRoot(d);
        return d;
    }();
    {
        // The enclosing scope closes the stream before Load, so buffered bytes are on disk; trunc
        // drops the tail of a longer earlier input.
        std::ofstream out(root / "destruction" / "maps.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)Tessark::DestructionMapLibrary::Load();
    return 0;
}
