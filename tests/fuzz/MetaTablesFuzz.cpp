// The meta game's content: daily rewards, spin prizes, background and trail pickers,
// reminder texts. Every parser reads the same input.
#include <cstdint>
#include <string_view>

#include "meta/Calendar/DailyRewardTable.h"
#include "meta/Notifications/NotificationConfig.h"
#include "meta/Pickers/PickerContent.h"
#include "meta/Spin/SpinPrizeTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Tessark::Handlers::DailyRewardTable::Parse(text, "fuzz");
    (void)Spins::SpinPrizeTable::Parse(text, "fuzz");
    (void)Tessark::Pickers::PickerContent::ParseBackgrounds(text, "fuzz");
    (void)Tessark::Pickers::PickerContent::ParseTrailEffects(text, "fuzz");
    (void)Tessark::Pickers::PickerContent::ParseColor(text);
    (void)NotificationConfig::Parse(text, "fuzz");
    return 0;
}
