/*
 * Builds the destruction maps panel in code and switches it on and off. Create makes a root
 * holding two things: the holder with the panel's contents, and the open button beside it. Both
 * tile pages share one inactive template, which is made before them because they keep a pointer to
 * it. Clicks on the open and close buttons go through Display, and opening by click also logs the
 * choice.
 */
#include "world/Destruction/DestructionModeView.h"

#include "shared/Hud/HudWidgets.h"
#include "shared/Localize/LocalizeElement.h"
#include "shared/UI/FadeInAndOutUI.h"
#include "world/Destruction/DestructionModePageItemView.h"

namespace Tessark {

using namespace Engine;
using namespace Engine::UI;

// Only the holder is switched, not the view's own object, so the open button under the root stays
// usable while the panel is hidden.
void DestructionModeView::Display(bool isDisplay) {
    if (_holder) _holder->SetActive(isDisplay);
}

void DestructionModeView::SendPlayEvent() {
    // The pointer needs no null check: it starts at the built-in service, and SetAnalytics puts
    // that back when given null.
    _analytics->LogEvent("select_mode", {{"type", "destruction"}});
    _analytics->LogEventFTUEAndAppslfyer("select_mode_1", {{"type", "destruction"}});
}

namespace {

// Tile size and gap of the maps' grid, canvas units.
constexpr Vector2 TileSize{220, 260};
constexpr float TileGap = 12;

// A page is as tall as its rows of tiles and is its own content holder, so that the pages,
// stacked one under the other, read as one grid with even gaps between its rows.
DestructionModePage& MakePage(GameObject& pages, const char* name, GameObject& prefab) {
    GameObject& o = pages.CreateChild(name);
    o.rectTransform().anchorMin = {0, 1};
    o.rectTransform().anchorMax = {1, 1};
    // With the pivot at the top edge a page grows downward as rows are added.
    o.rectTransform().pivot = {0.5f, 1};
    o.rectTransform().sizeDelta = {0, TileSize.y};
    auto& page = o.AddComponent<DestructionModePage>();
    auto& grid = o.AddComponent<GridLayoutGroup>();
    grid.cellSize = TileSize;
    grid.spacing = {TileGap, TileGap};
    grid.childAlignment = TextAnchor::UpperCenter;
    // The starting height fits one row; two rows need 2 x 260 + 12 = 532 units.
    o.AddComponent<ContentSizeFitter>().fitVertical = true;
    page.contentHolder = &o;
    page.itemViewPrefab = &prefab;
    return page;
}

Button& MakeButton(GameObject& parent, const char* name, const char* key, std::string label) {
    GameObject& o = parent.CreateChild(name);
    o.rectTransform().sizeDelta = {200, 90};
    auto& face = o.AddComponent<Image>();
    face.color = Color{0.9f, 0.3f, 0.25f, 1};
    Tessark::UI::HudWidgets::Skin(face);
    auto& button = o.AddComponent<Button>();
    // The close cross is a glyph, not a letter.
    if (!key && label == "X") {
        // Returns before a Text child is made. A button with a key keeps its text even if its
        // label is "X".
        Tessark::UI::HudWidgets::Glyph(o, "close", Color::White(), 16);
        return button;
    }
    GameObject& t = o.CreateChild("Text");
    t.rectTransform().Stretch(4);
    t.AddComponent<Text>().text = std::move(label);
    if (key) t.AddComponent<::Localize::LocalizeText>()._key = key;
    return button;
}

}  // namespace

DestructionModeView& DestructionModeView::Create(GameObject& canvas) {
    GameObject& root = canvas.CreateChild("DestructionModeView");
    root.rectTransform().Stretch();
    auto& view = root.AddComponent<DestructionModeView>();
    GameObject& holder = root.CreateChild("Holder");
    holder.rectTransform().Stretch();
    holder.AddComponent<Image>().color = Color{0.08f, 0.09f, 0.12f, 0.96f};
    view._holder = &holder;

    GameObject& prefab = DestructionModePageItemView::CreateTemplate(holder);
    GameObject& pages = holder.CreateChild("Pages");
    pages.rectTransform().anchorMin = {0.02f, 0.05f};
    pages.rectTransform().anchorMax = {0.98f, 0.9f};
    pages.rectTransform().sizeDelta = {};
    auto& stack = pages.AddComponent<VerticalLayoutGroup>();
    stack.spacing = TileGap;
    // Pages take their width from the stack; four tiles across need 4 x 220 + 3 x 12 = 916 units.
    stack.childControlWidth = true;
    // Creation order is stacking order, so the basic maps come above the special ones.
    view.basicPage = &MakePage(pages, "BasicPage", prefab);
    view.specialPage = &MakePage(pages, "SpecialPage", prefab);

    GameObject& title = holder.CreateChild("Title");
    // The title starts just above the pages, which end at 0.9, and stops at 0.84 to leave room for
    // the close button centred at 0.92.
    title.rectTransform().anchorMin = {0.1f, 0.905f};
    title.rectTransform().anchorMax = {0.84f, 0.985f};
    title.rectTransform().sizeDelta = {};
    auto& titleText = title.AddComponent<Text>();
    titleText.text = "Destruction";
    titleText.bold = true;
    titleText.bestFit = true;
    titleText.fontSize = titleText.maxSize = 64;
    title.AddComponent<::Localize::LocalizeText>()._key = "ui_destruction";

    Button& close = MakeButton(holder, "CloseBtn", nullptr, "X");
    // Equal anchors pin the button to a point, so the sizeDelta set next is its full size and
    // replaces the 200 x 90 from MakeButton.
    close.gameObject().rectTransform().anchorMin = close.gameObject().rectTransform().anchorMax = {0.92f, 0.95f};
    close.gameObject().rectTransform().sizeDelta = {90, 90};
    view.closeBtn = &close;

    GameObject& label = holder.CreateChild("NotEnoughMoney");
    label.rectTransform().anchorMin = label.rectTransform().anchorMax = {0.5f, 0.5f};
    label.rectTransform().sizeDelta = {600, 120};
    auto& group = label.AddComponent<CanvasGroup>();
    group.alpha = 0;
    label.AddComponent<Text>().text = "Not enough money";
    label.AddComponent<::Localize::LocalizeText>()._key = "ui_not_enough_money";
    auto& fade = label.AddComponent<Game::Utilities::FadeInAndOutUI>();
    fade._canvasGroup = &group;
    fade._isIgnoreTimescale = true;
    // The label starts both inactive and transparent, so activating it is not enough to make it
    // visible; its alpha must rise too.
    label.SetActive(false);
    view.notEnoughMoneyScaleIn = &fade;

    // A child of the root, since under the holder it would vanish with the panel it opens.
    Button& open = MakeButton(root, "DestructionModeBtn", "ui_destruction", "Destruction");
    view.destructionModeBtn = &open;

    close.onClick.AddListener([&view] { view.Display(false); });
    // The event is logged on each click, but not when other code calls Display(true) directly.
    open.onClick.AddListener([&view] {
        view.Display(true);
        view.SendPlayEvent();
    });
    holder.SetActive(false);
    return view;
}

}  // namespace Tessark
