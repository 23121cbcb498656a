#include "world/Destruction/DestructionModePageItemView.h"

#include "shared/Localize/LocalizeElement.h"

namespace Tessark {

using namespace Engine;
using namespace Engine::UI;
using VM = DestructionModeItemViewModel;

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
    if (key) o.AddComponent<::Localize::LocalizeText>()._key = key;
    return text;
}

Button& LabelledButton(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, const char* key,
                       std::string label, Color color) {
    GameObject& o = Part(parent, name, anchorMin, anchorMax);
    o.AddComponent<Image>().color = color;
    auto& button = o.AddComponent<Button>();
    GameObject& t = o.CreateChild("Text");
    t.rectTransform().Stretch(4);
    auto& text = Label(t, key, std::move(label));
    text.bestFit = true;
    text.maxSize = 32;
    return button;
}

}  // namespace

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
    if (button) _listeners.emplace_back(button, button->onClick.AddListener(std::move(action)));
}

void DestructionModePageItemView::Binding(VM& vm) {
    m_bindings.Clear();
    for (auto [button, id] : _listeners) button->onClick.RemoveListener(id);
    _listeners.clear();
    m_bindings.Add(vm.price.Subscribe([this](const std::string& price) {
        if (_priceText) _priceText->text = price;
    }));
    m_bindings.Add(vm.state.Subscribe([this](VM::State state) {
        if (state == VM::State::Locked)
            ShowLockedGroup();
        else
            ShowOwnedGroup();
    }));
    m_bindings.Add(vm.lockState.Subscribe([this](VM::LockState lockState) {
        if (lockState == VM::LockState::LockMoney)
            ShowBuyGroup();
        else
            ShowAdsGroup();
    }));
    m_bindings.Add(vm.artSprite.Subscribe([this](const std::shared_ptr<Sprite>& sprite) {
        if (_iconImage) _iconImage->sprite = sprite;
    }));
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
    tile.AddComponent<Image>().color = Color{0.2f, 0.22f, 0.28f, 1};
    auto& view = tile.AddComponent<DestructionModePageItemView>();
    Part(tile, "Icon", {0.05f, 0.3f}, {0.95f, 0.95f}).AddComponent<Image>();
    GameObject& owned = Part(tile, "Owned", {0, 0}, {1, 0.3f});
    GameObject& playLabel = owned.CreateChild("Text");
    playLabel.rectTransform().Stretch(4);
    Label(playLabel, "ui_play", "Play");
    GameObject& locked = Part(tile, "Locked", {0, 0}, {1, 1});
    locked.AddComponent<Image>().color = Color{0, 0, 0, 0.45f};
    GameObject& ads = Part(locked, "Ads", {0, 0}, {1, 0.3f});
    LabelledButton(ads, "AdBtn", {0, 0}, {1, 1}, "ui_watch_ad", "Watch ad", Color{0.95f, 0.75f, 0.2f, 1});
    GameObject& buy = Part(locked, "Buy", {0, 0}, {1, 0.3f});
    Button& buyBtn = LabelledButton(buy, "BuyBtn", {0, 0}, {1, 1}, nullptr, "", Color{0.3f, 0.8f, 0.4f, 1});
    GameObject& price = buyBtn.gameObject().CreateChild("Price");
    price.rectTransform().Stretch(4);
    price.AddComponent<Text>();
    // The main button covers the tile under the locked overlay, so it plays owned maps.
    GameObject& main = Part(tile, "MainBtn", {0, 0}, {1, 1});
    main.AddComponent<Image>().color = Color{1, 1, 1, 0};
    main.AddComponent<Button>();
    main.SetSiblingIndex(1);
    view.ResolveParts();
    return tile;
}

}  // namespace Tessark
