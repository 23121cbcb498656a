#pragma once
// The element palette: a panel over the world with one button per item, grouped into
// category pages behind an All page, a category bar with page dots and a search field.
// It owns the selection (raised to the world through onMaterialDataSelect), the HUD's
// current-element icon and name, the lock overlays, selection analytics and the
// interstitials asked for on selection and closing, and the restriction, lookup and
// scrolling calls the puzzle levels and tutorials use.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "engine/util/Reactive.h"
#include "sdk/Core/Event.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "shared/Localize/Language.h"
#include "world/GameMode.h"
#include "world/Hud/LockableButton.h"
#include "shared/Models/UserData.h"
#include "world/Palette/CategoryButton.h"
#include "world/Palette/CategoryPageIndicator.h"
#include "world/Palette/ElementItemView.h"
#include "world/Palette/ElementOptionPage.h"
#include "world/Palette/IElementSellingPopup.h"
#include "world/Palette/IPaletteHud.h"
#include "world/Palette/ScrollRectOnDragListener.h"
#include "world/Palette/Stopwatch.h"
#include "world/Services/IWorldAds.h"
#include "world/Services/IWorldPalette.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::UI {

class ElementOptionPanel : public Engine::Component, public IWorldPalette {
public:
    using PixelMaterialId = Simulator::PixelMaterialId;
    using Item = Data::ElementShopItemSO;
    using ItemPtr = Data::ElementItemPtr;
    template <class... Args>
    using Event = CorvaneSDK::Ads::Core::Event<Args...>;

    // A created material and, for a spout, the emitted one (puzzle levels' restriction).
    struct ElementData {
        std::shared_ptr<Engine::Sprite> icon;
        PixelMaterialId elementCreateId = PixelMaterialId::Empty;
        PixelMaterialId spoutSpawnId = PixelMaterialId::Empty;
    };

    static constexpr const char* ElementSelectCountKey = "ElementSelectCount";
    static constexpr const char* ElementClickCountKey = "ElementClickCount";
    static constexpr int DefaultElementIndex = 35;
    static constexpr float PageMoveDuration = 0.75f;
    static constexpr float CategoryBarHeight = 200;

    // Scene data.
    std::vector<ItemPtr> _defaultBaseLine;
    ElementOptionPage* _pageAll = nullptr;
    std::vector<ElementOptionPage*> _pages;
    std::vector<CategoryButton*> _categoryButtons;
    IElementSellingPopup* _elementSellingPopupUI = nullptr;
    std::vector<ItemPtr> _elementItemDataBuffer;
    Engine::GameObject* _holder = nullptr;
    Engine::GameObject* _categoryGroup = nullptr;
    Engine::UI::ScrollRect* _categoryButtonScrollRect = nullptr;
    Engine::GameObject* _categoryButtonHolder = nullptr;
    std::vector<CategoryPageIndicator*> _categoryPageIndicators;
    ScrollRectOnDragListener* _categoryScrollRectOnDragListener = nullptr;
    Engine::GameObject* _buttonTemplate = nullptr;
    Engine::UI::Button* openBtn = nullptr;
    Engine::UI::Button* _closeBtn = nullptr;
    Engine::UI::Image* _createElementIconImage = nullptr;
    Engine::UI::Text* _createElementNameText = nullptr;
    Engine::GameObject* _eraseBtnActiveFrameImage = nullptr;
    // The HUD's lockable buttons; the world and the game flow wire their clicks.
    LockableButton* gyroGravityBtn = nullptr;
    Engine::UI::Image* _gyroGravityIconImage = nullptr;
    std::shared_ptr<Engine::Sprite> _gyroGravityOnSpr;
    std::shared_ptr<Engine::Sprite> _gyroGravityOffSpr;
    std::shared_ptr<Engine::Sprite> _eraseIconSprite;
    ElementOptionPage* _filterPage = nullptr;
    Engine::UI::InputField* _searchInput = nullptr;
    Engine::UI::Button* _clearSearchBtn = nullptr;
    LockableButton* clearAllBtn = nullptr;
    LockableButton* eraseBtn = nullptr;
    // The preferences store of the first-use counters; null means the default one.
    Engine::PrefsStore* _prefs = nullptr;

    // Raised by every selection; the main world paints the item's material.
    Event<const Item&> onMaterialDataSelect;

    // Injected collaborators; each may stay null (nothing is asked of it then).
    void Inject(IWorldAds* ads, IPaletteHud* gameUI, PixelWorld* pixelWorld);
    // Builds the palette; once.
    void Construct(Models::UserData& userData, const RemoteConfigStaticValueHandler& remoteConfigStaticValue);

    GameMode Mode() const override { return _mode; }
    void SwitchGameMode(GameMode mode) { _mode = mode; }
    bool IsDisplay() const { return _isDisplay; }
    bool CanFireClickElementEvent = false;
    int SelectElementCount = 0;
    Stopwatch SandModeStopWatch;
    int SandModeTimePlay() const { return static_cast<int>(SandModeStopWatch.ElapsedSeconds()); }

