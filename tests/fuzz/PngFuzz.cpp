// The PNG reader, with the default limits and with a thumbnail's.
#include <cstdint>
#include <span>

#include "engine/graphics/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)Tessark::Engine::DecodePng(std::span<const uint8_t>(data, size));
    (void)Tessark::Engine::DecodePng(std::span<const uint8_t>(data, size), 192, 4096);
    return 0;
}
