// The word table (CSV).
#include <cstdint>
#include <string_view>

#include "shared/Localize/LocalizeCSVUtil.h"

// Reads the raw input as CSV text through the word table's parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)Localize::LocalizeCSVUtil::Parse({reinterpret_cast<const char*>(data), size});
    return 0;
}
