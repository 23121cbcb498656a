/*
 * Builds one save-slot tile and switches its look between saving and loading. Create nests the
 * picture, name and buttons by fractions of the tile, then uses the two setters to start it
 * without a picture and in save mode. Both setters use the widget pointers unchecked, so they may
 * run only once Create has filled them in.
 */
#include "world/Saves/SaveItemView.h"

#include <string_view>

#include "shared/Hud/HudWidgets.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;

namespace {

// The anchors are fractions of the parent, and the box is 8 units smaller than the area they span.
// Neighbours therefore stay 8 units apart: 0.04 to 0.96 of a 300 wide tile is 276, which leaves
// 268.
GameObject& Box(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = {};
    rt.sizeDelta = {-8, -8};
    return o;
}

// A skinned button with its glyph at the left and its label beside it (the glyph alone
// when the label is empty).
Button& MakeButton(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, std::string label,
                   Color color, std::string_view glyph) {
    GameObject& o = Box(parent, std::move(name), anchorMin, anchorMax);
    auto& face = o.AddComponent<Image>();
    face.color = color;
    HudWidgets::Skin(face);
    auto& button = o.AddComponent<Button>();
    // Without a label the glyph gets nearly the full width of the button instead of its left
    // third.
    GameObject& glyphBox = Box(o, "GlyphBox", {0.04f, 0.2f}, {label.empty() ? 0.96f : 0.34f, 0.8f});
    HudWidgets::Glyph(glyphBox, glyph, HudWidgets::Ink, 0);
    if (label.empty()) return button;
    GameObject& textObject = o.CreateChild("Text");
    textObject.rectTransform().anchorMin = {0.3f, 0};
    textObject.rectTransform().anchorMax = {1, 1};
    textObject.rectTransform().sizeDelta = {-8, -8};
    auto& text = textObject.AddComponent<Text>();
    text.text = std::move(label);
    text.bestFit = true;
    text.maxSize = 36;
    text.color = Color{0.1f, 0.11f, 0.14f, 1};
    return button;
}

}  // namespace

// Switches all three buttons off before turning any on, because the save button covers the area of
// the other two.
void SaveItemView::SwitchState(State state) {
    _state = state;
    saveBtn->gameObject().SetActive(false);
    loadBtn->gameObject().SetActive(false);
    deleteBtn->gameObject().SetActive(false);
    if (state == State::SaveState) {
        saveBtn->gameObject().SetActive(true);
    } else {
        loadBtn->gameObject().SetActive(true);
        deleteBtn->gameObject().SetActive(true);
    }
}

// The tile shares ownership of the texture. With a picture the tint is white, which leaves its
// colours unchanged; null brings back the placeholder colour and removes the sprite.
void SaveItemView::SetIconTexture(std::shared_ptr<Texture2D> texture) {
    _iconTexture = std::move(texture);
    iconImage->color = _iconTexture ? Color::White() : PlaceholderColor;
    iconImage->sprite = _iconTexture ? Sprite::Create(_iconTexture) : nullptr;
}

SaveItemView& SaveItemView::Create(GameObject& parent, std::string name) {
    GameObject& tile = parent.CreateChild(std::move(name));
    tile.rectTransform().sizeDelta = {300, 520};
    auto& tileFace = tile.AddComponent<Image>();
    tileFace.color = Color{0.22f, 0.25f, 0.32f, 1};
    HudWidgets::Skin(tileFace);
    auto& view = tile.AddComponent<SaveItemView>();

    GameObject& icon = Box(tile, "Icon", {0.04f, 0.31f}, {0.96f, 0.88f});
    view.iconImage = &icon.AddComponent<Image>();
    view.iconImage->preserveAspect = true;
    GameObject& title = Box(tile, "Name", {0, 0.88f}, {1, 1});
    view.nameText = &title.AddComponent<Text>();
    view.nameText->text = "Empty";
    view.nameText->bestFit = true;
    view.nameText->maxSize = 40;

    const Color accent{0.98f, 0.80f, 0.25f, 1};
    // Load and delete split the strip that save fills alone. On a 300 wide tile they get 198 and
    // 102 units, less the 8 that Box takes off.
    view.saveBtn = &MakeButton(tile, "SaveBtn", {0, 0.02f}, {1, 0.3f}, "Save", accent, "save");
    view.loadBtn = &MakeButton(tile, "LoadBtn", {0, 0.02f}, {0.66f, 0.3f}, "Load", accent, "load");
    // Deleting is the trash can alone: the word does not fit beside it in every language.
    view.deleteBtn = &MakeButton(tile, "DeleteBtn", {0.66f, 0.02f}, {1, 0.3f}, "", Color{0.9f, 0.4f, 0.4f, 1}, "clear");
    // Has to follow the widget setup above, since both calls write to those widgets.
    view.SetIconTexture(nullptr);
    view.SwitchState(State::SaveState);
    return view;
}

}  // namespace Tessark::UI
