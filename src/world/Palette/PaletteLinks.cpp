/*
 * Forwards every palette selection to the world as material numbers; the handler holds a
 * reference, so the world must outlive the subscription.
 */
#include "world/Palette/PaletteLinks.h"

#include "world/PixelWorld.h"

namespace Tessark::UI {

int ConnectPaletteToWorld(ElementOptionPanel& panel, PixelWorld& world) {
    return panel.onMaterialDataSelect.Subscribe([&world](const Data::ElementShopItemSO& item) {
        world.SetElementCreate(static_cast<int>(item.elementCreateId), static_cast<int>(item.spoutSpawnId));
    });
}

}  // namespace Tessark::UI
