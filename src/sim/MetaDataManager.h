#pragma once
// Per-cell grow records (two colours and a step) kept beside a world. No step reads them;
// they are cleared in parallel like the other per-cell jobs.
#include <vector>

#include "sim/Pixel.h"
#include "sim/PixelMaterialSO.h"

namespace Tessark::Simulator {

struct GrowMetaData {
    Color32 growColor1;
    Color32 growColor2;
    int32_t growStep = 0;
};

// The material assets as one list, as the editor kept them.
struct ElementDatabaseSO {
    std::vector<PixelMaterialSO> materials;
};

class MetaDataManager {
public:
    explicit MetaDataManager(int cellCount) : GrowMetaData(static_cast<size_t>(cellCount)) {}

    void ClearGrowDataAt(int flatIndex) { GrowMetaData.at(static_cast<size_t>(flatIndex)) = {}; }
    void ClearGrowMetaData();
    void Dispose() { GrowMetaData.clear(); }

    std::vector<Simulator::GrowMetaData> GrowMetaData;
};

}  // namespace Tessark::Simulator
