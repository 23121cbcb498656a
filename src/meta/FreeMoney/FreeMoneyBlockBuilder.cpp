/*
 * Creates the free-money block under a parent and wires its pieces into a
 * ShopClaimFreeMoneyHandler. The claim group and the countdown group occupy the same spot, since
 * the handler shows one or the other. Build only sets the fields; button listeners and the real
 * starting state come from the handler's Construct, which must run after the fields are filled.
 */
#include "meta/FreeMoney/FreeMoneyBlockBuilder.h"

#include "meta/Calendar/MetaUi.h"

namespace Tessark::Handlers {

using namespace Engine;
using namespace MetaUi;

ShopClaimFreeMoneyHandler& FreeMoneyBlockBuilder::Build(GameObject& parent, Game::Core::Internals::PopupBaseUI* host,
                                                        Util::MoneyParticleHandler* money, GameObject* badge) {
    GameObject& root = parent.CreateChild("FreeMoney");
    PlaceCentred(root, {0, 0}, {700, 360});
    AddImage(root, Color::FromBytes(46, 52, 78));
    auto& handler = root.AddComponent<ShopClaimFreeMoneyHandler>();
    handler._hostPanel = host;
    handler._moneyParticleHandler = money;
    handler._notiObject = badge;

    GameObject& title = root.CreateChild("Title");
    Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-40, 70});
    AddWord(title, "Free money", "ui_free_money", 48);
    GameObject& amount = root.CreateChild("Amount");
    PlaceCentred(amount, {0, 40}, {400, 90});
    AddLabel(amount, "$" + std::to_string(ShopClaimFreeMoneyHandler::Payment), 64);
    // The money fly-in starts from the amount label.
    handler._spawnTarget = &amount;

    GameObject& claim = root.CreateChild("ClaimGroup");
    PlaceCentred(claim, {0, -110}, {500, 130});
    handler._claimGroup = &claim;
    GameObject& free = claim.CreateChild("Free");
    // Free and Ads both stretch over the claim group, so their buttons overlap and only one should
    // be active at a time.
    free.rectTransform().Stretch();
    handler._claimFreeGroup = &free;
    handler._onClaimFreeBtn = &AddButton(free, "Claim", {0, 0}, {420, 120}, Color::FromBytes(80, 190, 100), "Free", "ui_free");
    GameObject& ads = claim.CreateChild("Ads");
    ads.rectTransform().Stretch();
    handler._claimAdsGroup = &ads;
    handler._onClaimAdBtn =
        &AddButton(ads, "WatchAd", {0, 0}, {420, 120}, Color::FromBytes(230, 140, 60), "Watch ad", "ui_watch_ad");
    // Starts in the look of a day without claims: free button on, ad button and countdown off.
    // CheckStartUp corrects this from the stored count.
    ads.SetActive(false);

    GameObject& countdown = root.CreateChild("CountdownGroup");
    PlaceCentred(countdown, {0, -110}, {600, 130});
    handler._countDownGroup = &countdown;
    GameObject& text = countdown.CreateChild("Countdown");
    text.rectTransform().Stretch();
    // The text stays empty until the countdown writes to it, about a second after it starts.
    handler._countdownText = &AddLabel(text, "", 56);
    countdown.SetActive(false);
    return handler;
}

}  // namespace Tessark::Handlers
