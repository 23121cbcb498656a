/*
 * Turns a level's JSON text into two integer arrays, and those arrays into the cells of a world.
 * LoadLevelData checks the resource name, LoadLevelDataFile the size on disk and ParseLevelData
 * the shape of the text; a loading failure travels back as a message that gains the path on the
 * way and is logged in LoadLevelData alone. The parser does not compare the lengths of the two
 * arrays: WriteLevelData fills in for what is short and ignores what goes past the world.
 */
#include "sim/LevelData.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "sim/PixelWorldSimulatorJobUtil.h"
#include "sim/SimRandom.h"

namespace Tessark::Data {

using Simulator::Pixel;
using Simulator::PixelFactory;
using Simulator::SimRandom;

std::string LevelResourceName(int index) { return "Levels/Models/Level" + std::to_string(index); }

namespace {

std::expected<std::vector<int32_t>, std::string> ReadIntArray(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return std::unexpected(std::string("missing array \"") + key + "\"");
    if (!it->is_array()) return std::unexpected(std::string("\"") + key + "\" is not an array");
    std::vector<int32_t> out;
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        bool ok = v.is_number_integer();
        // Compared as unsigned, because 18446744073709551615 read as a signed 64-bit value would
        // come out as -1 and pass for a valid entry.
        if (ok && v.is_number_unsigned()) ok = v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        if (ok && !v.is_number_unsigned()) {
            const int64_t s = v.get<int64_t>();
            ok = s >= std::numeric_limits<int32_t>::min() && s <= std::numeric_limits<int32_t>::max();
        }
        if (!ok)
            return std::unexpected(std::string("\"") + key + "\"[" + std::to_string(i) + "] is not a 32-bit integer");
        out.push_back(static_cast<int32_t>(v.get<int64_t>()));
    }
    return out;
}

}  // namespace

std::expected<LevelData, std::string> ParseLevelData(std::string_view jsonText) {
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (j.is_discarded()) return std::unexpected(std::string("not valid JSON"));
    if (!j.is_object()) return std::unexpected(std::string("not a JSON object"));
    auto ids = ReadIntArray(j, "elementIdArray");
    if (!ids) return std::unexpected(ids.error());
    auto temps = ReadIntArray(j, "elementTemperatureArray");
    if (!temps) return std::unexpected(temps.error());
    return LevelData{std::move(*ids), std::move(*temps)};
}

std::expected<LevelData, std::string> LoadLevelDataFile(const std::filesystem::path& path) {
    // Checked before reading: the text and its parsed form would take many times its size.
    std::error_code ec;
    // The error_code overload reports a missing file through ec, where the plain one would throw.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::unexpected("cannot read " + path.string() + ": " + ec.message());
    if (size > MaxLevelFileBytes)
        return std::unexpected(path.string() + " is " + std::to_string(size) + " bytes; a level file holds at most " +
                               std::to_string(MaxLevelFileBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto data = ParseLevelData(text.str());
    if (!data) return std::unexpected(path.string() + ": " + data.error());
    return data;
}

std::expected<LevelData, std::string> LoadLevelData(const std::filesystem::path& contentDir,
                                                    std::string_view resourceName) {
    const std::filesystem::path name{std::string(resourceName)};
    bool climbs = false;
    // Whole path components are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : name) climbs = climbs || part == "..";
    std::expected<LevelData, std::string> result;
    // has_root_path catches names such as "/x" or "C:x", which Windows does not count as absolute
    // but which can still displace contentDir in the join.
    if (resourceName.empty() || name.is_absolute() || name.has_root_path() || climbs)
        result = std::unexpected("level resource \"" + std::string(resourceName) + "\" is not a relative content path");
    else
        result = LoadLevelDataFile(contentDir / (std::string(resourceName) + ".json"));
    if (!result) Engine::Log::Error("Level data: " + result.error());
    return result;
}

uint32_t LevelSeedFromUniform(double uniform) {
    const double v = uniform * 4294967296.0;
    // Written as a negation so that NaN also ends up as 0.
    if (!(v > 0.0)) return 0;
    // Capped before the cast, since converting a double beyond the uint32_t range is undefined:
    // 1.0 scales to 4294967296, one too many, while 0.5 gives 2147483648.
    return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

namespace {

// Holds views of the cells and of the level's arrays, which must outlive the run. Each index
// writes its own cell alone, so the order in which threads take them does not matter.
struct WriteLevelJob {
    Pixel* Buffer;
    int width;
    std::span<const int32_t> ids;
    std::span<const int32_t> temperatures;
    PixelFactory pixelFactory;
    uint32_t seed;

    void Execute(int i) const {
        // With width 192, index 500 is x 116 in row 2.
        const int x = i % width, y = i / width;
        SimRandom rnd = SimRandom::CreateFromIndex(static_cast<uint32_t>(i) + seed);
        const int id = static_cast<size_t>(i) < ids.size() ? ids[static_cast<size_t>(i)] : 0;
        if (id != 0 && pixelFactory.HasMaterial(id)) {
            Pixel p = pixelFactory.CreatePixel(x, y, id, rnd);
            // Set after CreatePixel so that the level's value is the one the cell keeps; where the
            // temperature array ends early it is 0.
            p.temperature = static_cast<size_t>(i) < temperatures.size()
                                ? static_cast<float>(temperatures[static_cast<size_t>(i)])
                                : 0.0f;
            Buffer[i] = p;
        } else {
            Buffer[i] = PixelFactory::CreateEmpty(x, y);
        }
    }
};

}  // namespace

int WriteLevelData(const LevelData& levelData, std::span<Pixel> buffer, int width, int height,
                   const PixelFactory& pixelFactory, uint32_t seed, Engine::Jobs::JobSystem& jobs) {
    // The product is taken in size_t so that large sizes do not overflow int in this test. The 0
    // returned here looks the same as a level without invalid ids.
    if (width <= 0 || height <= 0 || buffer.size() < static_cast<size_t>(width) * static_cast<size_t>(height) ||
        !pixelFactory.IsValid()) {
        Engine::Log::Error("Level data: the world to write is not usable");
        return 0;
    }
    const int count = width * height;
    int invalid = 0;
    const size_t covered = std::min(levelData.elementIdArray.size(), static_cast<size_t>(count));
    // Counted on the calling thread before the job starts, so the per-cell code needs no shared
    // counter and the log gets one total.
    for (size_t i = 0; i < covered; ++i) {
        const int id = levelData.elementIdArray[i];
        if (id != 0 && !pixelFactory.HasMaterial(id)) ++invalid;
    }
    if (invalid > 0)
        Engine::Log::Error("Level data: " + std::to_string(invalid) +
                           " cells hold a material id outside the table and stay empty");
    Simulator::RunPerCell(jobs, count,
                          WriteLevelJob{buffer.data(), width, levelData.elementIdArray,
                                        levelData.elementTemperatureArray, pixelFactory, seed});
    return invalid;
}

}  // namespace Tessark::Data
