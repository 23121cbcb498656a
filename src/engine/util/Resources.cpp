/*
 * Maps relative content names to files under one root folder and reads them. LoadText depends on
 * Resolve, which runs the IsSafePath check before it looks at the disk; refusals and misses come
 * back as messages for the caller.
 */
#include "engine/util/Resources.h"

#include <mutex>

#include "engine/store/Files.h"

namespace Tessark::Engine {
namespace fs = std::filesystem;
namespace {
// Guards g_root; Root returns a copy so the path can be used after the lock is released.
std::mutex g_mutex;
fs::path g_root = "content";
}  // namespace

void Resources::SetRoot(const fs::path& folder) {
    std::lock_guard lock(g_mutex);
    g_root = folder;
}

fs::path Resources::Root() {
    std::lock_guard lock(g_mutex);
    return g_root;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole components, so "a/../b" is refused while "a..b" passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::expected<fs::path, std::string> Resources::Resolve(std::string_view path) {
    if (!IsSafePath(path)) return std::unexpected("refused resource path \"" + std::string(path) + "\"");
    fs::path full = Root() / fs::path(std::string(path));
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) return full;
    if (!full.has_extension())
        for (const char* ext : {".json", ".txt", ".csv"}) {
            fs::path withExt = full;
            // operator+= adds the ending without a separator: "Levels/Level0" becomes
            // "Levels/Level0.json".
            withExt += ext;
            if (fs::is_regular_file(withExt, ec)) return withExt;
        }
    return std::unexpected("no resource \"" + std::string(path) + "\" under " + Root().string());
}

std::expected<std::string, std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::unexpected(file.error());
    return ReadWholeFile(*file);
}

}  // namespace Tessark::Engine
