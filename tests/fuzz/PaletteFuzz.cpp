// The palette content file.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "world/Palette/PaletteContent.h"

// Hands the input to the palette parser once it parses as JSON.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last argument makes syntax errors return a discarded value, not throw.
    auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    (void)Tessark::Data::PaletteContent::Parse(j, "fuzz");
    return 0;
}
