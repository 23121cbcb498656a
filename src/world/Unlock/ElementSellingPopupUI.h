#pragma once
// The unlock popup of a locked palette element: its icon, translated name and price, a
// button that buys it with in-game money and one that unlocks it with a rewarded ad, and
// above them the element's live preview (or a static picture when it has no script). A
// successful unlock adds the item to the owned items, closes the popup and hands the item
// back through onFinishBuyingItem.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "sdk/Core/Event.h"
#include "shared/UI/FadeInAndOutUI.h"
#include "shared/Models/UserData.h"
#include "world/Unlock/ElementPreviewFacade.h"
#include "world/Unlock/ElementSellingItem.h"
#include "world/Unlock/IUnlockAds.h"
#include "world/Unlock/IUnlockAnalytics.h"
#include "world/Unlock/PreviewDataSO.h"

namespace Tessark::UI {

class ElementSellingPopupUI : public Engine::Component {
public:
    static constexpr const char* TotalCashOutcomeKey = "TotalCashOutcome";
    static constexpr const char* RewardPlacement = "reward_buyElement";
    static inline const Engine::Color ActivePriceColor{1, 1, 1, 1};
    static inline const Engine::Color InactivePriceColor{0.74509805f, 0.74509805f, 0.74509805f, 1};

    // Editor data.
    Engine::GameObject* _holder = nullptr;
    Engine::GameObject* _buyGroup = nullptr;
    Engine::GameObject* _lockGroup = nullptr;
    Engine::GameObject* _staticImageGroup = nullptr;
    Engine::UI::Button* buyWithAdBtn = nullptr;
    Engine::UI::Button* buyWithMoneyBtn = nullptr;
    Engine::UI::Button* closeBtn = nullptr;
    Engine::UI::Text* _elementNameText = nullptr;
    Engine::UI::Text* _elemPriceText = nullptr;
    Engine::UI::Image* _elementIconImage = nullptr;
    Engine::UI::Image* _buyWithMoneyActiveFrameImage = nullptr;
    std::shared_ptr<Engine::Sprite> _activeFrameSprite;
    std::shared_ptr<Engine::Sprite> _inactiveFrameSprite;
    Engine::GameObject* _inactiveGroupObj = nullptr;
    Game::Utilities::FadeInAndOutUI* _notEnoughMoneyScaleIn = nullptr;
    ElementPreviewFacade* _simulationPreviewHandler = nullptr;

    // Raised with the item after money or an ad unlocked it, once the popup is hidden.
    CorvaneSDK::Ads::Core::Event<const ElementSellingItem&> onFinishBuyingItem;

    // Finds an item's preview script by resource path (PreviewDataSO::Load by default).
    std::function<std::shared_ptr<const Data::PreviewDataSO>(const std::string&)> scriptLoader = Data::PreviewDataSO::Load;

    // The player record and the services; null services use the ad facade, the analytics
    // service and the preferences store's default.
    void Construct(Models::UserData& userData, IUnlockAds* ads = nullptr, IUnlockAnalytics* analytics = nullptr,
                   Engine::PrefsStore* prefs = nullptr);
    // Fills the popup for a locked item, starts its preview and shows the popup.
    void InitView(const ElementSellingItem& item);
    // The money button's look: active when the money covers the price. It stays clickable.
    void SetActiveBuyWithMoneyBtn(bool isActive);
    void Display(bool isDisplay);
    void OnBuyWithMoneyClick();
    void OnBuyWithAdClick();

    bool IsDisplay() const;

    // A hidden popup under parent with a dimmer, the preview stage, icon, name, the money
    // and ad buttons (price on the money button), the not-enough-money notice and a close
    // button. Construct still has to be called.
    static ElementSellingPopupUI& Create(Engine::GameObject& parent, std::string name = "ElementSellingPopup");
    const std::optional<ElementSellingItem>& PreviewData() const { return _previewData; }
    // Expires when the popup is destroyed, so that holders of its events can tell.
    std::weak_ptr<int> Lifetime() const { return _alive; }

private:
    void FinishBuying(const ElementSellingItem& item);
    Engine::PrefsStore& Prefs() const;

    std::optional<ElementSellingItem> _previewData;
    Models::UserData* _userData = nullptr;
    AdManagerUnlockAds _facadeAds;
    FirebaseUnlockAnalytics _firebaseAnalytics;
    IUnlockAds* _ads = &_facadeAds;
    IUnlockAnalytics* _analytics = &_firebaseAnalytics;
    Engine::PrefsStore* _prefs = nullptr;
    int _moneyListener = 0, _adListener = 0, _closeListener = 0;
    // Lets a reward that arrives after this popup is gone do nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tessark::UI
