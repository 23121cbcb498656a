// World-save chunk files: parsing, then bringing every cell into the simulation's range.
#include <cstdint>
#include <string_view>

#include "sim/PixelTypes.h"
#include "world/Saves/WorldChunkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto cells = Tessark::WorldSaves::ParseChunk({reinterpret_cast<const char*>(data), size});
    if (cells)
        for (auto& c : *cells) Tessark::WorldSaves::ClampToSimulation(c, Tessark::Simulator::PixelMaterialIdCount);
    return 0;
}
