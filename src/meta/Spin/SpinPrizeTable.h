#pragma once
// The lucky spin's content ("meta/SpinPrizes"): each slot's prize and weight in strip
// order, the slot centred at start and whether the strip is shuffled. A prize or weight
// with a bad field leaves its slot out with a logged error; an unreadable file is an error.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "meta/Spin/DailySpinHandler.h"

namespace Spins {

struct SpinPrizeTable {
    static constexpr const char* DefaultPath = "meta/SpinPrizes";
    struct Slot {
        std::vector<DailySpinElement::Reward> rewards;
        float rate = 1;
    };
    std::vector<Slot> slots;
    int32_t startIndex = 0;
    bool shuffle = false;

    static std::expected<SpinPrizeTable, std::string> Load(std::string_view path = DefaultPath);
    static std::expected<SpinPrizeTable, std::string> Parse(std::string_view text, std::string_view source);
    // Fills the strip's slots in order (as far as both go) and its start settings.
    void ApplyTo(DailySpinHandler& handler) const;
};

}  // namespace Spins
