/*
 * Converts the simulator's enum values to names and back. Each name sits in a constexpr array at
 * the index equal to its enum value, so ToString is a bounds-checked array read, and parsing is a
 * hash lookup whose index is cast to the enum. A round trip holds only while array order and enum
 * values agree.
 */
#include "sim/PixelTypes.h"

#include <algorithm>
#include <unordered_map>
#include <string>

namespace Tessark::Simulator {
namespace {

constexpr std::array<std::string_view, PixelStateCount> kStateNames{"Powder", "Liquid", "Gas", "Solid",
                                                                   "Effect"};

// Row order sets the index here while the enum takes Value, so rows must run 0, 1, 2 and on
// without gaps.
constexpr std::array<std::string_view, ConcreteBehaviourTypeCount> kBehaviourNames{
#define TESSARK_BEHAVIOUR(Name, Value, Kernel) #Name,
#include "sim/ConcreteBehaviourTypeList.inc"
#undef TESSARK_BEHAVIOUR
};

// Kept by hand in enum order: Swap is 3 there and the fourth entry here. A dropped entry shifts
// every later name.
constexpr std::array<std::string_view, CustomBehaviourTypeCount> kCustomNames{
    "None", "MovePrimary", "MoveSecondary", "Swap", "Change", "Heating", "Cooling", "Explode",
    "Create", "Delete", "SupportAll", "SupportAny", "SelfCreate", "Electrify", "Reflect",
    "KeepTemp", "DeleteTargetAndSelf", "CloneOnTouch", "ChangeAfterMoveSecondary", "LeaveBehind",
    "LeaveWhenMovePrimary", "LeaveWhenMoveSecondary", "Stick", "FlipX", "FlipY", "Smash", "Mix",
    "ChangeColor", "Rotate"};

constexpr std::array<std::string_view, PixelMaterialIdCount> kMaterialNames{
#define TESSARK_MATERIAL(Name, Value) #Name,
#include "sim/PixelMaterialIdList.inc"
#undef TESSARK_MATERIAL
};

// Negative or too large values give an empty view: with five states, 4 reads Effect and 5 reads
// nothing.
template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, long v) {
    return v >= 0 && static_cast<size_t>(v) < N ? names[static_cast<size_t>(v)] : std::string_view{};
}

// N alone picks the instantiation and its static index. The sizes 5, 95, 29 and 533 differ, so
// each table has its own; two tables of equal size would share one.
template <size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    // Built once per table; lookups come from content loading, not the step.
    static const auto index = [&] {
        std::unordered_map<std::string, int> m;
        for (size_t i = 0; i < N; ++i) m.emplace(std::string(names[i]), static_cast<int>(i));
        return m;
    }();
    auto it = index.find(std::string(name));
    if (it == index.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::string_view ToString(PixelState v) { return NameAt(kStateNames, static_cast<long>(v)); }
std::string_view ToString(ConcreteBehaviourType v) { return NameAt(kBehaviourNames, static_cast<long>(v)); }
std::string_view ToString(CustomBehaviourType v) { return NameAt(kCustomNames, static_cast<long>(v)); }
std::string_view ToString(PixelMaterialId v) { return NameAt(kMaterialNames, static_cast<long>(v)); }

std::optional<PixelState> ParsePixelState(std::string_view name) {
    auto i = IndexOf(kStateNames, name);
    // Tests whether an index was found, not its value, so Powder at index 0 still parses.
    return i ? std::optional(static_cast<PixelState>(*i)) : std::nullopt;
}
std::optional<ConcreteBehaviourType> ParseConcreteBehaviourType(std::string_view name) {
    auto i = IndexOf(kBehaviourNames, name);
    return i ? std::optional(static_cast<ConcreteBehaviourType>(*i)) : std::nullopt;
}
std::optional<CustomBehaviourType> ParseCustomBehaviourType(std::string_view name) {
    auto i = IndexOf(kCustomNames, name);
    return i ? std::optional(static_cast<CustomBehaviourType>(*i)) : std::nullopt;
}
std::optional<PixelMaterialId> ParsePixelMaterialId(std::string_view name) {
    auto i = IndexOf(kMaterialNames, name);
    return i ? std::optional(static_cast<PixelMaterialId>(*i)) : std::nullopt;
}

}  // namespace Tessark::Simulator
