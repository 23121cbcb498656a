#pragma once
// What showing an in-game menu means, shared by both menus: the panel, the game's time
// scale and the world's universal pause; and the card the default menus are drawn on.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/UI.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::UI::MenuPanel {

// Shows or hides panel; time scale 0 while shown, 1 when hidden; universal pause = shown.
void Show(Engine::GameObject* panel, PixelWorld* world, bool isDisplay);
// The bound world, or null with a logged error naming the menu.
PixelWorld* ResolveWorld(Engine::DiContainer& container, const char* menu);
// A dimmer (returned in holder) with a card on it; returns the card.
Engine::GameObject& Card(Engine::GameObject& root, Engine::GameObject*& holder);
// Button row r of n on the card, counted from the top.
Engine::UI::Button& Row(Engine::GameObject& card, std::string name, int r, int n, std::string label, std::string key,
                        bool primary = false);
Engine::UI::Button& CloseButton(Engine::GameObject& card);

}  // namespace Tessark::UI::MenuPanel
