/*
 * Runs the unlock popup from showing an item to handing it over. InitView keeps a copy of the
 * item, which both buy buttons work from; the money path checks and takes the price at once, while
 * the ad path waits for a reward callback. Both end in FinishBuying, which records the item, hides
 * the popup and raises the finish event. Construct has to come first, once the button pointers are
 * set, because it supplies the player record and attaches the clicks.
 */
#include "world/Unlock/ElementSellingPopupUI.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/Log.h"
#include "shared/Localize/LocalizeManager.h"

namespace Tessark::UI {

using CorvaneSDK::Ads::Core::EventParameters;

// A null ads or analytics argument selects the popup's own member service, so both pointers are
// usable afterwards. The arguments are kept as plain pointers and must outlive their use here.
void ElementSellingPopupUI::Construct(Models::UserData& userData, IUnlockAds* ads, IUnlockAnalytics* analytics,
                                      Engine::PrefsStore* prefs) {
    _userData = &userData;
    _ads = ads != nullptr ? ads : &_facadeAds;
    _analytics = analytics != nullptr ? analytics : &_firebaseAnalytics;
    _prefs = prefs;
    // A second Construct replaces the listeners instead of doubling every click.
    if (buyWithMoneyBtn) {
        buyWithMoneyBtn->onClick.RemoveListener(_moneyListener);
        _moneyListener = buyWithMoneyBtn->onClick.AddListener([this] { OnBuyWithMoneyClick(); });
    }
    if (buyWithAdBtn) {
        buyWithAdBtn->onClick.RemoveListener(_adListener);
        _adListener = buyWithAdBtn->onClick.AddListener([this] { OnBuyWithAdClick(); });
    }
    if (closeBtn) {
        closeBtn->onClick.RemoveListener(_closeListener);
        _closeListener = closeBtn->onClick.AddListener([this] { Display(false); });
    }
}

Engine::PrefsStore& ElementSellingPopupUI::Prefs() const {
    return _prefs != nullptr ? *_prefs : Engine::PrefsStore::Default();
}

void ElementSellingPopupUI::InitView(const ElementSellingItem& item) {
    if (_elementIconImage) _elementIconImage->sprite = item.icon;
    if (_elementNameText) {
        std::string word;
        if (auto* localize = Localize::LocalizeManager::Instance();
            localize != nullptr && localize->TryGetWord(localize->Language(), item.languageKey, word))
            _elementNameText->text = word;
    }
    if (_elemPriceText) _elemPriceText->text = std::to_string(item.price);

    _previewData = item;
    if (_buyGroup) _buyGroup->SetActive(false);
    if (_lockGroup) _lockGroup->SetActive(false);
    if (_buyGroup) _buyGroup->SetActive(true);

    // Money equal to the price is enough: 100 against a price of 100 gives the active look.
    // OnBuyWithMoneyClick refuses only when the money is below the price, so look and behaviour
    // agree.
    SetActiveBuyWithMoneyBtn(_userData != nullptr && _userData->money >= item.price);

    std::shared_ptr<const Data::PreviewDataSO> script;
    if (scriptLoader) script = scriptLoader(Data::PreviewDataSO::ResourcePath(item.elementCreateId, item.spoutSpawnId));
    if (_staticImageGroup) _staticImageGroup->SetActive(false);
    // Picture and preview are both switched off first, so nothing of the previous item stays
    // visible. The preview is then switched on before it gets its script, since a script given to
    // an inactive preview waits for its next activation.
    if (_simulationPreviewHandler) _simulationPreviewHandler->Display(false);
    if (script && _simulationPreviewHandler) {
        _simulationPreviewHandler->Display(true);
        _simulationPreviewHandler->PlayAnimation(script);
    } else if (_staticImageGroup) {
        _staticImageGroup->SetActive(true);
    }
    Display(true);
}

void ElementSellingPopupUI::SetActiveBuyWithMoneyBtn(bool isActive) {
    if (_buyWithMoneyActiveFrameImage)
        _buyWithMoneyActiveFrameImage->sprite = isActive ? _activeFrameSprite : _inactiveFrameSprite;
    if (_elemPriceText) _elemPriceText->color = isActive ? ActivePriceColor : InactivePriceColor;
    if (_inactiveGroupObj) _inactiveGroupObj->SetActive(!isActive);
}

void ElementSellingPopupUI::Display(bool isDisplay) {
    (_holder != nullptr ? *_holder : gameObject()).SetActive(isDisplay);
}

bool ElementSellingPopupUI::IsDisplay() const {
    return (_holder != nullptr ? *_holder : gameObject()).activeSelf();
}

// The order matters to listeners: when the event is raised the item is already owned and the popup
// already hidden. A listener can therefore open the popup for another item without having it
// closed again afterwards.
void ElementSellingPopupUI::FinishBuying(const ElementSellingItem& item) {
    if (_userData) _userData->AddOwnedElementItem(item.name);
    Display(false);
    onFinishBuyingItem.Invoke(item);
}

void ElementSellingPopupUI::OnBuyWithMoneyClick() {
    if (!_previewData || _userData == nullptr) {
        Engine::Log::Error("ElementSellingPopupUI: buying before an item is shown or the record is given");
        return;
    }
    // A copy: the listeners of the finish event may show another item.
    const ElementSellingItem item = *_previewData;
    // Too little money only plays the notice; neither the record nor the popup's state changes.
    if (_userData->money < item.price) {
        if (_notEnoughMoneyScaleIn) _notEnoughMoneyScaleIn->Play(0.25f, 1);
        return;
    }
    _userData->AddMoney(-item.price, true);
    FinishBuying(item);

    Engine::PrefsStore& prefs = Prefs();
    // The sum is made in 64 bits and then clamped, so the stored total stops at the int limit
    // instead of overflowing. For example, 2147483600 plus 100 is stored as 2147483647.
    const int64_t sum = static_cast<int64_t>(prefs.GetInt(TotalCashOutcomeKey, 0)) + item.price;
    const int total = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    prefs.SetInt(TotalCashOutcomeKey, total);
    // The user property carries the running total, while the event carries only the price of this
    // purchase.
    _analytics->SetUserProperty("total_cash_outcome", std::to_string(total));
    _analytics->LogEvent("cash_outcome", EventParameters{{"amount", std::to_string(item.price)},
                                                         {"location", "buy_element"},
                                                         {"reward", "buy_item_" + item.name}});
}

void ElementSellingPopupUI::OnBuyWithAdClick() {
    if (!_previewData) {
        Engine::Log::Error("ElementSellingPopupUI: an ad unlock before an item is shown");
        return;
    }
    // The item is copied when the ad is requested, so the reward unlocks that item even if the
    // popup shows another one by then.
    const ElementSellingItem item = *_previewData;
    std::weak_ptr<int> alive = _alive;
    // One unlock per request, whatever the ad layer calls back.
    auto rewarded = std::make_shared<bool>(false);
    _ads->ShowReward(
        [this, alive, item, rewarded] {
            // The lifetime is tested before any member is touched, because this may be dangling by
            // now. The flag sits behind a shared pointer because a std::function can be copied,
            // and each copy must see that the reward was already given.
            if (alive.expired() || *rewarded) return;
            *rewarded = true;
            FinishBuying(item);
        },
        RewardPlacement, "buy_item_" + item.name);
}

}  // namespace Tessark::UI
