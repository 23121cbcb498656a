#pragma once
// The one answer the world takes from the HUD: the clear-all question's yes or no goes to
// the world's clear-all handler.
#include "world/Hud/GameUI.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::UI {

// Subscribes the world to the HUD's clear-all popup; returns the subscription id, or 0
// (logged) when the HUD has no such popup.
int ConnectClearAllToWorld(GameUI& gameUI, PixelWorld& world);

}  // namespace Tessark::UI
