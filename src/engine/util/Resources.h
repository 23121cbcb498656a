#pragma once
// Loading game content by relative path from the content folder. Paths are checked
// before any file is touched: absolute paths, "..", backslashes and empty names are
// refused. A path without an extension also finds "<path>.json", ".txt" or ".csv", so
// content can be named the way the game refers to it ("Levels/Models/Level0").
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace Tessark::Engine {

class Resources {
public:
    static void SetRoot(const std::filesystem::path& contentFolder);
    static std::filesystem::path Root();
    // The file a content path names, or why it is refused or missing.
    static std::expected<std::filesystem::path, std::string> Resolve(std::string_view path);
    static std::expected<std::string, std::string> LoadText(std::string_view path);
    static bool IsSafePath(std::string_view path);
};

}  // namespace Tessark::Engine
