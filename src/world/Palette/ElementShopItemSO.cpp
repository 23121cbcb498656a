/*
 * Turns an item's material ids into its analytics name and its untranslated button text, naming a
 * spout after the material it emits.
 */
#include "world/Palette/ElementShopItemSO.h"

namespace Tessark::Data {

std::string ElementShopItemSO::AnalyticsName() const {
    if (IsSpout()) return "spout_" + std::string(Simulator::ToString(spoutSpawnId));
    return std::string(Simulator::ToString(elementCreateId));
}

std::string ElementShopItemSO::DefaultDisplayName() const {
    if (IsSpout()) return "Spout " + std::string(Simulator::ToString(spoutSpawnId));
    return std::string(Simulator::ToString(elementCreateId));
}

}  // namespace Tessark::Data
