/*
 * Builds the menu of the free-play modes in code and routes its display through MenuPanel::Show.
 * The buttons other than close are only created and stored in fields, ready to be connected.
 */
#include "world/Hud/SimulationMenuUI.h"

#include "world/Hud/MenuPanel.h"

namespace Tessark::UI {
using namespace Engine;

void SimulationMenuUI::InjectFrom(DiContainer& container) {
    if (PixelWorld* world = MenuPanel::ResolveWorld(container, "SimulationMenuUI")) Construct(*world);
}

void SimulationMenuUI::Awake() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Display(false); });
}

void SimulationMenuUI::Display(bool isDisplay) { MenuPanel::Show(_holder, _pixelWorld, isDisplay); }

SimulationMenuUI& SimulationMenuUI::Create(GameObject& parent) {
    GameObject& root = parent.CreateChild("SimulationMenu");
    root.rectTransform().Stretch();
    // Keeps the component from waking before closeBtn is assigned further down, since Awake
    // connects that button only if it is already there.
    root.SetActive(false);
    auto& menu = root.AddComponent<SimulationMenuUI>();
    GameObject& card = MenuPanel::Card(root, menu._holder);
    menu.loadBtn = &MenuPanel::Row(card, "LoadBtn", 0, 4, "Load", "ui_load");
    menu.saveBtn = &MenuPanel::Row(card, "SaveBtn", 1, 4, "Save", "ui_save");
    menu.replayBtn = &MenuPanel::Row(card, "ReplayBtn", 2, 4, "Replay", "ui_replay");
    menu.returnHomeBtn = &MenuPanel::Row(card, "ReturnHomeBtn", 3, 4, "Home", "ui_home", true);
    menu.closeBtn = &MenuPanel::CloseButton(card);
    // Hides the content and not the root, so the root can be active while the menu is closed.
    menu._holder->SetActive(false);
    root.SetActive(true);
    return menu;
}

}  // namespace Tessark::UI
