/*
 * Builds and runs a yes/no popup whose root stays active while only its content is shown or
 * hidden. Both answers pass through DoConfirm, whereas the close button goes straight to Display.
 */
#include "world/Hud/ConfirmPopup.h"

#include "engine/Log.h"
#include "shared/Hud/HudWidgets.h"

namespace Tessark::UI {
using namespace Engine;
using namespace HudWidgets;

void ConfirmPopup::Awake() {
    // A second run would add the listeners again, and one click would then answer twice.
    if (_wired) return;
    _wired = true;
    if (!_yesBtn || !_noBtn) Log::Error("ConfirmPopup " + gameObject().name() + " lacks its yes or no button");
    if (_yesBtn) _yesBtn->onClick.AddListener([this] { DoConfirm(true); });
    if (_noBtn) _noBtn->onClick.AddListener([this] { DoConfirm(false); });
    if (_closeBtn) _closeBtn->onClick.AddListener([this] { Display(false); });
}

void ConfirmPopup::Display(bool isDisplay) {
    if (_contentHolder) _contentHolder->SetActive(isDisplay);
}

void ConfirmPopup::DoConfirm(bool isConfirm) {
    // Hidden before the event, so that a listener which opens the popup again is not undone.
    Display(false);
    onConfirm.Invoke(isConfirm);
}

ConfirmPopup& ConfirmPopup::Create(GameObject& parent, std::string name, std::string questionKey) {
    GameObject& root = parent.CreateChild(std::move(name));
    root.rectTransform().Stretch();
    // Built asleep so that it wakes with its buttons known.
    root.SetActive(false);
    auto& popup = root.AddComponent<ConfirmPopup>();
    GameObject& content = Dimmer(root, "Content", Color{0, 0, 0, 0.8f});
    GameObject& card = Box(content, "Card", {0.1f, 0.35f}, {0.9f, 0.65f});
    HudWidgets::Card(card);
    Label(Box(card, "Question", {0.05f, 0.45f}, {0.85f, 0.95f}), "", std::move(questionKey)).color = Paper;
    popup._yesBtn = &MakeButton(card, "YesBtn", {0.05f, 0.05f}, {0.48f, 0.38f}, "Yes", "ui_yes", Gold);
    popup._noBtn = &MakeButton(card, "NoBtn", {0.52f, 0.05f}, {0.95f, 0.38f}, "No", "ui_no");
    popup._closeBtn = &MakeIconButton(card, "CloseBtn", {0.86f, 0.78f}, {1, 1}, "close");
    popup._contentHolder = &content;
    // The content is hidden before the root is activated, so the question never shows until
    // Display(true) asks for it.
    popup.Display(false);
    root.SetActive(true);
    return popup;
}

}  // namespace Tessark::UI
