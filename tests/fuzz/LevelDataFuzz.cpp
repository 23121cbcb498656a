// Level data ("elementIdArray" and "elementTemperatureArray").
#include <cstdint>
#include <string_view>

#include "sim/LevelData.h"

// Passes the raw input bytes as text to the level data parser and drops the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)Tessark::Data::ParseLevelData({reinterpret_cast<const char*>(data), size});
    return 0;
}
