#include "world/Hud/HudWorldLinks.h"

#include "engine/Log.h"
#include "world/PixelWorld.h"

namespace Tessark::UI {

int ConnectClearAllToWorld(GameUI& gameUI, PixelWorld& world) {
    if (!gameUI.clearAllConfirmPopup) {
        Engine::Log::Error("GameUI: no clear-all confirmation popup to connect to the world");
        return 0;
    }
    return gameUI.clearAllConfirmPopup->onConfirm.Subscribe([&world](bool yes) { world.OnClearAllConfirm(yes); });
}

}  // namespace Tessark::UI
