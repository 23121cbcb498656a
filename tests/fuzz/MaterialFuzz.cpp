// One material asset file.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/MaterialLoader.h"

// Only input that is valid JSON reaches the material parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With exceptions off, malformed text comes back as a discarded value.
    auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    (void)Tessark::Simulator::ParseMaterialAsset("Sand", j);
    return 0;
}
