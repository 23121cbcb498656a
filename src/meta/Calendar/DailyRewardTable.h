#pragma once
// The calendar's content: the rewards of each slot in calendar order and of the spare
// slot that replaces the seventh once its element is owned ("meta/DailyRewards"). A
// reward with a bad field is left out with a logged error; an unreadable file is an error.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/Calendar/DailyRewardElement.h"

namespace Tessark::Handlers {

struct DailyRewardTable {
    static constexpr const char* DefaultPath = "meta/DailyRewards";
    std::vector<std::vector<DailyRewardElement::Reward>> slots;
    std::optional<std::vector<DailyRewardElement::Reward>> secondWeekSevenReward;

    static std::expected<DailyRewardTable, std::string> Load(std::string_view path = DefaultPath);
    static std::expected<DailyRewardTable, std::string> Parse(std::string_view text, std::string_view source);
    // Gives slot i the rewards of entry i (as far as both go) and the spare its own.
    void ApplyTo(std::vector<DailyRewardElement*>& elements, DailyRewardElement* spare) const;
};

}  // namespace Tessark::Handlers
