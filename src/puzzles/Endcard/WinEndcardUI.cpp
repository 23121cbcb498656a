/*
 * Builds the whole win card in code and switches it on and off. Create lays out the title, the
 * stars, the bonus bar with its needle and the three buttons on the shared panel, and stores the
 * widgets the controller works with. The needle component sits on the bar and is handed out
 * separately, since this class keeps no pointer to it. The content stays inactive until Display
 * turns it on.
 */
#include "puzzles/Endcard/WinEndcardUI.h"

#include "puzzles/Endcard/EndcardWidgets.h"
#include "puzzles/Endcard/MoneyBonusIndicator.h"
#include "shared/Hud/HudWidgets.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;

void WinEndcardUI::Display(bool isDisplay) {
    if (canvasGroup) canvasGroup->alpha = 0;
    // The group sits on this same content, so hiding is immediate and the fade below is not seen.
    if (_contentHolder) _contentHolder->SetActive(isDisplay);
    if (canvasGroup) EndcardWidgets::FadeIn(*canvasGroup, FadeSeconds);
}

WinEndcardUI& WinEndcardUI::Create(GameObject& parent, Util::MoneyParticleHandler* handler,
                                   MoneyBonusIndicator** bonusIndicator, std::string name) {
    GameObject& root = parent.CreateChild(std::move(name));
    root.rectTransform().Stretch();
    auto& ui = root.AddComponent<WinEndcardUI>();
    auto card = EndcardWidgets::MakeCardRoot(root);
    ui._contentHolder = card.content;
    ui.canvasGroup = card.group;
    ui.moneyParticleHandler = handler;
    GameObject& panel = *card.panel;
    EndcardWidgets::MakeLabel(panel, "Title", {0, 0.84f}, {1, 0.97f}, "Level complete!", "ui_level_complete").bold = true;
    // Three stars over the gauge.
    for (int i = 0; i < 3; ++i) {
        GameObject& star = panel.CreateChild("Star" + std::to_string(i));
        star.rectTransform().anchorMin = star.rectTransform().anchorMax = {0.5f, 0.76f};
        // The stars stand at -130, 0 and 130, the middle one larger and 16 units higher.
        star.rectTransform().anchoredPosition = {float(i - 1) * 130, i == 1 ? 16.f : 0.f};
        star.rectTransform().sizeDelta = {i == 1 ? 130.f : 104.f, i == 1 ? 130.f : 104.f};
        HudWidgets::Glyph(star, "star", HudWidgets::Gold, 0);
    }

    // The bonus bar spans the zones of the needle: x from -480 to 480 around its centre.
    GameObject& bar = panel.CreateChild("BonusBar");
    bar.rectTransform().anchorMin = bar.rectTransform().anchorMax = {0.5f, 0.62f};
    // With zero width, a child's horizontal anchor makes no difference: its x counts from the
    // bar's centre, the same scale the needle uses.
    bar.rectTransform().sizeDelta = {0, 90};
    // The zones sit in a dark rounded well, so that the gauge reads as one piece.
    GameObject& well = bar.CreateChild("Well");
    // Leaves a rim of 12 units on every side of the zones, which together measure 960 by 90.
    well.rectTransform().sizeDelta = {984, 114};
    auto& wellFace = well.AddComponent<Image>();
    wellFace.color = HudWidgets::Ink;
    HudWidgets::Skin(wellFace);
    wellFace.raycastTarget = false;
    // The inner edges repeat MoneyBonusIndicator::_rangeBuffer, and the labels below repeat its
    // _bonusBuffer. Change them together, or the bar would show another multiplier than the one
    // paid. The outer 480s only end the drawing.
    const float edges[] = {-480, -437, -310, -119, 121, 304, 480};
    const Color colors[] = {{0.45f, 0.45f, 0.5f, 1}, {0.95f, 0.55f, 0.3f, 1}, {0.98f, 0.8f, 0.25f, 1},
                            {0.4f, 0.85f, 0.45f, 1}, {0.98f, 0.8f, 0.25f, 1}, {0.95f, 0.55f, 0.3f, 1}};
    const char* labels[] = {"x1", "x3", "x4", "x5", "x4", "x3"};
    for (int i = 0; i < 6; ++i) {
        GameObject& zone = bar.CreateChild("Zone" + std::to_string(i));
        // Zone 4, from 121 to 304, gets its centre at 212.5 and a width of 183.
        zone.rectTransform().anchoredPosition = {(edges[i] + edges[i + 1]) / 2, 0};
        zone.rectTransform().sizeDelta = {edges[i + 1] - edges[i], 90};
        zone.AddComponent<Image>().color = colors[i];
        EndcardWidgets::MakeLabel(zone, "Text", {0, 0}, {1, 1}, labels[i], "");
    }
    GameObject& needle = bar.CreateChild("Needle");
    // At 130 high it stands out 8 units above and below the well.
    needle.rectTransform().sizeDelta = {14, 130};
    needle.AddComponent<Image>().color = Color{0.95f, 0.2f, 0.25f, 1};
    auto& indicator = bar.AddComponent<MoneyBonusIndicator>();
    // Without this the component would move its own object, the bar.
    indicator._indicatorTransform = &needle;
    if (bonusIndicator) *bonusIndicator = &indicator;

    // "1000" is the amount for a needle at 0. The empty key keeps the localizer off this text,
    // which the controller rewrites in its LateUpdate.
    ui.rewardBtn = &EndcardWidgets::MakeButton(panel, "RewardBtn", {0.15f, 0.3f}, {0.85f, 0.46f},
                                               Color{0.4f, 0.85f, 0.45f, 1}, "1000", "", &ui.rewardText);
    ui.nextLevelBtn = &EndcardWidgets::MakeButton(panel, "NextLevelBtn", {0.5f, 0.06f}, {0.92f, 0.22f},
                                                  Color{0.98f, 0.8f, 0.25f, 1}, "Next", "ui_next");
    ui.returnHomeBtn = &EndcardWidgets::MakeButton(panel, "ReturnHomeBtn", {0.08f, 0.06f}, {0.5f, 0.22f},
                                                   Color{0.7f, 0.72f, 0.78f, 1}, "Home", "ui_home");
    EndcardWidgets::AddGlyph(*ui.rewardBtn, "money");
    EndcardWidgets::AddGlyph(*ui.nextLevelBtn, "next");
    EndcardWidgets::AddGlyph(*ui.returnHomeBtn, "home");
    card.content->SetActive(false);
    return ui;
}

}  // namespace Tessark::UI
