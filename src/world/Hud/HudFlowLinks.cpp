/*
 * Makes links for the popups a HUD has and passes the game mode to its intensity selector.
 */
#include "world/Hud/HudFlowLinks.h"

namespace Tessark::UI {

GameUIFlowLink::GameUIFlowLink(GameUI& gameUI) : _ui(&gameUI) {
    if (gameUI.returnHomeConfirmPopup) _returnHome.emplace(*gameUI.returnHomeConfirmPopup);
    if (gameUI.simulationReplayConfirmPopup) _simulationReplay.emplace(*gameUI.simulationReplayConfirmPopup);
    if (gameUI.puzzleReplayConfirmPopup) _puzzleReplay.emplace(*gameUI.puzzleReplayConfirmPopup);
}

void GameUIFlowLink::SetBrushIntensityGameMode(GameMode mode) {
    // The default layout points both fields at one handler; a scene may set either alone.
    if (_ui->_brushIntensityHandler) _ui->_brushIntensityHandler->GameMode = mode;
    if (_ui->brushIntensityHandler) _ui->brushIntensityHandler->GameMode = mode;
}

}  // namespace Tessark::UI
