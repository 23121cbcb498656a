/*
 * Builds picker pages in code: a scroll view, its grid content, a clear item and a hidden item
 * template, with the widget pointers filled in. Shared function templates do this for either item
 * view type, and each public function then puts a context view on the page through which a
 * controller reaches the parts.
 */
#include "meta/Pickers/PickerPageBuilder.h"

#include "meta/Calendar/MetaUi.h"

namespace Tessark::Pickers {

using namespace Engine;
using namespace Handlers::MetaUi;

namespace {

// An item: a tile with an icon image, a select frame behind it, and a button.
template <class View>
View& BuildItem(GameObject& parent, const std::string& name) {
    GameObject& o = parent.CreateChild(name);
    o.rectTransform().sizeDelta = PickerPageBuilder::ItemSize;
    AddImage(o, Color::FromBytes(58, 62, 84));
    auto& button = o.AddComponent<UI::Button>();
    auto& view = o.AddComponent<View>();
    // Made before the icon so that the icon, the later child, lies over it; hidden until
    // SetSelected shows it.
    GameObject& frame = o.CreateChild("Selected");
    frame.rectTransform().Stretch(-6);
    AddImage(frame, Color::FromBytes(255, 214, 64, 200)).raycastTarget = false;
    frame.SetActive(false);
    GameObject& icon = o.CreateChild("Icon");
    icon.rectTransform().Stretch(18);
    auto& image = AddImage(icon, Color::White());
    // Frame and icon ignore raycasts, leaving taps to the tile that carries the button.
    image.raycastTarget = false;
    image.preserveAspect = true;
    // The view types name their icon pointer differently, and if constexpr compiles only the
    // branch that fits.
    if constexpr (std::is_same_v<View, Brushes::DrawVfxItemView>) view.iconImage = &image;
    else view.bgIconImage = &image;
    view.button = &button;
    view.m_selectGroup = &frame;
    return view;
}

// The page: a vertical scroll view whose content is a grid; the clear item comes first.
template <class View>
GameObject& BuildPage(GameObject& parent, const std::string& name, View*& itemTemplate, View*& clear) {
    GameObject& page = parent.CreateChild(name);
    page.rectTransform().Stretch();
    auto& scroll = page.AddComponent<UI::ScrollRect>();
    page.AddComponent<UI::RectMask2D>();
    GameObject& content = page.CreateChild("Content");
    // Anchored along the page's top edge with the pivot there too, so added height extends
    // downward.
    Place(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto& grid = content.AddComponent<UI::GridLayoutGroup>();
    grid.cellSize = PickerPageBuilder::ItemSize;
    grid.spacing = {20, 20};
    grid.padding = {20, 20, 20, 20};
    content.AddComponent<UI::ContentSizeFitter>();
    scroll.content = &content;
    clear = &BuildItem<View>(content, "Clear");
    // Placed under the page rather than the grid content, so it takes no cell among the items.
    itemTemplate = &BuildItem<View>(page, "ItemTemplate");
    itemTemplate->gameObject().SetActive(false);
    return content;
}

}  // namespace

Brushes::DrawVfxContextView& PickerPageBuilder::BuildTrailPage(GameObject& parent, Brushes::DrawVisual* drawVisual) {
    Brushes::DrawVfxItemView* itemTemplate = nullptr;
    Brushes::DrawVfxItemView* clear = nullptr;
    GameObject& content = BuildPage(parent, "TrailPage", itemTemplate, clear);
    // BuildPage returns the content object, so its parent is the page itself.
    auto& view = content.parent()->AddComponent<Brushes::DrawVfxContextView>();
    view.itemViewTemplate = itemTemplate;
    view.drawPageContentHolder = &content;
    view.itemViewClear = clear;
    // May be null: DrawVfxController checks it before handing over an effect.
    view.drawVisual = drawVisual;
    return view;
}

Background::BackgroundContextView& PickerPageBuilder::BuildBackgroundPage(GameObject& parent,
                                                                          SpriteRenderer* bgRenderer) {
    Background::BackgroundItemView* itemTemplate = nullptr;
    Background::BackgroundItemView* clear = nullptr;
    GameObject& content = BuildPage(parent, "BackgroundPage", itemTemplate, clear);
    auto& view = content.parent()->AddComponent<Background::BackgroundContextView>();
    view.itemViewTemplate = itemTemplate;
    view.bgPageContentHolder = &content;
    view.itemViewClear = clear;
    view.bgRenderer = bgRenderer;
    return view;
}

}  // namespace Tessark::Pickers
