#pragma once
// What the world answers on the HUD: the toolbar's erase and clear-all buttons, and the
// clear-all question's yes or no.
#include "world/Hud/GameUI.h"
#include "world/Hud/LockableButton.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::UI {

// Subscribes the world to the HUD's clear-all popup; returns the subscription id, or 0
// (logged) when the HUD has no such popup.
int ConnectClearAllToWorld(GameUI& gameUI, PixelWorld& world);

// The toolbar's erase button turns the world's eraser on and its clear-all button asks the
// clear-all question; a missing button is logged and left out.
void ConnectToolbarToWorld(LockableButton* eraseBtn, LockableButton* clearAllBtn, PixelWorld& world);

}  // namespace Tessark::UI
