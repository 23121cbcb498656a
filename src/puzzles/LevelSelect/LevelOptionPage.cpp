/*
 * Builds the level page and carries a tap on an item to the game flow. Create lays out the object
 * tree and leaves it hidden, PopulateViews fills the grid once from the item template, and the
 * level setters then change items in place. A tap passes through OnItemViewClick and, if there is
 * an ad manager, an interstitial before onLevelSelect is raised. Display ties the page's
 * visibility to the time scale and the world's pause, so opening and closing must go through it.
 */
#include "puzzles/LevelSelect/LevelOptionPage.h"

#include <string>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/di/DiContainer.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/AdManager.h"
#include "shared/Hud/HudWidgets.h"
#include "shared/Layout/AnchorElement.h"
#include "shared/Localize/LocalizeElement.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;
using CorvaneSDK::Ads::Core::FirebaseService;
using CorvaneSDK::Ads::Runtime::AdManager;

// A null world is accepted: the page still opens, and Display leaves out the world's pause.
void LevelOptionPage::InjectFrom(DiContainer& container) { Construct(container.TryResolve<PixelWorld>()); }

void LevelOptionPage::Awake() {
    // Create calls Awake by hand once the button exists, so it may run more than once; the flag
    // keeps the listener single.
    if (closeBtn && !_closeWired) {
        _closeWired = true;
        closeBtn->onClick.AddListener([this] { Display(false); });
    }
}

LevelItemView* LevelOptionPage::ItemView(int index) const {
    // The sign is tested before the cast, as a negative index would turn into a huge one.
    if (index < 0 || index >= static_cast<int>(_itemViews.size())) return nullptr;
    return _itemViews[static_cast<size_t>(index)];
}

void LevelOptionPage::PopulateViews(int levelCount, int activeLevelIndex) {
    // A second build would add a second set of items to the grid.
    if (!_itemViews.empty()) {
        Log::Error("The level page is built already; its items are updated in place");
        return;
    }
    if (!_itemViewTemplate || !_contentHolder) {
        Log::Error("The level page has no item template or content holder");
        return;
    }
    for (int i = 0; i < levelCount; ++i) {
        GameObject& copy = Instantiate(_itemViewTemplate->gameObject(), _contentHolder);
        copy.SetName("LevelItem" + std::to_string(i));
        // The template from Create is inactive, so the copy is switched on before its state is
        // set; the active item starts its pulse only on an active object.
        copy.SetActive(true);
        auto* view = copy.GetComponent<LevelItemView>();
        if (!view) {
            Log::Error("The level page's item template lost its LevelItemView");
            Destroy(&copy);
            return;
        }
        // Copying a LevelItemView leaves its part pointers null, so they must be found before the
        // text and button are used.
        view->Bind();
        // The level's number alone reads the same in every language.
        if (view->nameText) view->nameText->text = std::to_string(i + 1);
        // With 5 levels and active index 2, items 0 and 1 are complete, 2 is active, and 3 and 4
        // are locked. An active index equal to levelCount completes them all.
        if (i < activeLevelIndex) view->SetComplete();
        else if (i == activeLevelIndex) view->SetActive();
        else view->SetLock();
        // The index is captured by value, so each button keeps its own level.
        if (view->mainBtn) view->mainBtn->onClick.AddListener([this, i] { OnItemViewClick(i); });
        _itemViews.push_back(view);
    }
}

void LevelOptionPage::OnItemViewClick(int index) {
    // The logged index counts from 1 while onLevelSelect counts from 0: item 3 is logged as "4".
    if (auto* firebase = FirebaseService::Instance)
        firebase->LogEvent(SelectEvent, {{"index", std::to_string(index + 1)}});
    // Locked levels are not filtered here: the game flow refuses them.
    auto proceed = [this, index] { onLevelSelect.Invoke(index); };
    // With an ad manager the selection is raised only by the continuation, which uses this page
    // and so needs it alive until then.
    if (auto* ads = AdManager::Instance) ads->ShowInterstitial(proceed, nullptr, InterPlacement, false);
    else proceed();
}

