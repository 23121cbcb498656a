/*
 * Builds the pieces both end cards share, as child objects placed by anchor fractions of their
 * parent. Labels, buttons and glyph boxes go through one box helper that sets anchors and inset. A
 * button keeps its label as a child named "Text", and the glyph step finds it by that name to move
 * it aside, so the name must stay the same in both places.
 */
#include "puzzles/Endcard/EndcardWidgets.h"

#include "shared/Hud/HudWidgets.h"
#include "shared/Localize/LocalizeElement.h"

namespace Tessark::UI::EndcardWidgets {
using namespace Engine;
using namespace Engine::UI;

namespace {
GameObject& Box(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = {};
    // On stretched anchors a negative size shrinks the box: it is 12 units narrower and lower than
    // its anchored area, so two buttons that meet at the anchor 0.5 do not touch.
    rt.sizeDelta = {-12, -12};
    return o;
}
}  // namespace

CardRoot MakeCardRoot(GameObject& owner) {
    CardRoot root;
    GameObject& content = owner.CreateChild("Content");
    content.rectTransform().Stretch();
    content.AddComponent<Image>().color = Color{0, 0, 0, 0.6f};
    root.content = &content;
    root.group = &content.AddComponent<CanvasGroup>();
    GameObject& panel = content.CreateChild("Panel");
    panel.rectTransform().sizeDelta = {1020, 1000};  // wide enough for the bonus bar
    HudWidgets::Card(panel);
    root.panel = &panel;
    return root;
}

Text& MakeLabel(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, std::string text,
                std::string key) {
    GameObject& o = Box(parent, std::move(name), anchorMin, anchorMax);
    auto& label = o.AddComponent<Text>();
    label.text = std::move(text);
    label.bestFit = true;
    // A localized label takes its largest size from fontSize.
    label.fontSize = label.maxSize = 64;
    // Without a key no localizer is attached, so texts such as "x3" or a money amount stay as the
    // code sets them.
    if (!key.empty()) o.AddComponent<Localize::LocalizeText>()._key = std::move(key);
    return label;
}

Button& MakeButton(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Color color,
                   std::string label, std::string key, Text** labelText) {
    GameObject& o = Box(parent, std::move(name), anchorMin, anchorMax);
    auto& face = o.AddComponent<Image>();
    face.color = color;
    HudWidgets::Skin(face);
    auto& button = o.AddComponent<Button>();
    Text& text = MakeLabel(o, "Text", {0, 0}, {1, 1}, std::move(label), std::move(key));
    // Clear of the rounded rim: a long word ("Главная") or two lines ("Neu spielen") would
    // touch the border.
    text.gameObject().rectTransform().sizeDelta = {-24, -28};
    text.color = HudWidgets::Ink;
    // Lets the caller rewrite the text later, as the win card does with its bonus amount.
    if (labelText) *labelText = &text;
    return button;
}

void AddGlyph(Button& button, std::string_view glyph) {
    GameObject& o = button.gameObject();
    GameObject& box = Box(o, "GlyphBox", {0.04f, 0.16f}, {0.3f, 0.84f});
    HudWidgets::Glyph(box, glyph, HudWidgets::Ink, 0);
    // The label covered the whole button until now; its left edge moves to 0.28, about where the
    // glyph box ends.
    if (GameObject* label = o.Find("Text")) {
        label->rectTransform().anchorMin = {0.28f, 0};
        label->rectTransform().anchorMax = {0.96f, 1};
    }
}

void FadeIn(CanvasGroup& group, float seconds) {
    // The old fade has to go first, or two tweens would write the same alpha.
    Tweens::Kill(&group);
    group.alpha = 0;
    DOFade(group, 1, seconds);
}

}  // namespace Tessark::UI::EndcardWidgets
