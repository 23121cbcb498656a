#pragma once
// Reads the destruction maps shipped under content/destruction: a list naming each map's
// picture and icon (PNG files), its unlock rule and its page ("Basic" or "Special"). A
// faulty entry or picture is logged and skipped; the other maps still load.
#include <expected>
#include <string>
#include <string_view>

#include "world/Destruction/DestructionModeItemData.h"

namespace Tessark {

struct DestructionMapPages {
    DestructionModeItemDataList basic;
    DestructionModeItemDataList special;
};

class DestructionMapLibrary {
public:
    static constexpr std::string_view DefaultList = "destruction/maps.json";
    // An error only when the list itself cannot be read.
    static std::expected<DestructionMapPages, std::string> Load(std::string_view listPath = DefaultList);
    // A PNG resource as a world picture (row 0 at the bottom).
    static std::expected<Simulator::RgbaImage, std::string> LoadPicture(std::string_view path);
};

}  // namespace Tessark