void LevelOptionPage::Display(bool isDisplay) {
    // A pulse caught in mid-step would stay enlarged while game time is stopped, so the items go
    // back to normal size first.
    if (isDisplay)
        for (LevelItemView* view : _itemViews) view->rectTransform().localScale = {1, 1, 1};
    if (_pageHolder) _pageHolder->SetActive(isDisplay);
    // Closing sets the scale to 1, not to the value it had before opening.
    Time::SetTimeScale(isDisplay ? 0.f : 1.f);
    if (_pixelWorld) _pixelWorld->IsUniversalPause = isDisplay;
}

void LevelOptionPage::SetActiveLevel(int index) {
    // An index outside the items leaves the stored active level as it was. The item that was
    // active before keeps its look until the caller changes it.
    if (LevelItemView* view = ItemView(index)) {
        _activeLevel = index;
        view->SetActive();
    }
}

void LevelOptionPage::SetCompleteLevel(int index) {
    if (LevelItemView* view = ItemView(index)) view->SetComplete();
}

void LevelOptionPage::SetLockLevel(int index) {
    if (LevelItemView* view = ItemView(index)) view->SetLock();
}

LevelOptionPage& LevelOptionPage::Create(GameObject& parent, std::string name) {
    GameObject& root = parent.CreateChild(std::move(name));
    root.rectTransform().Stretch();
    auto& page = root.AddComponent<LevelOptionPage>();

    GameObject& holder = root.CreateChild("Page");
    holder.rectTransform().Stretch();
    holder.AddComponent<Image>().color = Color{0.08f, 0.09f, 0.12f, 0.92f};
    page._pageHolder = &holder;

    // The page's card stays below the top banner and the safe area, its close button with it.
    GameObject& card = holder.CreateChild("Card");
    card.rectTransform().anchorMin = {0.03f, 0.05f};
    card.rectTransform().anchorMax = {0.97f, 0.98f};
    card.rectTransform().sizeDelta = {};
    HudWidgets::Card(card);
    card.AddComponent<Core::AnchorElementHelper::AnchorElement>()._paddingType =
        Core::AnchorElementHelper::PaddingType::StretchTop;

    GameObject& title = card.CreateChild("Title");
    title.rectTransform().anchorMin = {0, 0.9f};
    title.rectTransform().anchorMax = {1, 0.98f};
    // The width is 320 less than the card's, which leaves room beside the title for the close
    // button.
    title.rectTransform().sizeDelta = {-320, 0};
    auto& titleText = title.AddComponent<Text>();
    titleText.text = "Levels";
    titleText.bestFit = true;
    titleText.fontSize = titleText.maxSize = 72;
    titleText.bold = true;
    titleText.color = HudWidgets::Paper;
    title.AddComponent<Localize::LocalizeText>()._key = "ui_levels";

    GameObject& content = card.CreateChild("Content");
    content.rectTransform().anchorMin = {0, 0.02f};
    content.rectTransform().anchorMax = {1, 0.88f};
    content.rectTransform().sizeDelta = {-60, 0};
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = {220, 220};
    grid.spacing = {24, 24};
    // Four cells side by side with their gaps take 4 x 220 + 3 x 24 = 952 units.
    grid.constraintCount = 4;
    grid.childAlignment = TextAnchor::UpperCenter;
    page._contentHolder = &content;

    page.closeBtn = &HudWidgets::MakeIconButton(card, "CloseBtn", {0.86f, 0.9f}, {0.98f, 0.99f}, "close",
                                                Color{0.9f, 0.4f, 0.4f, 1});

    // The template hangs under the holder and not under the content, so the grid does not lay it
    // out as an item.
    LevelItemView& itemTemplate = LevelItemView::CreateTemplate(holder, "LevelItemTemplate");
    itemTemplate.gameObject().SetActive(false);
    page._itemViewTemplate = &itemTemplate;

    // The holder is hidden directly because Display(false) would also set the time scale and the
    // world's pause.
    holder.SetActive(false);
    // The close button was assigned after the component was added, so it is wired here.
    page.Awake();
    return page;
}

}  // namespace Tessark::UI
