#include "puzzles/Endcard/LoseEndCardUI.h"

#include "puzzles/Endcard/EndcardWidgets.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;

void LoseEndCardUI::Display(bool isDisplay) {
    if (canvasGroup) canvasGroup->alpha = 0;
    if (_contentHolder) _contentHolder->SetActive(isDisplay);
    if (canvasGroup) EndcardWidgets::FadeIn(*canvasGroup, FadeSeconds);
}

LoseEndCardUI& LoseEndCardUI::Create(GameObject& parent, std::string name) {
    GameObject& root = parent.CreateChild(std::move(name));
    root.rectTransform().Stretch();
    auto& ui = root.AddComponent<LoseEndCardUI>();
    auto card = EndcardWidgets::MakeCardRoot(root);
    ui._contentHolder = card.content;
    ui.canvasGroup = card.group;
    card.panel->rectTransform().sizeDelta = {900, 560};
    EndcardWidgets::MakeLabel(*card.panel, "Title", {0, 0.7f}, {1, 0.95f}, "Level failed", "ui_level_failed");
    ui.replayBtn = &EndcardWidgets::MakeButton(*card.panel, "ReplayBtn", {0.5f, 0.1f}, {0.92f, 0.35f},
                                               Color{0.98f, 0.8f, 0.25f, 1}, "Replay", "ui_replay");
    ui.homeBtn = &EndcardWidgets::MakeButton(*card.panel, "HomeBtn", {0.08f, 0.1f}, {0.5f, 0.35f},
                                             Color{0.7f, 0.72f, 0.78f, 1}, "Home", "ui_home");
    card.content->SetActive(false);
    return ui;
}

}  // namespace Tessark::UI
