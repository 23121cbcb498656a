/*
 * Builds the palette's buttons from the items of its pages and turns clicks into the selected
 * material. Construct builds once: each item gets an id in page order, and that id indexes
 * _itemViews and _elementItemDataBuffer alike, so the two lists must stay in step. Pages, search
 * and level restrictions move or hide these same buttons and create no others. A click passes the
 * restriction and ownership checks, may wait behind an interstitial, and ends in
 * SetCreateMaterial, which informs the listeners and the HUD.
 */
#include "world/Palette/ElementOptionPanel.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "sdk/Core/FirebaseService.h"
#include "shared/Localize/LocalizeManager.h"
#include "world/PixelWorld.h"

namespace Tessark::UI {

namespace {

using CorvaneSDK::Ads::Core::FirebaseService;
using Engine::GameObject;

// Lower case of one code point for the scripts of the ten interface languages: Latin with
// its accented letters (Vietnamese included) and Cyrillic.
char32_t LowerCodePoint(char32_t c) {
    // Capital and small letters lie 32 apart here: 0x41 becomes 0x61.
    if (c >= U'A' && c <= U'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no small
    // form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x130) return U'i';
    // The small partner of 0x178 lies back in Latin-1, while the pair rule would give 0x179.
    if (c == 0x178) return 0xFF;
    // The horned O and U of Vietnamese: one has an even code point and the other an odd one, so no
    // single parity test covers both.
    if (c == 0x1A0 || c == 0x1AF) return c + 1;
    // 0x138 and 0x149 are small letters without a capital in this block, so they are kept out of
    // the pairing.
    if (c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149) {
        // Pairs start on even code points, except in the two runs that start on odd ones.
        const bool oddStart = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // In an odd-start run 0x139 becomes 0x13A; elsewhere 0x100 becomes 0x101. The other parity
        // is already the small letter and is returned unchanged.
        if (oddStart ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
        return c;
    }
    if (c >= 0x1EA0 && c <= 0x1EFF && c % 2 == 0) return c + 1;
    // The range ends at 0x1E95 because the code points from 0x1E96 to 0x1E9F are not capital and
    // small pairs.
    if (c >= 0x1E00 && c <= 0x1E95 && c % 2 == 0) return c + 1;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // This first Cyrillic row lies 80 from its small letters, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Writes one to four bytes depending on the size of c. For example 0x111 takes two: 0xC0 | 4 gives
// 0xC4, and 0x80 | 0x11 gives 0x91.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Lower-cased UTF-8; bytes that are not valid UTF-8 are kept as they are.
std::string Lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell the sequence length. 0 marks a byte that cannot
        // start a character, such as a stray continuation byte.
        const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Checked before the following bytes are read, so a character cut off at the end of the
        // text is not read past.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Only one byte is copied before scanning resumes, so valid characters right after a
        // broken sequence are still lowered.
        if (!valid) {
            out += text[i++];
            continue;
        }
        AppendUtf8(out, LowerCodePoint(c));
        i += static_cast<size_t>(length);
    }
    return out;
}

// Replaces the first {0} only; a format without one comes back unchanged. With n = 3,
// "FTUE_element_click_{0}_new" becomes "FTUE_element_click_3_new".
std::string FormatCount(const std::string& format, int n) {
    std::string out = format;
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(n));
    return out;
}

// Shortest text that reads back as the same value ("0.6", "1"), the usual decimal form.
std::string DecimalText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminator, so the string is cut at the end it returns.
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

// Sandbox leaves the switch and shares the last return with any value outside the enum.
std::string ModeLocation(GameMode mode) {
    switch (mode) {
        case GameMode::Puzzle: return "puzzle";
        case GameMode::Destruction: return "destruction";
        case GameMode::Sandbox: break;
    }
    return "sandbox";
}

}  // namespace

// Each of the three may be null; the methods that use them check first.
void ElementOptionPanel::Inject(IWorldAds* ads, IPaletteHud* gameUI, PixelWorld* pixelWorld) {
    _adBreakController = ads;
    _gameUI = gameUI;
    _pixelWorld = pixelWorld;
}

Engine::PrefsStore& ElementOptionPanel::Prefs() const { return _prefs ? *_prefs : Engine::PrefsStore::Default(); }

void ElementOptionPanel::Awake() {
    // A second pass would add the click handlers twice, and one click would then act twice.
    if (_awoken) return;
    _awoken = true;
    if (openBtn) openBtn->onClick.AddListener([this] { OnOpenClick(); });
    if (_closeBtn) _closeBtn->onClick.AddListener([this] { OnCloseClick(); });
}

// Gives the language hook another chance in case no LocalizeManager existed when Construct ran.
void ElementOptionPanel::Start() {
    if (_constructed) SetUpLocalize();
}

// Clearing the flag makes popup and ad callbacks that arrive later return without touching the
// panel.
void ElementOptionPanel::OnDestroy() {
    *_alive = false;
    if (_languageSubscription) _languageSubscription->Dispose();
    _languageSubscription.reset();
}

void ElementOptionPanel::Construct(Models::UserData& userData,
                                   const RemoteConfigStaticValueHandler& remoteConfigStaticValue) {
    // Building again would append a second set of buttons and ids to the lists.
    if (_constructed) {
        Engine::Log::Warning("ElementOptionPanel: Construct called again; the palette is built already");
        return;
    }
    _constructed = true;
    // Set before BuildViews, which reads the record to decide which buttons are locked.
    _userData = &userData;
    _remoteConfigStaticValue = remoteConfigStaticValue;
    _isShowCategory = remoteConfigStaticValue.IsCategoryNewOn();

    if (_elementSellingPopupUI) {
        // The handler holds the flag weakly, so a popup that outlives the panel finds it gone or
        // false and does nothing.
        std::weak_ptr<bool> alive = _alive;
        _elementSellingPopupUI->onFinishBuyingItem.Subscribe([this, alive](const ItemPtr& item) {
            if (auto a = alive.lock(); a && *a) OnFinishBuyingItem(item);
        });
    }

    // The views have to exist before the language is applied, because ChangeLanguage writes into
    // their labels.
    BuildViews();
    SetUpLocalize();

    if (_categoryScrollRectOnDragListener) {
        // A drag stops the running tab-bar tween, which would otherwise keep pulling the bar
        // against the pointer.
        _categoryScrollRectOnDragListener->OnDrag = [this] {
            if (_categoryButtonHolder) Engine::Tweens::Kill(&_categoryButtonHolder->rectTransform());
        };
    }
    if (_searchInput) _searchInput->onValueChanged.AddListener([this](const std::string& text) { OnSearchChanged(text); });
    if (_clearSearchBtn) {
        _clearSearchBtn->onClick.AddListener([this] {
            if (_searchInput) _searchInput->SetText("");
            // Reopens the page that was active before the search. It also ends the search itself
            // if the text change has not already done so.
            SetActivePageIndex(_activePageIndex, true);
        });
    }
}

void ElementOptionPanel::BuildViews() {
    // Scene data may hold gaps; an item list with holes would shift every id after them.
    std::erase(_defaultBaseLine, nullptr);
    for (auto* page : _pages) {
        if (!page) continue;
        const auto before = page->DataList.size();
        std::erase(page->DataList, nullptr);
        if (page->DataList.size() != before) Engine::Log::Error("ElementOptionPanel: a page lists an empty item");
    }
    std::erase(_pages, nullptr);

    // One slot per baseline item, filled when a button of that name is built. A slot that finds no
    // button stays null and is skipped in Combine.
    _baseLineItemViews.assign(_defaultBaseLine.size(), nullptr);
    for (size_t i = 0; i < _defaultBaseLine.size(); ++i)
        _baselineItemHashset.emplace(_defaultBaseLine[i]->name, static_cast<int>(i));

    if (!_buttonTemplate) Engine::Log::Error("ElementOptionPanel: no button template; the palette has no buttons");
    _elementItemDataBuffer.clear();
    // Ids run on across the pages: with pages of 3 and 2 items, the second page holds ids 3 and 4.
    // GetPageOfElement counts in the same way.
    int id = 0;
    for (auto* page : _pages) {
        GameObject& holder = page->ContentHolder ? *page->ContentHolder : page->gameObject();
        for (const ItemPtr& item : page->DataList) {
            if (!_buttonTemplate) break;
            GameObject& object = Engine::Instantiate(*_buttonTemplate, &holder);
            object.SetName(item->name);
            object.SetActive(true);
            auto* view = object.GetComponent<ElementItemView>();
            // The template need not carry the component; a copy without one gets it here.
            if (!view) view = &object.AddComponent<ElementItemView>();
            // Must come before the parts are used below, since a copied view does not bring its
            // part pointers along.
            view->ResolveParts();
            view->id = id;
            if (view->nameText) view->nameText->text = item->DefaultDisplayName();
            if (view->iconImage) {
                // Without an icon the image is made transparent, so no picture from the template
                // shows through.
                if (item->icon) view->iconImage->sprite = item->icon;
                else view->iconImage->color.a = 0;
            }
            view->SetSelect(false);
            view->SetLocked(!_userData->HasOwnedElementItem(*item));
            if (view->mainBtn) {
                // A copy for the handler, because id keeps counting after this button is done.
                const int clicked = id;
                view->mainBtn->onClick.AddListener([this, clicked] { OnItemViewClick(clicked); });
            }
            page->AddView(view);
            _itemViews.push_back(view);
            _itemViewDictionary.emplace(item->name, view);
            // The first button with a baseline name takes the slot; a later one of the same name
            // leaves it alone.
            if (auto b = _baselineItemHashset.find(item->name);
                b != _baselineItemHashset.end() && !_baseLineItemViews[static_cast<size_t>(b->second)])
                _baseLineItemViews[static_cast<size_t>(b->second)] = view;
            ++id;
        }
        // Without buttons the items are left out too, which keeps the item list as long as the
        // view list.
        if (!_buttonTemplate) continue;
        _elementItemDataBuffer.insert(_elementItemDataBuffer.end(), page->DataList.begin(), page->DataList.end());
    }

    // The All page goes in after the loop, so no buttons are built for it. It takes index 0 and
    // moves the others up by one, and the tabs are expected in that order.
    if (_pageAll) _pages.insert(_pages.begin(), _pageAll);
    else Engine::Log::Error("ElementOptionPanel: no All page");
    // Everything is closed first, so that the page activation below leaves just one page open.
    for (auto* page : _pages) page->gameObject().SetActive(false);
    if (_filterPage) _filterPage->gameObject().SetActive(false);

    for (size_t i = 0; i < _categoryButtons.size(); ++i) {
        CategoryButton* button = _categoryButtons[i];
        if (!button) continue;
        // A tab opens the page with the same index, so a null entry in the list still uses up its
        // number.
        button->index = static_cast<int>(i);
        button->SetActive(false);
        if (button->mainBtn) {
            const int index = static_cast<int>(i);
            button->mainBtn->onClick.AddListener([this, index, button] {
                SetActivePageIndex(index, true);
                if (FirebaseService::Instance)
                    FirebaseService::Instance->LogEvent("funtion_category",
                                                        {{"name", std::string(CategoryName(button->Category))}});
            });
        }
    }
    for (auto* dot : _categoryPageIndicators)
        if (dot) dot->SetActive(false);

    if (!_pages.empty()) SetActivePageIndex(0, false);
    SetCategoryViewActive(_isShowCategory);

    // Items with the same name are only reported and keep their own buttons and ids.
    // UnlockElement, which searches by name, stops at the first of them.
    std::set<std::string, std::less<>> seen;
    for (const ItemPtr& item : _elementItemDataBuffer)
        if (!seen.insert(item->name).second) Engine::Log::Error("Duplicate: " + item->name);
}

void ElementOptionPanel::SetUpLocalize() {
    if (_isSetUpLocalize) return;
    auto* manager = Localize::LocalizeManager::Instance();
    // Leaving before the flag is set lets a later call connect once a manager exists.
    if (!manager) return;
    _isSetUpLocalize = true;
    _languageSubscription = manager->onChangeLanguage.Subscribe([this](const Localize::Language& l) { ChangeLanguage(l); });
    // The subscription covers later changes; this applies the language already in use.
    ChangeLanguage(manager->Language());
}

// Sets found to false when there is no manager, no key, no entry or an empty word. Callers then
// ignore the returned text and keep a name they have.
std::string ElementOptionPanel::WordFor(const Item& item, Localize::Language language, bool& found) const {
    std::string word;
    auto* manager = Localize::LocalizeManager::Instance();
    found = manager && !item.languageKey.empty() && manager->TryGetWord(language, item.languageKey, word) && !word.empty();
    return word;
}

void ElementOptionPanel::ChangeLanguage(Localize::Language language) {
    for (size_t i = 0; i < _itemViews.size() && i < _elementItemDataBuffer.size(); ++i) {
        bool found = false;
        std::string word = WordFor(*_elementItemDataBuffer[i], language, found);
        if (found && _itemViews[i]->nameText) _itemViews[i]->nameText->text = std::move(word);
    }
    // The HUD names the selected element too, so it is translated along with the buttons.
    if (ValidIndex(_currentSelectElement)) {
        bool found = false;
        std::string word = WordFor(*_elementItemDataBuffer[static_cast<size_t>(_currentSelectElement)], language, found);
        if (found && _createElementNameText) _createElementNameText->text = std::move(word);
    }
}

// ---- Display and pages ---------------------------------------------------------------

void ElementOptionPanel::Display(bool isDisplay) {
    if (_holder) _holder->SetActive(isDisplay);
    _isDisplay = isDisplay;
    // The world is paused while the palette is open. Closing clears the flag whoever set it.
    if (_pixelWorld) _pixelWorld->IsUniversalPause = isDisplay;
}

void ElementOptionPanel::OnOpenClick() {
    Display(true);
    // Counts one opening in the sandbox, then waits: SetCreateMaterial arms the flag again after a
    // selection, so opening and closing repeatedly counts once.
    if (CanFireClickElementEvent && _mode == GameMode::Sandbox) {
        const bool isNew = _remoteConfigStaticValue && _remoteConfigStaticValue->IsTutorialNewOn();
        LogFirstUse(ElementClickCountKey, isNew ? "FTUE_element_click_{0}_new" : "FTUE_element_click_{0}", nullptr,
                    true);
        CanFireClickElementEvent = false;
    }
}

void ElementOptionPanel::OnCloseClick() {
    // Only the sandbox puts an ad before closing. Other modes, or a panel without an ad
    // controller, close at once.
    if (_mode != GameMode::Sandbox || !_adBreakController) {
        Display(false);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    // Closing is left to the callback, so the palette stays open until the controller calls it.
    const bool shown = _adBreakController->ShowInterstitial("inter_closeElementPanel", [this, alive] {
        if (auto a = alive.lock(); a && *a) Display(false);
    });
    if (shown) _adBreakController->ResetAdBreakTimer();
}

// Gives null outside the list, so callers can pass any index and test the result.
CategoryButton* ElementOptionPanel::GetCategoryButton(int index) const {
    return index >= 0 && index < static_cast<int>(_categoryButtons.size()) ? _categoryButtons[static_cast<size_t>(index)]
                                                                            : nullptr;
}

ElementOptionPage* ElementOptionPanel::GetElementPage(int index) const {
    return index >= 0 && index < static_cast<int>(_pages.size()) ? _pages[static_cast<size_t>(index)] : nullptr;
}

Engine::UI::ScrollRect* ElementOptionPanel::CurrentScrollView() const {
    auto* page = GetElementPage(_activePageIndex);
    return page ? page->ScrollRect : nullptr;
}

// Only the parent in the scene changes. Each page keeps its Views list, which is how MoveViewsHome
// knows where a button belongs.
void ElementOptionPanel::MoveCategoryButtonsTo(GameObject& holder) {
    for (size_t p = 0; p < _pages.size(); ++p) {
        if (_pages[p] == _pageAll) continue;
        for (auto* view : _pages[p]->Views) view->gameObject().SetParent(&holder);
    }
}

void ElementOptionPanel::MoveViewsHome() {
    for (auto* page : _pages) {
        if (page == _pageAll) continue;
        // The same choice of holder as in BuildViews, so the buttons return to where they were
        // created.
        GameObject& holder = page->ContentHolder ? *page->ContentHolder : page->gameObject();
        for (auto* view : page->Views) view->gameObject().SetParent(&holder);
    }
}

void ElementOptionPanel::Combine() {
    if (!_pageAll) return;
    MoveCategoryButtonsTo(_pageAll->ContentHolder ? *_pageAll->ContentHolder : _pageAll->gameObject());
    // Baseline buttons go to the front in list order. Working upwards matters: slot 0 is settled
    // before slot 1 is placed behind it.
    for (size_t i = 0; i < _baseLineItemViews.size(); ++i)
        if (_baseLineItemViews[i]) _baseLineItemViews[i]->gameObject().SetSiblingIndex(static_cast<int>(i));
}

void ElementOptionPanel::Release() { MoveViewsHome(); }

// Closes the active page and opens another, with its tab and dot. It also works for the page
// already active, which is how a page hidden by a search comes back.
void ElementOptionPanel::SetActivePageIndex(int index, bool animating) {
    ElementOptionPage* next = GetElementPage(index);
    // A bad index is refused before anything is closed, so the current page stays open.
    if (!next) {
        Engine::Log::Error("ElementOptionPanel: no page " + std::to_string(index));
        return;
    }
    if (m_isFiltering) {
        // The search has to end first, since it holds the buttons on the filter page and they must
        // be home before a page is shown.
        Filter("");
        // Clearing the field without notice avoids coming back here through OnSearchChanged.
        if (_searchInput) _searchInput->SetTextWithoutNotify("");
    }
    if (ElementOptionPage* current = GetElementPage(_activePageIndex)) {
        if (auto* button = GetCategoryButton(_activePageIndex)) button->SetActive(false);
        if (_activePageIndex < static_cast<int>(_categoryPageIndicators.size()) && _categoryPageIndicators[static_cast<size_t>(_activePageIndex)])
            _categoryPageIndicators[static_cast<size_t>(_activePageIndex)]->SetActive(false);
        // The borrowed buttons go home before the page closes; otherwise the category pages would
        // open empty.
        if (current == _pageAll) Release();
        current->gameObject().SetActive(false);
    }
    _activePageIndex = index;
    if (auto* button = GetCategoryButton(index)) button->SetActive(true);
    if (index < static_cast<int>(_categoryPageIndicators.size()) && _categoryPageIndicators[static_cast<size_t>(index)])
        _categoryPageIndicators[static_cast<size_t>(index)]->SetActive(true);
    if (next == _pageAll) Combine();
    next->gameObject().SetActive(true);
    DoMoveToPage(index, animating);
}

// Scrolls the tab bar so that the tab of this page is centred as far as the ends of the bar allow.
// Missing parts of the bar make it do nothing.
void ElementOptionPanel::DoMoveToPage(int index, bool animating) {
    CategoryButton* button = GetCategoryButton(index);
    if (!button || !_categoryButtonHolder || !_categoryButtonScrollRect) return;
    GameObject& viewport = _categoryButtonScrollRect->viewport ? *_categoryButtonScrollRect->viewport
                                                               : _categoryButtonScrollRect->gameObject();
    const float w = Engine::UI::CanvasRect(viewport).width;
    const float c = Engine::UI::CanvasRect(*_categoryButtonHolder).width;
    // Tabs that fit in the viewport need no scrolling, and the clamp below needs its lower bound
    // not to exceed 0.
    if (c - w < 0) return;
    // With w = 600 and c = 1000 the offset stays between -400 and 0. A tab at 500 gives 300 - 500
    // = -200, one at 100 would give 200 and is held at 0, and one at 900 would give -600 and is
    // held at -400.
    const float target = std::clamp(w / 2 - button->RectTransform().anchoredPosition.x, -(c - w), 0.0f);
    auto& content = _categoryButtonHolder->rectTransform();
    if (std::abs(target - content.anchoredPosition.x) < 0.0001f) return;
    if (animating) {
        // An older tween is stopped first, so two of them never drive the same position.
        Engine::Tweens::Kill(&content);
        Engine::Tweens::DOAnchorPosX(*_categoryButtonHolder, target, PageMoveDuration);
    } else {
        Engine::Tweens::Kill(&content);
        content.anchoredPosition.x = target;
    }
}

Engine::Task<void> ElementOptionPanel::DoMoveToPageAsync(int index, bool animating) {
    DoMoveToPage(index, animating);
    // DoMoveToPage can return without starting a tween, so the tween system is asked; otherwise
    // the caller would wait for a movement that never happens.
    const bool tweenStarted =
        animating && _categoryButtonHolder && Engine::Tweens::IsTweening(&_categoryButtonHolder->rectTransform());
    if (!tweenStarted) co_return;
    auto wait = Engine::Delay(PageMoveDuration, Engine::TimeKind::Game, GetCancellationTokenOnDestroy());
    co_await wait;
}

void ElementOptionPanel::SetCategoryViewActive(bool isActive) {
    if (_categoryGroup) _categoryGroup->SetActive(isActive);
    for (auto* page : _pages) {
        auto& rt = page->gameObject().rectTransform();
        // With a centred pivot, a page that is one bar height shorter and half a bar height higher
        // keeps its top edge and frees the space at its bottom.
        rt.sizeDelta = isActive ? Engine::Vector2{0, -CategoryBarHeight} : Engine::Vector2{0, 0};
        rt.anchoredPosition = isActive ? Engine::Vector2{0, CategoryBarHeight / 2} : Engine::Vector2{0, 0};
    }
}

void ElementOptionPanel::ShowAllOnly() {
    // With the category view switched off there is no bar to hide.
    if (!_isShowCategory) return;
    SetActivePageIndex(0, false);
    SetCategoryViewActive(false);
}

void ElementOptionPanel::ShowCategory() {
    if (_isShowCategory) return;
    SetCategoryViewActive(true);
}

// Brings the layout back to the configured state; without categories this includes returning to
// page 0.
void ElementOptionPanel::UpdateElementsView() {
    if (!_isShowCategory) SetActivePageIndex(0, false);
    SetCategoryViewActive(_isShowCategory);
}

// ---- Search ---------------------------------------------------------------------------

void ElementOptionPanel::OnSearchChanged(const std::string& text) {
    Filter(text);
    // Ending the filter leaves the current page closed, as it was during the search, so it is
    // reopened here.
    if (text.empty()) SetActivePageIndex(_activePageIndex, true);
}

void ElementOptionPanel::Filter(const std::string& text) {
    if (!text.empty()) {
        // The buttons move to the filter page on the first letter only. Further letters just
        // change which of them are active.
        if (!m_isFiltering && _filterPage) {
            _filterPage->gameObject().SetActive(true);
            if (auto* current = GetElementPage(_activePageIndex)) current->gameObject().SetActive(false);
            MoveCategoryButtonsTo(_filterPage->ContentHolder ? *_filterPage->ContentHolder : _filterPage->gameObject());
        }
        const std::string needle = Lower(text);
        for (size_t i = 0; i < _itemViews.size(); ++i) {
            ElementItemView* view = _itemViews[i];
            // The match is made on the label as shown, so a translated name is found in its own
            // language.
            const std::string name = view->nameText ? Lower(view->nameText->text) : std::string{};
            view->gameObject().SetActive(IsOffered(static_cast<int>(i)) && name.find(needle) != std::string::npos);
        }
        m_isFiltering = true;
        return;
    }
    // Empty text without a running search has nothing to undo.
    if (!m_isFiltering) return;
    // A search never widens what the level offers: ending it shows the offered buttons only.
    for (size_t i = 0; i < _itemViews.size(); ++i) _itemViews[i]->gameObject().SetActive(IsOffered(static_cast<int>(i)));
    // Returns the buttons before the filter page is hidden; reopening a category page is left to
    // the caller.
    MoveViewsHome();
    if (_filterPage) _filterPage->gameObject().SetActive(false);
    m_isFiltering = false;
}

// Unlike Filter, this moves no buttons and does not look at _offered. Empty text shows them all.
void ElementOptionPanel::FilterElements(const std::string& text) {
    const std::string needle = Lower(text);
    for (auto* view : _itemViews) {
        const std::string name = view->nameText ? Lower(view->nameText->text) : std::string{};
        view->gameObject().SetActive(text.empty() || name.find(needle) != std::string::npos);
    }
}

// ---- Selection ------------------------------------------------------------------------

void ElementOptionPanel::LogElementSelect(const std::string& name, const std::string& location,
                                          const std::string& type) {
    if (!FirebaseService::Instance) return;
    // Without a HUD the event carries brush size 0 and intensity 1.
    const std::string size = std::to_string(_gameUI ? _gameUI->BrushSize() : 0);
    const std::string intensive = DecimalText(_gameUI ? _gameUI->BrushIntensity() : 1.0f);
    const std::string gravity = _pixelWorld && _pixelWorld->IsGyroGravity ? "on" : "off";
    FirebaseService::Instance->LogUniqueButtonElementSelect(name, location, type, size, intensive, gravity,
                                                            std::to_string(SandModeTimePlay()));
}

void ElementOptionPanel::LogFirstUse(const char* counterKey, const std::string& eventFormat, const Item* named,
                                     bool withAttribution) {
    Engine::PrefsStore& prefs = Prefs();
    // The counter holds the number of the next event and starts at 1, so events 1 to 5 are sent
    // and the sixth use stops at the check below.
    const int n = prefs.GetInt(counterKey, 1);
    if (n > 5) return;
    if (FirebaseService::Instance) {
        CorvaneSDK::Ads::Core::EventParameters parameters;
        if (named) parameters.emplace_back("name", named->AnalyticsName());
        const std::string eventName = FormatCount(eventFormat, n);
        if (withAttribution) FirebaseService::Instance->LogEventFTUEAndAppslfyer(eventName, parameters);
        else FirebaseService::Instance->LogEventFTUE(eventName, parameters);
    }
    // Advances even without an analytics service, so a use that went unreported is not made up for
    // later.
    prefs.SetInt(counterKey, n + 1);
}

// The checks run from restriction to ownership, so a locked item that the level does not offer
// never opens the unlock popup.
void ElementOptionPanel::OnItemViewClick(int id) {
    if (!ValidIndex(id)) {
        Engine::Log::Error("ElementOptionPanel: no item " + std::to_string(id));
        return;
    }
    const ItemPtr item = _elementItemDataBuffer[static_cast<size_t>(id)];
    if (!IsOffered(id)) {
        Engine::Log::Warning("ElementOptionPanel: " + item->name + " is not offered here; the click is ignored");
        return;
    }
    // Nothing is selected yet for an item the player does not own; OnFinishBuyingItem selects it
    // after the purchase.
    if (_userData && !_userData->HasOwnedElementItem(*item)) {
        if (_elementSellingPopupUI) _elementSellingPopupUI->InitView(item);
        else Engine::Log::Error("ElementOptionPanel: no unlock popup for " + item->name);
        return;
    }
    // A puzzle selection takes effect at once, without an ad and without being counted in
    // SelectElementCount.
    if (_mode == GameMode::Puzzle) {
        LogElementSelect(item->AnalyticsName(), "puzzle", item->AnalyticsType());
        SetCreateMaterial(id);
        Display(false);
        return;
    }
    LogElementSelect(item->AnalyticsName(), ModeLocation(_mode), item->AnalyticsType());
    SelectElementCount += 1;
    std::weak_ptr<bool> alive = _alive;
    // This may run after an ad, when the panel could already be gone, so the flag is tested before
    // any member is used.
    auto select = [this, alive, id] {
        if (auto a = alive.lock(); !a || !*a) return;
        SetCreateMaterial(id);
        Display(false);
    };
    // The controller is relied on to call select, whether or not it shows an ad. Only without a
    // controller is it called directly below.
    const bool shown = _adBreakController ? _adBreakController->ShowInterstitial("inter_selectElement", select) : false;
    if (!_adBreakController) select();
    // shown can be true only when a controller exists, so the pointer needs no second check.
    if (shown) _adBreakController->ResetAdBreakTimer();
    const bool isNew = _remoteConfigStaticValue && _remoteConfigStaticValue->IsTutorialNewOn();
    LogFirstUse(ElementSelectCountKey, isNew ? "FTUE_element_select_{0}_new" : "FTUE_element_select_{0}", item.get(),
                true);
}

void ElementOptionPanel::SetHudName(const Item& item) {
    if (!_createElementNameText) return;
    auto* manager = Localize::LocalizeManager::Instance();
    bool found = false;
    // The English fallback only fills the argument: without a manager WordFor finds no word, and
    // the button's label is used.
    std::string word = WordFor(item, manager ? manager->Language() : Localize::Language::English, found);
    if (found) {
        _createElementNameText->text = std::move(word);
        return;
    }
    // Without a word the button's own name is shown, never the previous element's.
    auto view = _itemViewDictionary.find(item.name);
    _createElementNameText->text =
        view != _itemViewDictionary.end() && view->second->nameText ? view->second->nameText->text : item.DefaultDisplayName();
}

void ElementOptionPanel::SetCreateMaterial(int id) {
    if (!ValidIndex(id)) {
        Engine::Log::Error("ElementOptionPanel: cannot select item " + std::to_string(id) + " of " +
                           std::to_string(_elementItemDataBuffer.size()));
        return;
    }
    // The old frame is cleared before the new one is set, so choosing the same button again leaves
    // its frame on.
    if (ValidIndex(_currentSelectElement)) _itemViews[static_cast<size_t>(_currentSelectElement)]->SetSelect(false);
    _currentSelectElement = id;
    _itemViews[static_cast<size_t>(id)]->SetSelect(true);
    // Choosing an element ends the eraser's look, which SetEraseElement turns on.
    if (_eraseBtnActiveFrameImage) _eraseBtnActiveFrameImage->SetActive(false);
    const ItemPtr item = _elementItemDataBuffer[static_cast<size_t>(id)];
    // Listeners are called after the index has changed, so GetCurrentSelectElementName already
    // gives them the new element. The HUD's name and icon follow after this call.
    onMaterialDataSelect.Invoke(*item);
    SetHudName(*item);
    if (_createElementIconImage) {
        if (item->icon) {
            _createElementIconImage->sprite = item->icon;
            // The colour is reset because an earlier item without an icon may have left the image
            // transparent.
            _createElementIconImage->color = Engine::Color::White();
        } else {
            _createElementIconImage->color.a = 0;
        }
    }
    if (_mode == GameMode::Sandbox) CanFireClickElementEvent = true;
}

void ElementOptionPanel::SetCreateMaterial(PixelMaterialId id) {
    // The loop does not stop at a match, so when several items share the material, the last one
    // stays selected.
    for (size_t i = 0; i < _elementItemDataBuffer.size(); ++i)
        if (_elementItemDataBuffer[i]->elementCreateId == id) SetCreateMaterial(static_cast<int>(i));
}

// Spouts share one elementCreateId and differ in what they emit, so both ids are compared.
void ElementOptionPanel::SetCreateMaterial(PixelMaterialId id, PixelMaterialId spoutElement) {
    for (size_t i = 0; i < _elementItemDataBuffer.size(); ++i) {
        const Item& item = *_elementItemDataBuffer[i];
        if (item.elementCreateId == id && item.spoutSpawnId == spoutElement) SetCreateMaterial(static_cast<int>(i));
    }
}

void ElementOptionPanel::SetEraseElement() {
    if (_createElementNameText) _createElementNameText->text = "Erase";
    if (_createElementIconImage) {
        _createElementIconImage->sprite = _eraseIconSprite;
        _createElementIconImage->color = Engine::Color::White();
    }
    if (_eraseBtnActiveFrameImage) _eraseBtnActiveFrameImage->SetActive(true);
    // Only the frame is cleared. The index is kept, so GetCurrentSelectElementName still returns
    // the last element while erasing.
    if (ValidIndex(_currentSelectElement)) _itemViews[static_cast<size_t>(_currentSelectElement)]->SetSelect(false);
}

std::string ElementOptionPanel::GetCurrentSelectElementName() const {
    if (!ValidIndex(_currentSelectElement)) return "Empty";
    return _elementItemDataBuffer[static_cast<size_t>(_currentSelectElement)]->AnalyticsName();
}

void ElementOptionPanel::SwitchGyroToggleView(bool toggleOn) {
    if (_gyroGravityIconImage) _gyroGravityIconImage->sprite = toggleOn ? _gyroGravityOnSpr : _gyroGravityOffSpr;
}

void ElementOptionPanel::OnFinishBuyingItem(const ItemPtr& item) {
    if (!item) return;
    int index = -1;
    // Matches the same object or the same name and stops at the first hit.
    for (size_t i = 0; i < _elementItemDataBuffer.size() && index < 0; ++i)
        if (_elementItemDataBuffer[i] == item || _elementItemDataBuffer[i]->name == item->name) index = static_cast<int>(i);
    if (index < 0) {
        Engine::Log::Error("ElementOptionPanel: unlocked item " + item->name + " is not in the palette");
        return;
    }
    // Changes only the overlay; the player's record is not written here.
    _itemViews[static_cast<size_t>(index)]->SetLocked(false);
    // A spout is selected by both ids, because its elementCreateId alone would match the other
    // spouts as well.
    if (item->IsSpout()) SetCreateMaterial(item->elementCreateId, item->spoutSpawnId);
    else SetCreateMaterial(item->elementCreateId);
    Display(false);
    const bool isNew = _remoteConfigStaticValue && _remoteConfigStaticValue->IsTutorialNewOn();
    // Shares its counter with ordinary selections, so bought and clicked elements together use up
    // the five events.
    LogFirstUse(ElementSelectCountKey, isNew ? "FTUE_element_select_{0}_new" : "FTUE_element_select_{0}", item.get(),
                false);
    // The unlock is logged under the asset name, as a sandbox money selection, in every mode.
    LogElementSelect(item->name, "sandbox", "money");
    SelectElementCount += 1;
}

// ---- Restriction and lookup -----------------------------------------------------------

void ElementOptionPanel::ApplyRestriction(std::vector<bool> offered) {
    // A list that is too short counts the missing buttons as not offered, and extra entries are
    // cut off.
    offered.resize(_itemViews.size(), false);
    _offered = std::move(offered);
    for (size_t i = 0; i < _itemViews.size(); ++i) {
        bool shown = _offered[i];
        // A search that is running keeps filtering within the new restriction.
        if (shown && m_isFiltering && _searchInput && !_searchInput->text().empty()) {
            const std::string name = _itemViews[i]->nameText ? Lower(_itemViews[i]->nameText->text) : std::string{};
            shown = name.find(Lower(_searchInput->text())) != std::string::npos;
        }
        _itemViews[i]->gameObject().SetActive(shown);
    }
}

// An empty list means there is no restriction. With a list present, an id outside it is not
// offered.
bool ElementOptionPanel::IsOffered(int id) const {
    return _offered.empty() || (id >= 0 && static_cast<size_t>(id) < _offered.size() && _offered[static_cast<size_t>(id)]);
}

// Looks at elementCreateId alone, so including the spout material offers all spouts. The
// ElementData overload can tell them apart.
void ElementOptionPanel::ShowOnlyElements(const std::set<int>& materialIds) {
    std::vector<bool> offered(_itemViews.size());
    for (size_t i = 0; i < _itemViews.size(); ++i)
        offered[i] = materialIds.contains(static_cast<int>(_elementItemDataBuffer[i]->elementCreateId));
    ApplyRestriction(std::move(offered));
}

void ElementOptionPanel::ShowOnlyElements(std::span<const PixelMaterialId> materialIds) {
    std::set<int> ids;
    for (PixelMaterialId id : materialIds) ids.insert(static_cast<int>(id));
    ShowOnlyElements(ids);
}

void ElementOptionPanel::ShowOnlyElements(std::span<const ElementData> elements) {
    // Two sets keep the meanings separate: a material listed as a spout's output offers that
    // spout, not the material itself.
    std::set<PixelMaterialId> spouts, others;
    for (const ElementData& e : elements) {
        if (e.elementCreateId == PixelMaterialId::Spout) spouts.insert(e.spoutSpawnId);
        else others.insert(e.elementCreateId);
    }
    std::vector<bool> offered(_itemViews.size());
    for (size_t i = 0; i < _itemViews.size(); ++i) {
        const Item& item = *_elementItemDataBuffer[i];
        offered[i] = item.IsSpout() ? spouts.contains(item.spoutSpawnId) : others.contains(item.elementCreateId);
    }
    ApplyRestriction(std::move(offered));
}

void ElementOptionPanel::ShowAllElements() {
    // The full list makes the buttons visible first, within a running search. Clearing it
    // afterwards returns IsOffered to its unrestricted state.
    ApplyRestriction(std::vector<bool>(_itemViews.size(), true));
    _offered.clear();
}

// Records the ownership and removes the overlay for the first item of that name. An unknown name
// changes nothing, in the record or on screen.
void ElementOptionPanel::UnlockElement(std::string_view itemName) {
    for (size_t i = 0; i < _elementItemDataBuffer.size(); ++i) {
        if (_elementItemDataBuffer[i]->name != itemName) continue;
        if (_userData) _userData->AddOwnedElementItem(itemName);
        _itemViews[i]->SetLocked(false);
        return;
    }
}

ElementItemView* ElementOptionPanel::FindItemView(std::string_view itemName) const {
    auto it = _itemViewDictionary.find(itemName);
    return it != _itemViewDictionary.end() ? it->second : nullptr;
}

// Returns the first match in id order, so for the spout material this is the first spout;
// GetSpoutElementView finds a particular one.
ElementItemView* ElementOptionPanel::GetElementView(PixelMaterialId id) const {
    for (size_t i = 0; i < _itemViews.size(); ++i)
        if (_elementItemDataBuffer[i]->elementCreateId == id) return _itemViews[i];
    return nullptr;
}

ElementItemView* ElementOptionPanel::GetSpoutElementView(PixelMaterialId spoutId) const {
    for (size_t i = 0; i < _itemViews.size(); ++i)
        if (_elementItemDataBuffer[i]->IsSpout() && _elementItemDataBuffer[i]->spoutSpawnId == spoutId) return _itemViews[i];
    return nullptr;
}

Engine::GameObject* ElementOptionPanel::GetElementRectTransform(PixelMaterialId id) const {
    auto* view = GetElementView(id);
    return view ? &view->gameObject() : nullptr;
}

ElementOptionPage* ElementOptionPanel::GetPageOfElement(const ElementItemView& view) const {
    // While the All page is active it holds the buttons, so it is the page to scroll whatever the
    // category.
    if (GetElementPage(_activePageIndex) == _pageAll && _pageAll) return _pageAll;
    // Rebuilds the id ranges from the page sizes. With pages of 3 and 2 items, id 3 fails 0 to 2
    // and falls in 3 to 4, the second page.
    int start = 0;
    for (auto* page : _pages) {
        if (page == _pageAll) continue;
        const int count = static_cast<int>(page->DataList.size());
        if (view.id >= start && view.id < start + count) return page;
        start += count;
    }
    return _pageAll;
}

// Gives the smallest vertical move that brings the button into view, or 0 when none is needed.
// Callers must have checked that the page has a ScrollRect.
float ElementOptionPanel::ScrollOffsetFor(const ElementItemView& view, ElementOptionPage& page) const {
    Engine::UI::ScrollRect& scroll = *page.ScrollRect;
    GameObject& viewport = scroll.viewport ? *scroll.viewport : scroll.gameObject();
    const float H = Engine::UI::CanvasRect(viewport).height;
    const float c = scroll.content ? scroll.content->rectTransform().anchoredPosition.y : 0.0f;
    const float v = view.gameObject().rectTransform().anchoredPosition.y;
    const float h = Engine::UI::CanvasRect(view.gameObject()).height;
    // Heights are measured from the viewport's top, negative downwards. With c = 300, v = -200 and
    // h = 100 the top edge is at 150, above the view, so the result is -150.
    const float top = c + v + h / 2;
    if (top > 0) return -top;
    const float bottom = c + v - h / 2;
    // With H = 400, c = 0, v = -500 and h = 100 the bottom edge is at -550, so the content moves
    // up by 150 and the edge lands at -400.
    return bottom < -H ? -H - bottom : 0.0f;
}

void ElementOptionPanel::ScrollToElement(PixelMaterialId id) {
    ElementItemView* view = GetElementView(id);
    if (!view) return;
    ElementOptionPage* page = GetPageOfElement(*view);
    if (!page || !page->ScrollRect || !page->ScrollRect->content) return;
    const float offset = ScrollOffsetFor(*view, *page);
    // Stops leftover scrolling speed, which would carry the content away from the new position.
    page->ScrollRect->StopMovement();
    auto& content = page->ScrollRect->content->rectTransform();
    // A tween still running on the content would overwrite the position set below.
    Engine::Tweens::Kill(&content);
    content.anchoredPosition.y += offset;
}

Engine::Task<void> ElementOptionPanel::DoScrollToElement(PixelMaterialId id, float duration) {
    auto token = GetCancellationTokenOnDestroy();
    // Waits for the end of the frame so that buttons just shown or moved have their final places
    // before they are measured.
    auto afterLayout = Engine::Yield(Engine::FramePhase::EndOfFrame, token);
    co_await afterLayout;
    // Looked up after the wait, because the active page may have changed meanwhile.
    ElementItemView* view = GetElementView(id);
    if (!view) co_return;
    ElementOptionPage* page = GetPageOfElement(*view);
    if (!page || !page->ScrollRect || !page->ScrollRect->content) co_return;
    const float offset = ScrollOffsetFor(*view, *page);
    page->ScrollRect->StopMovement();
    // The button is already in view, so the task ends without the closing delay.
    if (offset == 0) co_return;
    GameObject& content = *page->ScrollRect->content;
    Engine::Tweens::Kill(&content.rectTransform());
    Engine::Tweens::DOAnchorPosY(content, content.rectTransform().anchoredPosition.y + offset, duration);
    // The task ends half a second after the tween starts, whatever duration was passed.
    auto settle = Engine::Delay(0.5f, Engine::TimeKind::Game, token);
    co_await settle;
}

}  // namespace Tessark::UI
