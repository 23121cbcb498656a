#pragma once
// PNG encoding and decoding through libpng. Images here are 8-bit RGBA, rows from the top
// as PNG stores them; textures keep rows from the bottom and flip on the way in and out.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Tessark::Engine {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// The largest picture decoded unless a caller allows less: 64 MB of pixels, far past any
// image of the game, checked against the header before anything is allocated.
inline constexpr int MaxPngSide = 4096;

std::expected<PngImage, std::string> DecodePng(std::span<const uint8_t> bytes, int maxWidth = MaxPngSide,
                                               int maxHeight = MaxPngSide);
std::expected<std::vector<uint8_t>, std::string> EncodePng(const PngImage& image);
std::expected<PngImage, std::string> ReadPngFile(const std::filesystem::path& path);
// Encodes and writes atomically.
std::expected<void, std::string> WritePngFile(const std::filesystem::path& path, const PngImage& image);

}  // namespace Tessark::Engine
