/*
 * Builds the puzzle menu in code and routes its display through MenuPanel::Show. Create assembles
 * the tree, Awake connects the close button, and InjectFrom supplies the world to pause.
 */
#include "world/Hud/PuzzleMenuUI.h"

#include "world/Hud/MenuPanel.h"

namespace Tessark::UI {
using namespace Engine;

void PuzzleMenuUI::InjectFrom(DiContainer& container) {
    if (PixelWorld* world = MenuPanel::ResolveWorld(container, "PuzzleMenuUI")) Construct(*world);
}

void PuzzleMenuUI::Awake() {
    if (_closeBtn) _closeBtn->onClick.AddListener([this] { Display(false); });
}

void PuzzleMenuUI::Display(bool isDisplay) { MenuPanel::Show(_contentHolder, _pixelWorld, isDisplay); }

PuzzleMenuUI& PuzzleMenuUI::Create(GameObject& parent) {
    GameObject& root = parent.CreateChild("PuzzleMenu");
    root.rectTransform().Stretch();
    // The root stays inactive while the parts are assigned. Awake reads _closeBtn once, so running
    // it before that pointer is set would leave the button without a handler.
    root.SetActive(false);
    auto& menu = root.AddComponent<PuzzleMenuUI>();
    GameObject& card = MenuPanel::Card(root, menu._contentHolder);
    menu.selectLevelBtn = &MenuPanel::Row(card, "SelectLevelBtn", 0, 4, "Levels", "ui_levels");
    menu.replayBtn = &MenuPanel::Row(card, "ReplayBtn", 1, 4, "Replay", "ui_replay");
    menu.skipLevelBtn = &MenuPanel::Row(card, "SkipLevelBtn", 2, 4, "Skip", "ui_skip");
    menu.returnHomeBtn = &MenuPanel::Row(card, "ReturnHomeBtn", 3, 4, "Home", "ui_home", true);
    menu._closeBtn = &MenuPanel::CloseButton(card);
    // The holder is hidden before the root is activated, so the menu never starts open.
    menu._contentHolder->SetActive(false);
    root.SetActive(true);
    return menu;
}

}  // namespace Tessark::UI
