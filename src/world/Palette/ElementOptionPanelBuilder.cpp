/*
 * Creates the palette's scene objects and stores pointers to them in the components that drive
 * them. BuildHudParts fills a toolbar and hands its controls back as a PaletteHudParts; Build
 * makes the panel under a parent and copies such a set into the panel's fields. Small helpers
 * place rectangles and add images and labels, and larger ones assemble the item template, a
 * scrolling page or a toolbar button. Build keeps the root inactive while it wires the fields,
 * then hides the holder before it activates the root.
 */
#include "world/Palette/ElementOptionPanelBuilder.h"

#include <cctype>
#include <string_view>

#include "shared/Hud/HudWidgets.h"
#include "shared/Localize/LocalizeElement.h"

namespace Tessark::UI {

namespace {

using namespace Engine;
namespace EUI = Tessark::Engine::UI;

// A plain block of one colour, the stand-by picture for a glyph that cannot be found.
std::shared_ptr<Sprite> SolidSprite(Color32 colour) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    texture->Fill(colour);
    texture->Apply();
    return Sprite::Create(texture);
}

// A dot baked in one colour, for the page indicators that swap sprites.
std::shared_ptr<Sprite> DotIn(Color32 colour) { return HudWidgets::BakedIn(*HudWidgets::DotSprite(), colour); }

// A glyph in a fixed colour, for views that swap sprites rather than tints.
std::shared_ptr<Sprite> TintedGlyph(std::string_view name, Color32 colour) {
    auto glyph = HudWidgets::GlyphSprite(name);
    // BakedIn takes the sprite by reference, so a missing glyph has to be caught before the
    // dereference. The block keeps the requested colour, so two states that differ by colour still
    // look different.
    if (!glyph || !glyph->texture) return SolidSprite(colour);
    return HudWidgets::BakedIn(*glyph, colour);
}

// Anchors are fractions of the parent, and size is added to the span between them. With anchors 0
// to 1 a size of -12 means 12 narrower than the parent; with equal anchors size is the full
// extent. Position moves the pivot relative to the anchors, with y pointing up.
void Place(GameObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

// Without a sprite argument the image starts with a null sprite. Returning the reference lets
// callers set one more property on the same line.
EUI::Image& AddImage(GameObject& o, Color colour, std::shared_ptr<Sprite> sprite = nullptr) {
    auto& image = o.AddComponent<EUI::Image>();
    image.color = colour;
    image.sprite = std::move(sprite);
    return image;
}

// The size is an upper limit: best fit may shrink a long text, but not below 14, so callers should
// pass at least 14.
EUI::Text& AddLabel(GameObject& o, std::string text, float size) {
    auto& label = o.AddComponent<EUI::Text>();
    label.text = std::move(text);
    label.bestFit = true;
    label.maxSize = size;
    label.minSize = 14;
    return label;
}

// A label that follows the interface language through its word key.
EUI::Text& AddWord(GameObject& o, std::string fallback, std::string key, float size) {
    // The fallback is the label's starting text; the key goes to the LocalizeText component on the
    // same object.
    auto& label = AddLabel(o, std::move(fallback), size);
    o.AddComponent<Localize::LocalizeText>()._key = std::move(key);
    return label;
}

std::string CategoryWordKey(Category category) {
    std::string key = "category_";
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first. A category named "Metals" would give "category_metals".
    for (char ch : CategoryName(category)) key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return key;
}

// Builds the item button that the panel keeps as its template. The icon, name, select and lock
// children take their names from ElementItemView's constants, so a rename belongs there and not
// here. The view component is added last, when those children already exist.
GameObject& BuildTemplate(GameObject& parent) {
    GameObject& t = parent.CreateChild("ElementButton");
    t.SetActive(false);
    t.rectTransform().sizeDelta = ElementOptionPanelBuilder::ButtonSize;
    HudWidgets::Skin(AddImage(t, Color::FromBytes(58, 62, 84)));
    t.AddComponent<EUI::Button>();
    GameObject& icon = t.CreateChild(ElementItemView::IconChild);
    // The button is 240 high. The icon covers 16 to 166 from the top, and the name, 64 high and 8
    // above the bottom, covers 168 to 232, so the two just miss each other.
    Place(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {150, 150});
    AddImage(icon, Color::White()).preserveAspect = true;
    // The icon, glow and veil ignore raycasts so that a tap reaches the button's own image behind
    // them, even while the item is shown as locked.
    icon.GetComponent<EUI::Image>()->raycastTarget = false;
    GameObject& name = t.CreateChild(ElementItemView::NameChild);
    Place(name, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-12, 64});
    AddLabel(name, "", 30);
    GameObject& select = t.CreateChild(ElementItemView::SelectChild);
    // A negative inset grows the glow past the button by 6 on each side: 200 by 240 becomes 212 by
    // 252.
    select.rectTransform().Stretch(-6);
    auto& glow = AddImage(select, Color::FromBytes(255, 214, 64, 170));
    HudWidgets::Skin(glow);
    glow.raycastTarget = false;
    select.SetActive(false);
    GameObject& lock = t.CreateChild(ElementItemView::LockChild);
    lock.rectTransform().Stretch();
    auto& veil = AddImage(lock, Color::FromBytes(0, 0, 0, 150));
    HudWidgets::Skin(veil);
    veil.raycastTarget = false;
    GameObject& padlock = lock.CreateChild("Padlock");
    Place(padlock, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {56, 56});
    HudWidgets::Glyph(padlock, "lock", Color::FromBytes(250, 210, 90), 0);
    lock.SetActive(false);
    t.AddComponent<ElementItemView>();
    return t;
}

// Builds one page with its own mask, vertical scroll and grid. It sets the category and the two
// references but no items; the caller assigns those where it has them.
ElementOptionPage& BuildPage(GameObject& area, const std::string& name, Category category) {
    GameObject& o = area.CreateChild(name);
    o.rectTransform().Stretch();
    o.AddComponent<EUI::RectMask2D>();
    AddImage(o, Color::FromBytes(30, 32, 46, 230));
    auto& scroll = o.AddComponent<EUI::ScrollRect>();
    scroll.vertical = true;
    scroll.horizontal = false;
    GameObject& content = o.CreateChild("Content");
    // The content hangs from the top edge and spans the page's width. Its height starts at 0 and
    // is left to the size fitter, so the grid grows downwards from the top.
    Place(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto& grid = content.AddComponent<EUI::GridLayoutGroup>();
    grid.cellSize = ElementOptionPanelBuilder::ButtonSize;
    grid.spacing = {16, 16};
    grid.padding = {24, 24, 24, 24};
    grid.childAlignment = EUI::TextAnchor::UpperCenter;
    content.AddComponent<EUI::ContentSizeFitter>();
    scroll.content = &content;
    auto& page = o.AddComponent<ElementOptionPage>();
    page.Category = category;
    page.ContentHolder = &content;
    page.ScrollRect = &scroll;
    return page;
}

// Makes a 150 by 150 button whose centre lies x to the right of the toolbar's left edge. Without a
// glyph only the caption is made, which leaves room for a caller that needs an icon of its own to
// swap.
LockableButton& ToolbarButton(GameObject& toolbar, const std::string& name, float x, const std::string& caption,
                              const std::string& wordKey, std::string_view glyph = {}) {
    GameObject& o = toolbar.CreateChild(name);
    Place(o, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, {150, 150});
    HudWidgets::Skin(AddImage(o, Color::FromBytes(70, 76, 104)));
    auto& lockable = o.AddComponent<LockableButton>();
    lockable.button = &o.AddComponent<EUI::Button>();
    if (!glyph.empty()) {
        // An icon above its short label.
        GameObject& icon = o.CreateChild("Glyph");
        Place(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {72, 72});
        HudWidgets::Glyph(icon, glyph, Color::FromBytes(236, 236, 242), 0);
    }
    GameObject& label = o.CreateChild("Label");
    // The caption covers 6 to 46 from the bottom and the glyph ends 62 above it, which leaves 16
    // between them.
    Place(label, {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {0, 40});
    AddWord(label, caption, wordKey, 28);
    GameObject& lock = o.CreateChild("Lock");
    // Created after the glyph and label so that the dark overlay is drawn on top of them. It
    // starts hidden.
    lock.rectTransform().Stretch();
    lockable._lockImage = &AddImage(lock, Color::FromBytes(0, 0, 0, 140));
    lock.SetActive(false);
    return lockable;
}

}  // namespace

// The returned pointers refer to components on the toolbar's children, so they are good only as
// long as those objects exist. The sprites are shared and may outlive them.
PaletteHudParts ElementOptionPanelBuilder::BuildHudParts(GameObject& toolbar) {
    PaletteHudParts parts;
    GameObject& open = toolbar.CreateChild("ElementBtn");
    Place(open, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
    HudWidgets::Skin(AddImage(open, Color::FromBytes(70, 76, 104)));
    parts.openBtn = &open.AddComponent<EUI::Button>();
    GameObject& icon = open.CreateChild("Icon");
    // Of the button's 200 height the icon takes 10 to 130 from the top and the name 136 to 192.
    Place(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {120, 120});
    parts.createElementIconImage = &AddImage(icon, Color::White());
    parts.createElementIconImage->preserveAspect = true;
    parts.createElementIconImage->raycastTarget = false;
    GameObject& name = open.CreateChild("Name");
    Place(name, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 56});
    parts.createElementNameText = &AddLabel(name, "", 36);

    // Centred at 110 and 150 wide, this button covers 35 to 185; the clear button at 280 covers
    // 205 to 355, a gap of 20.
    auto& erase = ToolbarButton(toolbar, "EraseBtn", 110, "Erase", "ui_erase", "erase");
    GameObject& frame = erase.gameObject().CreateChild("Active");
    frame.rectTransform().Stretch(-6);
    AddImage(frame, Color::FromBytes(255, 214, 64)).raycastTarget = false;
    // The frame is opaque and was created after the glyph, label and lock, so it would cover them.
    // As first sibling it is drawn behind them and still over the button's background.
    frame.SetAsFirstSibling();
    frame.SetActive(false);
    parts.eraseBtn = &erase;
    parts.eraseBtnActiveFrame = &frame;
    parts.eraseIconSprite = HudWidgets::GlyphSprite("erase");
    if (!parts.eraseIconSprite) parts.eraseIconSprite = SolidSprite({236, 236, 240, 255});
    parts.clearAllBtn = &ToolbarButton(toolbar, "ClearAllBtn", 280, "Clear", "ui_clear", "clear");

    auto& gravity = ToolbarButton(toolbar, "GyroGravityBtn", 0, "Gravity", "ui_gravity");
    auto& rt = gravity.gameObject().rectTransform();
    // ToolbarButton anchors to the left edge, so this button is moved to the right one. Its centre
    // is 110 inside and its half width 75, leaving a margin of 35, the same as the erase button
    // has on the left.
    rt.anchorMin = rt.anchorMax = {1, 0.5f};
    rt.anchoredPosition = {-110, 0};
    GameObject& gravityIcon = gravity.gameObject().CreateChild("Icon");
    Place(gravityIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 16}, {70, 70});
    parts.gyroGravityIconImage = &AddImage(gravityIcon, Color::White());
    parts.gyroGravityIconImage->raycastTarget = false;
    parts.gyroGravityIconImage->preserveAspect = true;
    // The arrow of gravity, green while tilting steers it, grey while it is fixed.
    parts.gyroGravityOnSprite = TintedGlyph("gravity", {120, 220, 120, 255});
    parts.gyroGravityOffSprite = TintedGlyph("gravity", {150, 150, 150, 255});
    // The icon starts in the on state; the off sprite is only handed over for later swaps.
    parts.gyroGravityIconImage->sprite = parts.gyroGravityOnSprite;
    parts.gyroGravityBtn = &gravity;
    return parts;
}

ElementOptionPanel& ElementOptionPanelBuilder::Build(GameObject& parent, const Data::PaletteContent& content,
                                                     const PaletteHudParts& hud) {
    GameObject& root = parent.CreateChild("ElementOptionPanel");
    // The root stays inactive while the components are added and their fields filled, so it is not
    // active half wired.
    root.SetActive(false);
    root.rectTransform().Stretch();
    auto& panel = root.AddComponent<ElementOptionPanel>();

    GameObject& holder = root.CreateChild("Holder");
    holder.rectTransform().Stretch();
    AddImage(holder, Color::FromBytes(12, 12, 20, 200));
    panel._holder = &holder;

    GameObject& header = holder.CreateChild("Header");
    Place(header, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, HeaderHeight});
    AddImage(header, Color::FromBytes(44, 48, 70));
    GameObject& search = header.CreateChild("Search");
    // For a header of width W the field runs from 24 to W - 276. The clear button takes W - 250 to
    // W - 150 and the close button W - 134 to W - 24, so widening one means moving the others.
    Place(search, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {24, 0}, {-300, 100});
    HudWidgets::Skin(AddImage(search, Color::FromBytes(240, 240, 245)));
    auto& input = search.AddComponent<EUI::InputField>();
    input.characterLimit = 32;
    GameObject& magnifier = search.CreateChild("Magnifier");
    Place(magnifier, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {60, 60});
    HudWidgets::Glyph(magnifier, "search", Color::FromBytes(120, 124, 140), 0);
    GameObject& hint = search.CreateChild("Hint");
    hint.rectTransform().Stretch(12);
    hint.rectTransform().anchoredPosition = {44, 0};
    // Replaces the even inset of 12. Around a centred pivot, 112 less width and a shift of 44 give
    // margins of 56 + 44 = 100 on the left and 56 - 44 = 12 on the right. The magnifier ends at
    // 78, so the text starts clear of it.
    hint.rectTransform().sizeDelta = {-112, -24};
    auto& hintText = AddWord(hint, "Search", "ui_search", 40);
    hintText.color = Color::FromBytes(140, 144, 160);
    hintText.alignment = EUI::TextAnchor::MiddleLeft;
    input.placeholder = &hint;
    GameObject& searchText = search.CreateChild("Text");
    searchText.rectTransform().Stretch(12);
    searchText.rectTransform().anchoredPosition = {44, 0};
    // Uses the same box as the hint, so typed text starts where the hint stood.
    searchText.rectTransform().sizeDelta = {-112, -24};
    auto& typed = AddLabel(searchText, "", 44);
    typed.color = Color::FromBytes(30, 30, 40);
    typed.alignment = EUI::TextAnchor::MiddleLeft;
    input.textComponent = &typed;
    panel._searchInput = &input;
    GameObject& clear = header.CreateChild("ClearSearch");
    Place(clear, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-150, 0}, {100, 100});
    HudWidgets::Skin(AddImage(clear, Color::FromBytes(160, 160, 170)));
    panel._clearSearchBtn = &clear.AddComponent<EUI::Button>();
    HudWidgets::Glyph(clear, "close", Color::FromBytes(40, 40, 50), 26);
    GameObject& close = header.CreateChild("Close");
    Place(close, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {110, 110});
    HudWidgets::Skin(AddImage(close, Color::FromBytes(220, 80, 80)));
    panel._closeBtn = &close.AddComponent<EUI::Button>();
    HudWidgets::Glyph(close, "close", Color::White(), 26);

    GameObject& area = holder.CreateChild("PageArea");
    // Shrinking by the header's 160 and moving down by half of it, 80, keeps the bottom edge in
    // place and lowers the top edge to the header's lower edge.
    Place(area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -HeaderHeight / 2}, {0, -HeaderHeight});

    // Only the category pages get a DataList in this function. The All page and the search page
    // both carry Category::All, so the category alone does not tell them apart; the panel's
    // separate fields do.
    panel._pageAll = &BuildPage(area, "Page_All", Category::All);
    for (const auto& data : content.pages) {
        auto& page = BuildPage(area, "Page_" + std::string(CategoryName(data.category)), data.category);
        page.DataList = data.items;
        panel._pages.push_back(&page);
    }
    panel._filterPage = &BuildPage(area, "Page_Search", Category::All);
    panel._defaultBaseLine = content.defaultBaseLine;

    // Created after the pages in the same area, so the bar is drawn over their lower end.
    GameObject& group = area.CreateChild("CategoryGroup");
    Place(group, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, ElementOptionPanel::CategoryBarHeight});
    AddImage(group, Color::FromBytes(44, 48, 70));
    panel._categoryGroup = &group;
    GameObject& bar = group.CreateChild("Bar");
    // The tabs use the upper 70 percent of the group and the dots the lower 30 percent.
    Place(bar, {0, 0.3f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bar.AddComponent<EUI::RectMask2D>();
    auto& barScroll = bar.AddComponent<ScrollRectOnDragListener>();
    barScroll.horizontal = true;
    barScroll.vertical = false;
    GameObject& tabs = bar.CreateChild("Content");
    Place(tabs, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto& row = tabs.AddComponent<EUI::HorizontalLayoutGroup>();
    row.spacing = 12;
    row.padding = {12, 12, 10, 10};
    row.childAlignment = EUI::TextAnchor::MiddleLeft;
    auto& fit = tabs.AddComponent<EUI::ContentSizeFitter>();
    fit.fitHorizontal = true;
    // The strip takes its height from the bar through its anchors; only the width, which starts at
    // 0, should follow the number of tabs.
    fit.fitVertical = false;
    barScroll.content = &tabs;
    // One component serves both fields, since the drag listener is itself the scroll rect.
    panel._categoryButtonScrollRect = &barScroll;
    panel._categoryScrollRectOnDragListener = &barScroll;
    panel._categoryButtonHolder = &tabs;

    GameObject& dots = group.CreateChild("Dots");
    Place(dots, {0, 0}, {1, 0.3f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& dotRow = dots.AddComponent<EUI::HorizontalLayoutGroup>();
    dotRow.spacing = 14;
    dotRow.childAlignment = EUI::TextAnchor::MiddleCenter;

    // The four sprites are baked once and shared by the tabs and dots. Their colour is in the
    // pixels, which is why the images that show them are tinted white.
    const auto activeTab = HudWidgets::RoundedSpriteIn({255, 204, 72, 255});
    const auto inactiveTab = HudWidgets::RoundedSpriteIn({176, 182, 210, 255});
    const auto activeDot = DotIn({255, 255, 255, 255});
    const auto inactiveDot = DotIn({110, 114, 140, 255});
    // All comes first, then the pages in content order, matching _pageAll followed by _pages. Tabs
    // and dots are pushed together, so equal indexes belong to the same category. With no pages
    // there is still the All tab.
    std::vector<Category> tabCategories{Category::All};
    for (const auto& data : content.pages) tabCategories.push_back(data.category);
    for (Category category : tabCategories) {
        GameObject& tab = tabs.CreateChild("Tab_" + std::string(CategoryName(category)));
        tab.rectTransform().sizeDelta = {220, 110};
        auto& frame = AddImage(tab, Color::White(), inactiveTab);
        frame.type = EUI::Image::Type::Sliced;
        frame.sliceScale = 0.75f;
        auto& button = tab.AddComponent<CategoryButton>();
        button.Category = category;
        button._rectTransform = &tab;
        button._frameImage = &frame;
        button._activeFrameSprite = activeTab;
        button._inactiveFrameSprite = inactiveTab;
        button.mainBtn = &tab.AddComponent<EUI::Button>();
        GameObject& label = tab.CreateChild("Label");
        label.rectTransform().Stretch(8);
        AddWord(label, std::string(CategoryName(category)), CategoryWordKey(category), 36).color =
            Color::FromBytes(20, 20, 30);
        panel._categoryButtons.push_back(&button);

        GameObject& dotObject = dots.CreateChild("Dot_" + std::string(CategoryName(category)));
        auto& dotImage = AddImage(dotObject, Color::White(), inactiveDot);
        dotImage.preserveAspect = true;
        auto& dot = dotObject.AddComponent<CategoryPageIndicator>();
        dot._mainRect = &dotObject;
        dot._frameImage = &dotImage;
        dot._activeFrame = activeDot;
        dot._inactiveFrame = inactiveDot;
        // Called once the indicator has its rect, image and both sprites.
        dot.SetActive(false);
        panel._categoryPageIndicators.push_back(&dot);
    }

    // The template hangs on the root, not the holder, so its own inactive flag is what keeps it
    // hidden once the root is active.
    panel._buttonTemplate = &BuildTemplate(root);

    // The parts are copied as they come, nulls included; with the default argument these fields
    // are all null.
    panel.openBtn = hud.openBtn;
    panel._createElementIconImage = hud.createElementIconImage;
    panel._createElementNameText = hud.createElementNameText;
    panel._eraseBtnActiveFrameImage = hud.eraseBtnActiveFrame;
    panel.gyroGravityBtn = hud.gyroGravityBtn;
    panel._gyroGravityIconImage = hud.gyroGravityIconImage;
    panel._gyroGravityOnSpr = hud.gyroGravityOnSprite;
    panel._gyroGravityOffSpr = hud.gyroGravityOffSprite;
    panel._eraseIconSprite = hud.eraseIconSprite;
    panel.clearAllBtn = hud.clearAllBtn;
    panel.eraseBtn = hud.eraseBtn;

    // The holder goes off before the root goes on, so the panel becomes active without its view
    // showing.
    holder.SetActive(false);
    root.SetActive(true);
    return panel;
}

}  // namespace Tessark::UI
