/*
 * Builds the unlock popup's object tree in code and stores pointers to its parts in the popup's
 * public fields, which the popup's own methods later fill, show and hide. The visible parts hang
 * under one dimmed holder, so switching that off hides the popup while its root object is left
 * alone. The buttons get no click handlers here: Construct attaches them through the stored
 * pointers, so it has to run after Create.
 */
#include "engine/graphics/Texture.h"
#include "shared/Localize/LocalizeElement.h"
#include "shared/Hud/HudWidgets.h"
#include "world/Unlock/ElementSellingPopupUI.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;
using namespace HudWidgets;


ElementSellingPopupUI& ElementSellingPopupUI::Create(GameObject& parent, std::string name) {
    GameObject& root = parent.CreateChild(std::move(name));
    root.rectTransform().Stretch();
    auto& popup = root.AddComponent<ElementSellingPopupUI>();

    // Display switches this holder, not the root, so the component's own object keeps its state
    // while the popup is hidden.
    GameObject& holder = Dimmer(root, "Holder", Color{0, 0, 0, 0.8f});
    popup._holder = &holder;
    GameObject& card = Box(holder, "Card", {0.08f, 0.14f}, {0.92f, 0.86f});
    Card(card);

    // Above: the live preview, or the static frame when the item has no script.
    GameObject& stage = Box(card, "Stage", {0.1f, 0.42f}, {0.9f, 0.97f});
    // The still frame has the size and colour of the preview's own frame, so the stage looks the
    // same whichever of the two InitView switches on.
    GameObject& still = stage.CreateChild("StaticImage");
    still.rectTransform().sizeDelta = {280, 560};
    still.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.07f, 1};
    popup._staticImageGroup = &still;
    popup._simulationPreviewHandler = &ElementPreviewFacade::Create(stage);

    // The item: icon and name.
    GameObject& icon = Box(card, "Icon", {0.06f, 0.3f}, {0.22f, 0.41f});
    auto& iconImage = icon.AddComponent<Image>();
    iconImage.preserveAspect = true;
    popup._elementIconImage = &iconImage;
    // The label starts empty and without a word key because InitView writes the translated name
    // into it.
    Text& nameText = Label(Box(card, "Name", {0.24f, 0.3f}, {0.94f, 0.41f}), "");
    nameText.color = Paper;
    nameText.alignment = TextAnchor::MiddleLeft;
    popup._elementNameText = &nameText;

    GameObject& locked = Box(card, "LockGroup", {0.06f, 0.06f}, {0.94f, 0.28f});
    Label(locked, "Locked", "ui_locked").color = Paper;
    locked.SetActive(false);
    popup._lockGroup = &locked;

    GameObject& buy = Box(card, "BuyGroup", {0.04f, 0.05f}, {0.96f, 0.28f}, 0);
    popup._buyGroup = &buy;
    // Both frames are made once and kept, since SetActiveBuyWithMoneyBtn swaps between them
    // whenever the money button changes its look.
    popup._activeFrameSprite = RoundedSpriteIn(Color32{80, 190, 100, 255});
    popup._inactiveFrameSprite = RoundedSpriteIn(Color32{128, 128, 132, 255});
    Button& money = MakeButton(buy, "BuyWithMoneyBtn", {0, 0}, {0.49f, 1}, "", "", Color::White());
    auto* frame = money.GetComponent<Image>();
    frame->sprite = popup._activeFrameSprite;
    popup._buyWithMoneyActiveFrameImage = frame;
    popup.buyWithMoneyBtn = &money;
    Glyph(Box(money.gameObject(), "GlyphBox", {0.04f, 0.25f}, {0.34f, 0.75f}, 0), "money", Ink, 0);
    popup._elemPriceText = &Label(Box(money.gameObject(), "Price", {0.3f, 0}, {1, 1}), "0");
    popup._elemPriceText->bold = true;
    // Shades the button while the money falls short; it lets taps through to the button.
    GameObject& shade = Dimmer(money.gameObject(), "Inactive", Color{0, 0, 0, 0.35f});
    Skin(*shade.GetComponent<Image>());
    shade.GetComponent<Image>()->raycastTarget = false;
    shade.SetActive(false);
    popup._inactiveGroupObj = &shade;
    // The two buttons share the row: money ends at 0.49 of the width and this one starts at 0.51,
    // which leaves a gap of 2 percent.
    popup.buyWithAdBtn = &MakeButton(buy, "BuyWithAdBtn", {0.51f, 0}, {1, 1}, "Watch ad", "ui_watch_ad", Gold);
    Glyph(Box(popup.buyWithAdBtn->gameObject(), "GlyphBox", {0.04f, 0.25f}, {0.3f, 0.75f}, 0), "video", Ink, 0);
    // The label is moved to start at 28 percent of the button's width, to leave the left side to
    // the glyph. If no child has that name, the layout stays as MakeButton made it.
    if (GameObject* label = popup.buyWithAdBtn->gameObject().Find("Text")) {
        label->rectTransform().anchorMin = {0.28f, 0};
        label->rectTransform().anchorMax = {1, 1};
    }

    popup.closeBtn = &MakeIconButton(card, "CloseBtn", {0.86f, 0.92f}, {1, 1}, "close");

    GameObject& notice = Box(holder, "NotEnoughMoney", {0.1f, 0.45f}, {0.9f, 0.55f});
    auto& group = notice.AddComponent<CanvasGroup>();
    // The notice lies across the middle of the card, so it starts transparent and must not catch
    // taps meant for what is under it.
    group.alpha = 0;
    group.blocksRaycasts = false;
    auto& noticeFace = notice.AddComponent<Image>();
    noticeFace.color = Ink;
    Skin(noticeFace);
    Label(notice, "Not enough money", "ui_not_enough_money").color = Paper;
    auto& fade = notice.AddComponent<Game::Utilities::FadeInAndOutUI>();
    fade._canvasGroup = &group;
    fade._isIgnoreTimescale = true;
    notice.SetActive(false);
    popup._notEnoughMoneyScaleIn = &fade;

    // This comes last because Display needs _holder to be set; without it the popup's own object
    // would be switched off instead.
    popup.Display(false);
    return popup;
}

}  // namespace Tessark::UI
