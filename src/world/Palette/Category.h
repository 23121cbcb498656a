#pragma once
// The palette's categories. The numbers are part of the content and of the tutorials'
// page indices, so they never change; names are what analytics logs for a tab.
#include <optional>
#include <string_view>

namespace Tessark::UI {

enum class Category {
    Destruction = 0,
    Gasses = 1,
    Ground = 2,
    Liquids = 3,
    Nature = 4,
    Solid = 5,
    All = 6,
    Food = 7,
    Machine = 8,
    Other = 9,
};

inline constexpr int CategoryCount = 10;

// The enumerator's own name ("Gasses"); "Unknown" outside the list.
std::string_view CategoryName(Category category);
std::optional<Category> ParseCategory(std::string_view name);

}  // namespace Tessark::UI
