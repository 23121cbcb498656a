#pragma once
// The starting world of a puzzle level or of the home screen: two integer arrays, one value
// per cell in grid order (x + 192 y, row 0 at the bottom), read from a JSON resource under
// the content folder. The writer turns them into cells, seeding each cell's generator from
// its index plus one seed per load, so the result does not depend on the thread count.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "sim/Pixel.h"
#include "sim/PixelFactory.h"

namespace Tessark::Data {

struct LevelData {
    std::vector<int32_t> elementIdArray;
    std::vector<int32_t> elementTemperatureArray;
};

// "Levels/Models/Level{index}" and "IntroLevel".
std::string LevelResourceName(int index);
inline constexpr std::string_view IntroLevelResourceName = "IntroLevel";
// A level file holds two arrays of at most one entry per cell of the largest world (192 x
// 4096, entries of up to 10 characters): anything larger is refused before it is read.
inline constexpr uintmax_t MaxLevelFileBytes = 16u << 20;

// The object's two arrays; other keys are ignored.
std::expected<LevelData, std::string> ParseLevelData(std::string_view jsonText);
// The file at `path`.
std::expected<LevelData, std::string> LoadLevelDataFile(const std::filesystem::path& path);
// The resource `<contentDir>/<resourceName>.json`; a name that is absolute or climbs out
// with ".." is refused. Failures are also logged.
std::expected<LevelData, std::string> LoadLevelData(const std::filesystem::path& contentDir,
                                                    std::string_view resourceName);

// The load's seed from a uniform value in [0, 1] (1 maps to the largest seed).
uint32_t LevelSeedFromUniform(double uniform);

// Replaces every cell of a world `width` cells wide and `height` high by the content. An id
// outside the material table makes an empty cell; the number of such ids is returned (and
// logged once).
int WriteLevelData(const LevelData& levelData, std::span<Simulator::Pixel> buffer, int width, int height,
                   const Simulator::PixelFactory& pixelFactory, uint32_t seed, Engine::Jobs::JobSystem& jobs);

}  // namespace Tessark::Data
