/*
 * Reads files whole into strings, replaces files by way of a temporary sibling, and chooses the
 * folder that saves live in. A failed read or write comes back as a message naming the path. The
 * folder override is shared by all threads and guarded by a mutex; the counter for temporary names
 * is atomic and needs no lock.
 */
#include "engine/store/Files.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <unistd.h>

namespace Tessark::Engine {
namespace fs = std::filesystem;
namespace {
std::mutex g_folderMutex;
fs::path g_override;
// Keeps temporary names apart within the process; the process id in the name keeps them apart
// between processes.
std::atomic<unsigned> g_tempCounter{0};
}  // namespace

std::expected<std::string, std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected("cannot open " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::unexpected("cannot read " + path.string());
    return ss.str();
}

std::expected<std::string, std::string> ReadWholeFile(const fs::path& path, uintmax_t maxBytes) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::unexpected("cannot open " + path.string());
    // The limit itself is allowed: with maxBytes 100, a file of 100 bytes is read and one of 101
    // is refused.
    if (size > maxBytes)
        return std::unexpected(path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                               std::to_string(maxBytes) + " allowed");
    return ReadWholeFile(path);
}

std::expected<void, std::string> WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return std::unexpected("cannot create folder " + path.parent_path().string() + ": " + ec.message());
    fs::path temp = path;
    // The suffix goes on the full path, so the temporary file shares the target's folder and the
    // rename stays within one filesystem. Process 41 with the counter at 0 writes Prefs.json as
    // Prefs.json.tmp41_0.
    temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(g_tempCounter++);
    {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) return std::unexpected("cannot write " + temp.string());
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // Each call stands left of && so that it runs even after an earlier failure; fclose must
        // run to release the handle. The data goes from the stdio buffer to the kernel, then to
        // disk, before the rename.
        ok = std::fflush(f) == 0 && ok;
        ok = ::fsync(::fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
        if (!ok) {
            fs::remove(temp, ec);
            return std::unexpected("writing " + temp.string() + " failed");
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // A separate code, so that the removal does not overwrite the rename's reason in ec.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return std::unexpected("cannot replace " + path.string() + ": " + ec.message());
    }
    return {};
}

fs::path DataFolder::DefaultPath() {
    // An empty or relative XDG_DATA_HOME is passed over, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "tessark";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/tessark";
    return fs::current_path() / "tessark-data";
}

fs::path DataFolder::Path() {
    fs::path folder;
    {
        std::lock_guard lock(g_folderMutex);
        folder = g_override.empty() ? DefaultPath() : g_override;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

void DataFolder::SetOverride(const fs::path& folder) {
    std::lock_guard lock(g_folderMutex);
    g_override = folder;
}

}  // namespace Tessark::Engine
