#pragma once
// Consistency checks over the whole material content, beyond what loading refuses: phase
// changes that would flicker, zero densities, explosions too wide for a band, action lists
// that could overflow. Each problem names the material file it is in.
#include <string>
#include <vector>

#include "sim/PixelMaterialSO.h"

namespace Tessark::Simulator {

// The assets in id order, as LoadMaterialAssets returns them.
std::vector<std::string> CheckMaterialAssets(const std::vector<PixelMaterialSO>& assets);

}  // namespace Tessark::Simulator
