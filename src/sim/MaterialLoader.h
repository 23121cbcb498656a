#pragma once
// Reads the material assets from a content folder (materials/<Name>.json, one file per
// material) and checks that the table will be indexed by id: exactly one asset for every
// id, every listed id in range. A fault fails the whole load with a message naming the file.
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sim/PixelFactory.h"
#include "sim/PixelMaterialSO.h"

namespace Tessark::Simulator {

// One asset from its JSON text; `name` is the asset's name (the file stem).
std::expected<PixelMaterialSO, std::string> ParseMaterialAsset(const std::string& name, const nlohmann::json& j);

// All assets of <contentDir>/materials, in id order.
std::expected<std::vector<PixelMaterialSO>, std::string> LoadMaterialAssets(const std::filesystem::path& contentDir);

// The assets loaded and turned into the table.
std::expected<PixelFactory, std::string> LoadPixelFactory(const std::filesystem::path& contentDir, int bufferWidth,
                                                          int bufferHeight);

}  // namespace Tessark::Simulator
