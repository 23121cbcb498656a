/*
 * Shows the lose card and turns its two buttons into requests for the game flow. The widgets must
 * be set before injection, which wires the buttons; each click hides the card and then raises its
 * request.
 */
#include "puzzles/Endcard/LoseEndCardController.h"

#include "engine/di/DiContainer.h"

namespace Tessark::Endcard {
using namespace Engine;

void LoseEndCardController::InjectFrom(DiContainer& container) { Construct(container.Resolve<Models::UserData>()); }

void LoseEndCardController::Construct(Models::UserData& userData) {
    _userData = &userData;
    // Without widgets the flag stays false, so a later call can still wire the buttons. Once set,
    // it keeps a click from raising its request twice.
    if (_buttonsWired || !_ui) return;
    _buttonsWired = true;
    if (_ui->replayBtn) _ui->replayBtn->onClick.AddListener([this] { OnRestartClick(); });
    if (_ui->homeBtn) _ui->homeBtn->onClick.AddListener([this] { OnReturnHomeClick(); });
}

void LoseEndCardController::InitEndCard(int currentLevel) {
    if (_ui) _ui->Display(true);
    _currentLevelIndex = currentLevel;
}

void LoseEndCardController::OnRestartClick() {
    if (_ui) _ui->Display(false);
    onRestartLevelRequest.Invoke();
}

void LoseEndCardController::OnReturnHomeClick() {
    if (_ui) _ui->Display(false);
    onReturnHomeRequest.Invoke();
}

}  // namespace Tessark::Endcard