    void Display(bool isDisplay) override;
    void SetActivePageIndex(int index, bool animating);
    void OnCategoryButtonClick(int index) { SetActivePageIndex(index, true); }
    void DoMoveToPage(int index, bool animating);
    // Completes 0.75 s of game time after an animated move starts, at once otherwise.
    Engine::Task<void> DoMoveToPageAsync(int index, bool animating);
    void SetCategoryViewActive(bool isActive);
    void ShowAllOnly();
    void ShowCategory();
    void UpdateElementsView();
    Engine::UI::ScrollRect* CurrentScrollView() const;
    Engine::UI::ScrollRect* CategoryScroll() const { return _categoryButtonScrollRect; }
    CategoryButton* GetCategoryButton(int index) const;
    ElementOptionPage* GetElementPage(int index) const;
    int ActivePageIndex() const { return _activePageIndex; }
    bool IsFiltering() const { return m_isFiltering; }
    bool IsShowCategory() const { return _isShowCategory; }

    void OnItemViewClick(int id);
    void SetCreateMaterial(int id);
    void SetCreateMaterial(PixelMaterialId id);
    void SetCreateMaterial(PixelMaterialId id, PixelMaterialId spoutElement);
    void SetDefaultCreateMaterial() { SetCreateMaterial(DefaultElementIndex); }
    void SetEraseElement() override;
    std::string GetCurrentSelectElementName() const;
    int CurrentSelectElement() const { return _currentSelectElement; }
    void SwitchGyroToggleView(bool toggleOn);

    void ShowOnlyElements(const std::set<int>& materialIds);
    void ShowOnlyElements(std::span<const ElementData> elements);
    void ShowOnlyElements(std::span<const PixelMaterialId> materialIds);
    void ShowAllElements();
    // False for an item a level's restriction hides: search never shows it and a click on
    // it is refused.
    bool IsOffered(int id) const;
    void UnlockElement(std::string_view itemName);

    ElementItemView* GetElementView(PixelMaterialId id) const;
    ElementItemView* GetSpoutElementView(PixelMaterialId spoutId) const;
    Engine::GameObject* GetElementRectTransform(PixelMaterialId id) const;
    ElementOptionPage* GetPageOfElement(const ElementItemView& view) const;
    void ScrollToElement(PixelMaterialId id);
    Engine::Task<void> DoScrollToElement(PixelMaterialId id, float duration);

    void Filter(const std::string& text);
    void FilterElements(const std::string& text);
    void ChangeLanguage(Localize::Language language);

    const std::vector<ItemPtr>& Items() const { return _elementItemDataBuffer; }
    const std::vector<ElementItemView*>& ItemViews() const { return _itemViews; }
    ElementItemView* FindItemView(std::string_view itemName) const;

protected:
    void Awake() override;
    // Installs the language hook when the word manager woke only after Construct.
    void Start() override;
    void OnDestroy() override;

private:
    void BuildViews();
    void SetUpLocalize();
    void OnOpenClick();
    void OnCloseClick();
    void OnFinishBuyingItem(const ItemPtr& item);
    void LogElementSelect(const std::string& name, const std::string& location, const std::string& type);
    void LogFirstUse(const char* counterKey, const std::string& eventFormat, const Item* named, bool withAttribution);
    void SetHudName(const Item& item);
    void Combine();
    void Release();
    void MoveCategoryButtonsTo(Engine::GameObject& holder);
    void MoveViewsHome();
    void OnSearchChanged(const std::string& text);
    float ScrollOffsetFor(const ElementItemView& view, ElementOptionPage& page) const;
    bool ValidIndex(int id) const { return id >= 0 && id < static_cast<int>(_elementItemDataBuffer.size()); }
    Engine::PrefsStore& Prefs() const;
    std::string WordFor(const Item& item, Localize::Language language, bool& found) const;

    void ApplyRestriction(std::vector<bool> offered);

    std::vector<ElementItemView*> _itemViews;
    // Per item: shown by the current restriction (empty: no restriction).
    std::vector<bool> _offered;
    std::map<std::string, ElementItemView*, std::less<>> _itemViewDictionary;
    int _currentSelectElement = 0;
    bool _isSetUpLocalize = false;
    IWorldAds* _adBreakController = nullptr;
    IPaletteHud* _gameUI = nullptr;
    PixelWorld* _pixelWorld = nullptr;
    Models::UserData* _userData = nullptr;
    // A copy: the frozen switches never change, and the handler may be a temporary.
    std::optional<RemoteConfigStaticValueHandler> _remoteConfigStaticValue;
    GameMode _mode = GameMode::Sandbox;
    bool _isDisplay = false;
    int _activePageIndex = -1;
    bool _isShowCategory = true;
    std::map<std::string, int, std::less<>> _baselineItemHashset;
    std::vector<ElementItemView*> _baseLineItemViews;
    bool m_isFiltering = false;
    bool _constructed = false;
    bool _awoken = false;
    // Callbacks that may outlive the panel (ads, the popup's event) check this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::DisposablePtr _languageSubscription;
};

}  // namespace Tessark::UI
