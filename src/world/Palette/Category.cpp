/*
 * Converts between categories and their names through one table, with bounds checks for values
 * outside the enum.
 */
#include "world/Palette/Category.h"

#include <array>

namespace Tessark::UI {

namespace {
// The order must follow the enum's numbers, because both functions use the position as the value:
// index 3 is Liquids.
constexpr std::array<std::string_view, CategoryCount> kNames{
    "Destruction", "Gasses", "Ground", "Liquids", "Nature", "Solid", "All", "Food", "Machine", "Other"};
}

std::string_view CategoryName(Category category) {
    const auto i = static_cast<int>(category);
    return i >= 0 && i < CategoryCount ? kNames[static_cast<size_t>(i)] : std::string_view{"Unknown"};
}

std::optional<Category> ParseCategory(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Category>(i);
    return std::nullopt;
}

}  // namespace Tessark::UI
