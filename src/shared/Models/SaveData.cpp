/*
 * Converts a save slot entry to and from JSON; reading resets the target first, so an absent field
 * leaves no older text behind.
 */
#include "shared/Models/SaveData.h"

namespace Tessark::Models {

void to_json(nlohmann::json& j, const SaveData& d) { j = {{"saveName", d.saveName}, {"iconPath", d.iconPath}}; }

void from_json(const nlohmann::json& j, SaveData& d) {
    d = SaveData{};
    if (auto it = j.find("saveName"); it != j.end()) d.saveName = it->get<std::string>();
    if (auto it = j.find("iconPath"); it != j.end()) d.iconPath = it->get<std::string>();
}

}  // namespace Tessark::Models
