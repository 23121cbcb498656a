#pragma once
// File helpers every store and save goes through: whole-file reads, atomic writes (a
// temporary file in the same folder renamed over the target, so a crash leaves either
// the old or the new file, never half of one), and the data folder: the XDG data home
// (~/.local/share/tessark) unless the command line names another.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace Tessark::Engine {

std::expected<std::string, std::string> ReadWholeFile(const std::filesystem::path& path);
// The same, refused without reading when the file is larger than maxBytes.
std::expected<std::string, std::string> ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes);
// Writes bytes to path through a temporary file and a rename; creates missing folders.
std::expected<void, std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

class DataFolder {
public:
    // The folder for saves and stores, created on first use.
    static std::filesystem::path Path();
    // Replaces the folder (the --data-dir option, tests); an empty path restores the default.
    static void SetOverride(const std::filesystem::path& folder);
    static std::filesystem::path DefaultPath();
};

}  // namespace Tessark::Engine
