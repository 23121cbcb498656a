/*
 * Builds the lose card from the shared end-card builders and switches it on and off. Creation
 * makes the dimmed root and its panel first, hangs the title, face and buttons on the panel, and
 * stores the widgets the controller needs. Display then toggles the content object and restarts
 * the fade of its group.
 */
#include "puzzles/Endcard/LoseEndCardUI.h"

#include "puzzles/Endcard/EndcardWidgets.h"
#include "shared/Hud/HudWidgets.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;

void LoseEndCardUI::Display(bool isDisplay) {
    if (canvasGroup) canvasGroup->alpha = 0;
    // Hiding takes effect here at once, because the group sits on this content; the fade below
    // then only brings the alpha back to 1.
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
    // Replaces the default 1020 by 1000, which is sized for the win card's bonus bar.
    card.panel->rectTransform().sizeDelta = {900, 560};
    EndcardWidgets::MakeLabel(*card.panel, "Title", {0, 0.72f}, {1, 0.95f}, "Level failed", "ui_level_failed").bold = true;
    GameObject& face = card.panel->CreateChild("Face");
    face.rectTransform().anchorMin = {0.4f, 0.4f};
    face.rectTransform().anchorMax = {0.6f, 0.72f};
    face.rectTransform().sizeDelta = {};
    HudWidgets::Glyph(face, "frown", Color{0.95f, 0.55f, 0.3f, 1}, 0);
    ui.replayBtn = &EndcardWidgets::MakeButton(*card.panel, "ReplayBtn", {0.5f, 0.1f}, {0.92f, 0.35f},
                                               Color{0.98f, 0.8f, 0.25f, 1}, "Replay", "ui_replay");
    ui.homeBtn = &EndcardWidgets::MakeButton(*card.panel, "HomeBtn", {0.08f, 0.1f}, {0.5f, 0.35f},
                                             Color{0.7f, 0.72f, 0.78f, 1}, "Home", "ui_home");
    EndcardWidgets::AddGlyph(*ui.replayBtn, "replay");
    EndcardWidgets::AddGlyph(*ui.homeBtn, "home");
    card.content->SetActive(false);
    return ui;
}

}  // namespace Tessark::UI
