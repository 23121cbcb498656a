#include "world/Saves/SaveItemView.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;

namespace {

GameObject& Box(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = {};
    rt.sizeDelta = {-8, -8};
    return o;
}

Button& MakeButton(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, std::string label,
                   Color color) {
    GameObject& o = Box(parent, std::move(name), anchorMin, anchorMax);
    o.AddComponent<Image>().color = color;
    auto& button = o.AddComponent<Button>();
    GameObject& textObject = o.CreateChild("Text");
    textObject.rectTransform().Stretch(4);
    auto& text = textObject.AddComponent<Text>();
    text.text = std::move(label);
    text.bestFit = true;
    text.maxSize = 36;
    text.color = Color{0.1f, 0.11f, 0.14f, 1};
    return button;
}

}  // namespace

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

void SaveItemView::SetIconTexture(std::shared_ptr<Texture2D> texture) {
    _iconTexture = std::move(texture);
    iconImage->color = _iconTexture ? Color::White() : PlaceholderColor;
    iconImage->sprite = _iconTexture ? Sprite::Create(_iconTexture) : nullptr;
}

SaveItemView& SaveItemView::Create(GameObject& parent, std::string name) {
    GameObject& tile = parent.CreateChild(std::move(name));
    tile.rectTransform().sizeDelta = {300, 520};
    tile.AddComponent<Image>().color = Color{0.22f, 0.25f, 0.32f, 1};
    auto& view = tile.AddComponent<SaveItemView>();

    GameObject& icon = Box(tile, "Icon", {0, 0.3f}, {1, 0.88f});
    view.iconImage = &icon.AddComponent<Image>();
    view.iconImage->preserveAspect = true;
    GameObject& title = Box(tile, "Name", {0, 0.88f}, {1, 1});
    view.nameText = &title.AddComponent<Text>();
    view.nameText->text = "Empty";
    view.nameText->bestFit = true;
    view.nameText->maxSize = 40;

    const Color accent{0.98f, 0.80f, 0.25f, 1};
    view.saveBtn = &MakeButton(tile, "SaveBtn", {0, 0}, {1, 0.3f}, "Save", accent);
    view.loadBtn = &MakeButton(tile, "LoadBtn", {0, 0}, {0.6f, 0.3f}, "Load", accent);
    view.deleteBtn = &MakeButton(tile, "DeleteBtn", {0.6f, 0}, {1, 0.3f}, "Delete", Color{0.9f, 0.4f, 0.4f, 1});
    view.SetIconTexture(nullptr);
    view.SwitchState(State::SaveState);
    return view;
}

}  // namespace Tessark::UI
