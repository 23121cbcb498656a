#pragma once
// One world save slot's entry in the player record: its name ("Slot{n}") and the full
// path of its thumbnail.
#include <string>

#include <nlohmann/json.hpp>

namespace Tessark::Models {

struct SaveData {
    std::string saveName;
    std::string iconPath;
    friend bool operator==(const SaveData&, const SaveData&) = default;
};

void to_json(nlohmann::json& j, const SaveData& d);
// Missing fields stay empty; a field of the wrong type throws.
void from_json(const nlohmann::json& j, SaveData& d);

}  // namespace Tessark::Models
