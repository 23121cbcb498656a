/*
 * Adds and places the basic pieces from which the meta screens are built. The larger helpers rest
 * on the smaller ones: AddButton uses PlaceCentred and AddImage, then AddLabel or AddWord for its
 * caption. Components are added to the object passed in, and the returned references let the
 * caller adjust them further.
 */
#include "meta/Calendar/MetaUi.h"

#include "shared/Hud/HudWidgets.h"
#include "shared/Localize/LocalizeElement.h"

namespace Tessark::Handlers::MetaUi {

using namespace Engine;
namespace UI = Engine::UI;
namespace Widgets = Tessark::UI::HudWidgets;

void Place(GameObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

void PlaceCentred(GameObject& o, Vector2 position, Vector2 size) {
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

UI::Image& AddImage(GameObject& o, Color colour, std::shared_ptr<Sprite> sprite) {
    auto& image = o.AddComponent<UI::Image>();
    image.color = colour;
    image.sprite = std::move(sprite);
    return image;
}

UI::Text& AddLabel(GameObject& o, std::string text, float size) {
    auto& label = o.AddComponent<UI::Text>();
    label.text = std::move(text);
    // Best fit picks a size between minSize and maxSize, so size is an upper limit and long
    // translations shrink down to 14.
    label.bestFit = true;
    label.maxSize = size;
    label.minSize = 14;
    return label;
}

UI::Text& AddWord(GameObject& o, std::string fallback, std::string key, float size) {
    auto& label = AddLabel(o, std::move(fallback), size);
    // The fallback is already in the label; the localizing component only receives the key.
    o.AddComponent<Localize::LocalizeText>()._key = std::move(key);
    return label;
}

UI::Button& AddButton(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, Color colour,
                      std::string fallback, std::string key) {
    GameObject& o = parent.CreateChild(name);
    PlaceCentred(o, position, size);
    Widgets::Skin(AddImage(o, colour));
    auto& button = o.AddComponent<UI::Button>();
    // The close cross is a glyph, not a letter.
    if (key.empty() && fallback == "X") {
        // This path returns before a "Label" child is made, so a cross button has no text. An "X"
        // with a key still gets a word label.
        Widgets::Glyph(o, "close", Color::White(), 22);
        return button;
    }
    GameObject& label = o.CreateChild("Label");
    // The caption fills the button with a margin of 8. It takes no raycasts, so presses over the
    // text reach the button.
    label.rectTransform().Stretch(8);
    if (key.empty()) AddLabel(label, std::move(fallback), 44).raycastTarget = false;
    else AddWord(label, std::move(fallback), std::move(key), 44).raycastTarget = false;
    return button;
}

}  // namespace Tessark::Handlers::MetaUi
