/*
 * Builds the ad break's interface in code and hands the controller the pieces it works with. The
 * tree hangs under one root stretched over its parent; that root carries the controller, while the
 * visible panel is a child that starts inactive. Hiding the panel therefore leaves the
 * controller's own object active.
 */
#include "engine/graphics/Texture.h"
#include "world/AdBreak/AdBreakController.h"
#include "shared/Hud/HudWidgets.h"

namespace Tessark {
using namespace Engine;
using Engine::UI::CanvasGroup;
using Engine::UI::Image;
using namespace Tessark::UI::HudWidgets;

namespace {

// A white disc, tinted by the image that shows it.
std::shared_ptr<Sprite> PlainDisc() {
    constexpr int Size = 64;
    auto texture = std::make_shared<Texture2D>(Size, Size);
    texture->filterMode = FilterMode::Bilinear;
    // With 64 pixels the centre is 31.5, between the two middle pixels, so the disc is symmetric.
    // At pixel (0, 31) the squared distance is 992.25 + 0.25 = 992.5, just over c * c = 992.25, so
    // the outermost columns and rows stay transparent and bilinear filtering has a clear rim to
    // blend into.
    const float c = (Size - 1) / 2.0f;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const float dx = x - c, dy = y - c;
            texture->SetPixel(x, y, dx * dx + dy * dy <= c * c ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 0});
        }
    texture->Apply();
    return Sprite::Create(texture);
}

}  // namespace

AdBreakController& AdBreakController::Create(GameObject& parent, GameObject* moneyView,
                                             Util::MoneyParticleHandler* moneyParticleHandler) {
    GameObject& root = parent.CreateChild("AdBreak");
    root.rectTransform().Stretch();

    // Shown and faded by the controller; it stops taps on the world during the countdown.
    GameObject& panel = Dimmer(root, "AdBreakPanel", Color{0, 0, 0, 0.7f});
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0;
    GameObject& card = Box(panel, "Card", {0.15f, 0.38f}, {0.85f, 0.62f});
    Card(card);
    Label(Box(card, "Title", {0.05f, 0.68f}, {0.95f, 0.95f}), "Ad break", "ui_ad_break").color = Paper;

    GameObject& ring = card.CreateChild("Countdown");
    // Both anchors share one point, so sizeDelta is the ring's full size and does not follow the
    // card's.
    ring.rectTransform().anchorMin = ring.rectTransform().anchorMax = {0.3f, 0.36f};
    ring.rectTransform().sizeDelta = {170, 170};
    auto disc = PlainDisc();
    auto& back = ring.AddComponent<Image>();
    back.sprite = disc;
    back.color = Ink;
    back.raycastTarget = false;
    // The remaining time empties clockwise from the top.
    GameObject& fill = ring.CreateChild("Fill");
    fill.rectTransform().Stretch(8);
    auto& countdown = fill.AddComponent<Image>();
    countdown.sprite = disc;
    countdown.color = Gold;
    countdown.type = Image::Type::Filled;
    countdown.fillMethod = Image::FillMethod::Radial360;
    countdown.fillOrigin = 2;
    countdown.raycastTarget = false;

    // The coins of the bonus spring up here.
    GameObject& bonus = card.CreateChild("MoneyBonus");
    bonus.rectTransform().anchorMin = bonus.rectTransform().anchorMax = {0.7f, 0.36f};
    bonus.rectTransform().sizeDelta = {260, 120};
    // The cast makes the text "+250"; std::to_string on the double would print "+250.000000".
    Label(bonus, "+" + std::to_string(static_cast<int>(BonusMoney))).color = Gold;
    panel.SetActive(false);

    auto& controller = root.AddComponent<AdBreakController>();
    // These fields are filled after AddComponent has returned, so code it runs on the controller
    // still sees them null. The money counter and coin flights are kept as plain pointers and stay
    // owned elsewhere.
    controller._adBreakPanel = &panel;
    controller._canvasGroup = &group;
    controller._countdownImage = &countdown;
    controller._moneyBonusTextRect = &bonus;
    controller._moneyView = moneyView;
    controller._moneyParticleHandler = moneyParticleHandler;
    return controller;
}

}  // namespace Tessark
