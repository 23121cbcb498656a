/*
 * Builds a map tile as a tree of named child objects and wires such a tree to a view model.
 * CreateTemplate lays out the tree and ResolveParts looks its parts up by path, so the names in
 * both must agree. Binding has to come after that: it carries the view model's values into the
 * parts and turns button clicks into commands. A part that was not found is skipped, so an
 * incomplete tile still binds.
 */
#include "world/Destruction/DestructionModePageItemView.h"

#include <string_view>

#include "shared/Hud/HudWidgets.h"
#include "shared/Localize/LocalizeElement.h"

namespace Tessark {

using namespace Engine;
using namespace Engine::UI;
using VM = DestructionModeItemViewModel;
namespace HudWidgets = Tessark::UI::HudWidgets;

namespace {

GameObject& Part(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject& o = parent.CreateChild(name);
    o.rectTransform().anchorMin = anchorMin;
    o.rectTransform().anchorMax = anchorMax;
    o.rectTransform().sizeDelta = {-8, -8};
    return o;
}

// A label that follows the current language.
Text& Label(GameObject& o, const char* key, std::string fallback) {
    auto& text = o.AddComponent<Text>();
    text.text = std::move(fallback);
    // With a null key no LocalizeText is attached, so the fallback stays as the text.
    if (key) o.AddComponent<::Localize::LocalizeText>()._key = key;
    return text;
}

// A skinned face with its glyph at the left and a dark label beside it.
Image& GlyphFace(GameObject& o, Color color, std::string_view glyph) {
    auto& face = o.AddComponent<Image>();
    face.color = color;
    HudWidgets::Skin(face);
    face.sliceScale = 0.6f;
    GameObject& box = Part(o, "GlyphBox", {0.03f, 0.18f}, {0.3f, 0.82f});
    HudWidgets::Glyph(box, glyph, HudWidgets::Ink, 0);
    return face;
}

Button& LabelledButton(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, const char* key,
                       std::string label, Color color, std::string_view glyph) {
    GameObject& o = Part(parent, name, anchorMin, anchorMax);
    GlyphFace(o, color, glyph);
    auto& button = o.AddComponent<Button>();
    GameObject& t = o.CreateChild("Text");
    t.rectTransform().anchorMin = {0.28f, 0};
    t.rectTransform().anchorMax = {1, 1};
    t.rectTransform().sizeDelta = {-8, -8};
    auto& text = Label(t, key, std::move(label));
    text.bestFit = true;
    text.fontSize = text.maxSize = 32;
    text.color = HudWidgets::Ink;
    return button;
}

}  // namespace

// Component pointers keep their old value when the child is absent, while the four group pointers
// become null. A renamed child gives no error here; its part just stops updating.
void DestructionModePageItemView::ResolveParts() {
    GameObject& o = gameObject();
    auto find = [&](const char* path) { return o.Find(path); };
    if (GameObject* icon = find("Icon")) _iconImage = icon->GetComponent<Image>();
    _ownedGroup = find("Owned");
    _lockedGroup = find("Locked");
    _adsGroup = find("Locked/Ads");
    _buyGroup = find("Locked/Buy");
    if (GameObject* p = find("Locked/Buy/BuyBtn/Price")) _priceText = p->GetComponent<Text>();
    if (GameObject* b = find("MainBtn")) mainBtn = b->GetComponent<Button>();
    if (GameObject* b = find("Locked/Ads/AdBtn")) adBtn = b->GetComponent<Button>();
    if (GameObject* b = find("Locked/Buy/BuyBtn")) buyBtn = b->GetComponent<Button>();
}

void DestructionModePageItemView::Listen(Button* button, std::function<void()> action) {
    // The id is kept with the button because Binding needs both to take the listener off again.
    if (button) _listeners.emplace_back(button, button->onClick.AddListener(std::move(action)));
}

void DestructionModePageItemView::Binding(VM& vm) {
    m_bindings.Clear();
    // Without this a tile bound to a second view model would still run the first one's commands on
    // a click.
    for (auto [button, id] : _listeners) button->onClick.RemoveListener(id);
    _listeners.clear();
    m_bindings.Add(vm.price.Subscribe([this](const std::string& price) {
        if (_priceText) _priceText->text = price;
    }));
    m_bindings.Add(vm.state.Subscribe([this](VM::State state) {
        // States other than Locked all show the owned group.
        if (state == VM::State::Locked)
            ShowLockedGroup();
        else
            ShowOwnedGroup();
    }));
    m_bindings.Add(vm.lockState.Subscribe([this](VM::LockState lockState) {
        // The ads and buy groups are children of the locked group, so this choice may arrive
        // before or after the state, or while the tile is owned, and still holds when the locked
        // group is shown.
        if (lockState == VM::LockState::LockMoney)
            ShowBuyGroup();
        else
            ShowAdsGroup();
    }));
    m_bindings.Add(vm.artSprite.Subscribe([this](const std::shared_ptr<Sprite>& sprite) {
        if (_iconImage) _iconImage->sprite = sprite;
    }));
    // The view model is captured by reference, so it must stay alive until the next Binding or
    // until the buttons are gone.
    Listen(mainBtn, [&vm] { vm.playCmd.Execute(); });
    Listen(adBtn, [&vm] { vm.buyAdsCmd.Execute(); });
    Listen(buyBtn, [&vm] { vm.buyCashCmd.Execute(); });
}

void DestructionModePageItemView::ShowOwnedGroup() {
    if (_ownedGroup) _ownedGroup->SetActive(true);
    if (_lockedGroup) _lockedGroup->SetActive(false);
}

void DestructionModePageItemView::ShowLockedGroup() {
    if (_lockedGroup) _lockedGroup->SetActive(true);
    if (_ownedGroup) _ownedGroup->SetActive(false);
}

void DestructionModePageItemView::ShowAdsGroup() {
    if (_adsGroup) _adsGroup->SetActive(true);
    if (_buyGroup) _buyGroup->SetActive(false);
}

void DestructionModePageItemView::ShowBuyGroup() {
    if (_buyGroup) _buyGroup->SetActive(true);
    if (_adsGroup) _adsGroup->SetActive(false);
}

GameObject& DestructionModePageItemView::CreateTemplate(GameObject& parent) {
    GameObject& tile = parent.CreateChild("DestructionTile");
    tile.SetActive(false);
    tile.rectTransform().sizeDelta = {220, 260};
    auto& tileFace = tile.AddComponent<Image>();
    tileFace.color = Color{0.2f, 0.22f, 0.28f, 1};
    HudWidgets::Skin(tileFace);
    auto& view = tile.AddComponent<DestructionModePageItemView>();
    Part(tile, "Icon", {0.07f, 0.31f}, {0.93f, 0.95f}).AddComponent<Image>();
    GameObject& owned = Part(tile, "Owned", {0, 0.02f}, {1, 0.3f});
    // The owned group lies above MainBtn, so its face must not catch the click meant for that
    // button.
    GlyphFace(owned, HudWidgets::Gold, "play").raycastTarget = false;
    GameObject& playLabel = owned.CreateChild("Text");
    playLabel.rectTransform().anchorMin = {0.28f, 0};
    playLabel.rectTransform().anchorMax = {1, 1};
    playLabel.rectTransform().sizeDelta = {-8, -8};
    auto& play = Label(playLabel, "ui_play", "Play");
    play.color = HudWidgets::Ink;
    play.bestFit = true;
    play.fontSize = play.maxSize = 34;
    GameObject& locked = Part(tile, "Locked", {0, 0}, {1, 1});
    auto& veil = locked.AddComponent<Image>();
    veil.color = Color{0, 0, 0, 0.45f};
    HudWidgets::Skin(veil);
    GameObject& lock = Part(locked, "Lock", {0.68f, 0.78f}, {0.96f, 0.98f});
    HudWidgets::Glyph(lock, "lock", HudWidgets::Gold, 0);
    // Ads and Buy fill the same strip at the bottom of the tile and both start active;
    // ShowAdsGroup or ShowBuyGroup has to hide one of them.
    GameObject& ads = Part(locked, "Ads", {0, 0.02f}, {1, 0.3f});
    // The camera alone says "watch an ad" in every language; the words would not fit the tile.
    GameObject& adBtn = Part(ads, "AdBtn", {0, 0}, {1, 1});
    auto& adFace = adBtn.AddComponent<Image>();
    adFace.color = HudWidgets::Gold;
    HudWidgets::Skin(adFace);
    adFace.sliceScale = 0.6f;
    adBtn.AddComponent<Button>();
    HudWidgets::Glyph(adBtn, "video", HudWidgets::Ink, 8);
    GameObject& buy = Part(locked, "Buy", {0, 0.02f}, {1, 0.3f});
    // The null key keeps localization off this button; the amount goes into the separate Price
    // child, which ResolveParts expects directly under BuyBtn.
    Button& buyBtn = LabelledButton(buy, "BuyBtn", {0, 0}, {1, 1}, nullptr, "", Color{0.3f, 0.8f, 0.4f, 1}, "money");
    GameObject& price = buyBtn.gameObject().CreateChild("Price");
    price.rectTransform().anchorMin = {0.28f, 0};
    price.rectTransform().anchorMax = {1, 1};
    price.rectTransform().sizeDelta = {-8, -8};
    auto& priceText = price.AddComponent<Text>();
    priceText.color = HudWidgets::Ink;
    priceText.bold = true;
    priceText.bestFit = true;
    priceText.maxSize = 34;
    // The main button covers the tile under the locked overlay, so it plays owned maps.
    GameObject& main = Part(tile, "MainBtn", {0, 0}, {1, 1});
    // Fully transparent, the image draws nothing but gives the button an area to hit.
    main.AddComponent<Image>().color = Color{1, 1, 1, 0};
    main.AddComponent<Button>();
    // MainBtn was created last; moving it gives the order Icon, MainBtn, Owned, Locked, with later
    // siblings on top.
    main.SetSiblingIndex(1);
    // Runs last because the paths can be found only once the whole tree stands.
    view.ResolveParts();
    return tile;
}

}  // namespace Tessark
