// A live-preview asset of the unlock popup.
#include <cstdint>
#include <string_view>

#include "world/Unlock/PreviewDataSO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)Tessark::Data::PreviewDataSO::FromJson({reinterpret_cast<const char*>(data), size}, "fuzz");
    return 0;
}
