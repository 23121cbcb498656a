/*
 * Hooks the HUD's popup and toolbar events to handlers of the world. The lambdas hold the world by
 * reference, so it has to outlive the widgets or be disconnected first.
 */
#include "world/Hud/HudWorldLinks.h"

#include "engine/Log.h"
#include "world/PixelWorld.h"

namespace Tessark::UI {

int ConnectClearAllToWorld(GameUI& gameUI, PixelWorld& world) {
    if (!gameUI.clearAllConfirmPopup) {
        Engine::Log::Error("GameUI: no clear-all confirmation popup to connect to the world");
        return 0;
    }
    // The caller needs this id to unsubscribe later, as nothing here keeps it.
    return gameUI.clearAllConfirmPopup->onConfirm.Subscribe([&world](bool yes) { world.OnClearAllConfirm(yes); });
}

void ConnectToolbarToWorld(LockableButton* eraseBtn, LockableButton* clearAllBtn, PixelWorld& world) {
    // The two buttons are checked separately, so one missing leaves the other connected.
    if (eraseBtn && eraseBtn->button)
        eraseBtn->button->onClick.AddListener([&world] { world.OnEraseButtonClick(); });
    else
        Engine::Log::Error("Palette toolbar: no erase button to connect to the world");
    if (clearAllBtn && clearAllBtn->button)
        clearAllBtn->button->onClick.AddListener([&world] { world.OnClearAllButtonClick(); });
    else
        Engine::Log::Error("Palette toolbar: no clear-all button to connect to the world");
}

}  // namespace Tessark::UI
