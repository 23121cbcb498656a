/*
 * Defines the ids that pixel records and material tables carry, numbered from 0 so that a value
 * can index a table directly. Two enums are expanded from list files that other sources expand
 * again, which keeps their enumerators and names in step; the counts beside the enums are separate
 * constants and size the name arrays.
 */
#pragma once
// The enumerations of the material table: aggregate state, built-in behaviour, custom
// action type and the 533 material ids, with conversions to and from their names.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tessark::Simulator {

enum class PixelState : int32_t { Powder = 0, Liquid = 1, Gas = 2, Solid = 3, Effect = 4 };
inline constexpr int PixelStateCount = 5;

// The same rows also produce the switch in MoveConcreteBehaviour, so a new row needs its Kernel
// function and a higher count below. Values must fit in a byte.
enum class ConcreteBehaviourType : uint8_t {
#define TESSARK_BEHAVIOUR(Name, Value, Kernel) Name = Value,
#include "sim/ConcreteBehaviourTypeList.inc"
#undef TESSARK_BEHAVIOUR
};
inline constexpr int ConcreteBehaviourTypeCount = 95;

enum class CustomBehaviourType : int32_t {
    None = 0, MovePrimary = 1, MoveSecondary = 2, Swap = 3, Change = 4, Heating = 5, Cooling = 6,
    Explode = 7, Create = 8, Delete = 9, SupportAll = 10, SupportAny = 11, SelfCreate = 12,
    Electrify = 13, Reflect = 14, KeepTemp = 15, DeleteTargetAndSelf = 16, CloneOnTouch = 17,
    ChangeAfterMoveSecondary = 18, LeaveBehind = 19, LeaveWhenMovePrimary = 20,
    LeaveWhenMoveSecondary = 21, Stick = 22, FlipX = 23, FlipY = 24, Smash = 25, Mix = 26,
    ChangeColor = 27, Rotate = 28,
};
inline constexpr int CustomBehaviourTypeCount = 29;

enum class PixelMaterialId : int32_t {
#define TESSARK_MATERIAL(Name, Value) Name = Value,
#include "sim/PixelMaterialIdList.inc"
#undef TESSARK_MATERIAL
};
// One more than the highest id when the list runs from 0 without gaps.
inline constexpr int PixelMaterialIdCount = 533;

constexpr int Id(PixelMaterialId id) { return static_cast<int>(id); }
// Accepts 0 to 532; 0 passes although reactions treat it as clearing the cell.
constexpr bool IsValidMaterialId(int id) { return id >= 0 && id < PixelMaterialIdCount; }

std::string_view ToString(PixelState v);
std::string_view ToString(ConcreteBehaviourType v);
std::string_view ToString(CustomBehaviourType v);
std::string_view ToString(PixelMaterialId v);  // "" for a value outside the list

// Names must match exactly, including case; an unknown name gives nullopt.
std::optional<PixelState> ParsePixelState(std::string_view name);
std::optional<ConcreteBehaviourType> ParseConcreteBehaviourType(std::string_view name);
std::optional<CustomBehaviourType> ParseCustomBehaviourType(std::string_view name);
std::optional<PixelMaterialId> ParsePixelMaterialId(std::string_view name);

}  // namespace Tessark::Simulator
