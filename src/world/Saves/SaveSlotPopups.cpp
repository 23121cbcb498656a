/*
 * Builds the yes/no popup of the save-slot panel and turns a button click into the result of an
 * awaited task. Build creates the widgets and leaves them hidden; InitPopup then shows them with a
 * thumbnail, and AwaitConfirm waits for the click. AwaitConfirm does not show the popup itself, so
 * InitPopup belongs before it. The button listeners and the waiting task share the flag behind
 * _answer, while _lastAnswerYes carries which answer it was.
 */
#include "world/Saves/SaveSlotPopups.h"

#include "shared/Hud/HudWidgets.h"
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
    rt.sizeDelta = {-12, -12};
    return o;
}

Text& Label(GameObject& parent, std::string text) {
    GameObject& o = parent.CreateChild("Text");
    o.rectTransform().Stretch(4);
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.bestFit = true;
    t.maxSize = 44;
    return t;
}

Button& MakeButton(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, std::string label,
                   Color color) {
    GameObject& o = Box(parent, std::move(name), anchorMin, anchorMax);
    auto& face = o.AddComponent<Image>();
    face.color = color;
    Tessark::UI::HudWidgets::Skin(face);
    auto& b = o.AddComponent<Button>();
    // The close cross is a glyph, not a letter.
    if (label == "X") Tessark::UI::HudWidgets::Glyph(o, "close", Color{0.1f, 0.11f, 0.14f, 1}, 10);
    else Label(o, std::move(label)).color = Color{0.1f, 0.11f, 0.14f, 1};
    return b;
}

}  // namespace

void SaveSlotConfirmPopup::Build(SaveSlotConfirmPopup& popup, const std::string& question) {
    GameObject& content = popup.gameObject().CreateChild("Content");
    content.rectTransform().Stretch();
    content.AddComponent<Image>().color = Color{0, 0, 0, 0.8f};
    GameObject& card = Box(content, "Card", {0.1f, 0.25f}, {0.9f, 0.75f});
    Tessark::UI::HudWidgets::Card(card);
    Label(Box(card, "Question", {0, 0.82f}, {1, 1}), question);
    popup._artImage = &Box(card, "Art", {0.15f, 0.25f}, {0.85f, 0.82f}).AddComponent<Image>();
    popup._artImage->preserveAspect = true;
    popup._yesBtn = &MakeButton(card, "YesBtn", {0.05f, 0.02f}, {0.48f, 0.22f}, "Yes", Color{0.98f, 0.80f, 0.25f, 1});
    popup._noBtn = &MakeButton(card, "NoBtn", {0.52f, 0.02f}, {0.95f, 0.22f}, "No", Color{0.92f, 0.93f, 0.96f, 1});
    popup._closeBtn = &MakeButton(card, "CloseBtn", {0.88f, 0.9f}, {1, 1}, "X", Color{0.92f, 0.93f, 0.96f, 1});
    popup._contentHolder = &content;
    // Wire needs the yes and no buttons, so it comes after they are stored. Hiding acts on the
    // Content child and leaves the popup's own object active.
    popup.Wire();
    popup.Display(false);
}

void SaveSlotConfirmPopup::Awake() { Wire(); }

void SaveSlotConfirmPopup::Wire() {
    // Build, Awake and AwaitConfirm may each get here first. A call before the buttons exist
    // leaves _wired false so that a later one can attach them; once attached, a second call would
    // add every listener twice.
    if (_wired || !_yesBtn || !_noBtn) return;
    _wired = true;
    auto answer = [this](bool yes) {
        // A click while no question is waiting finds _answer null and is ignored.
        if (_answer && !*_answer) {
            // Only the first answer counts; the waiting task reads it next frame.
            *_answer = true;
            _lastAnswerYes = yes;
        }
    };
    if (_yesBtn) _yesBtn->onClick.AddListener([answer] { answer(true); });
    if (_noBtn) _noBtn->onClick.AddListener([answer] { answer(false); });
    if (_closeBtn) _closeBtn->onClick.AddListener([answer] { answer(false); });
}

void SaveSlotConfirmPopup::InitPopup(std::shared_ptr<Texture2D> artTexture) {
    if (_artImage) {
        _artImage->color = artTexture ? Color::White() : SaveItemView::PlaceholderColor;
        _artImage->sprite = artTexture ? Sprite::Create(std::move(artTexture)) : nullptr;
    }
    Display(true);
}

void SaveSlotConfirmPopup::Display(bool isDisplay) {
    if (_contentHolder) _contentHolder->SetActive(isDisplay);
}

Task<bool> SaveSlotConfirmPopup::AwaitConfirm(CancellationToken cancellation) {
    Wire();
    // Each question gets a fresh flag, so a click made for an earlier one cannot answer it. The
    // wait condition holds its own reference to the flag and does not read the popup.
    auto answered = std::make_shared<bool>(false);
    _answer = answered;
    // The wait ends early if either the caller cancels or the popup is destroyed.
    auto linked = CancellationTokenSource::CreateLinked(cancellation, GetCancellationTokenOnDestroy());
    // A named awaiter: g++ 12 destroys a co_awaited temporary's captures twice.
    auto wait = WaitUntil([answered] { return *answered; }, linked.Token());
    co_await wait;
    _answer.reset();
    Display(false);
    co_return _lastAnswerYes;
}

}  // namespace Tessark::UI
