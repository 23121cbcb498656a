#pragma once
// The game flow's view of the level page: the flow knows only its own small interface,
// and this link hands each call to the page and lends it the page's selection event.
#include "puzzles/LevelSelect/LevelOptionPage.h"
#include "world/Flow/ILevelOptionPage.h"

namespace Tessark::UI {

class LevelOptionPageLink final : public ILevelOptionPage {
public:
    explicit LevelOptionPageLink(LevelOptionPage& page) : _page(&page) {}
    void PopulateViews(int levelCount, int unlockedLevel) override { _page->PopulateViews(levelCount, unlockedLevel); }
    CorvaneSDK::Ads::Core::Event<int>& onLevelSelect() override { return _page->onLevelSelect; }
    void Display(bool isDisplay) override { _page->Display(isDisplay); }
    void SetCompleteLevel(int index) override { _page->SetCompleteLevel(index); }
    void SetActiveLevel(int index) override { _page->SetActiveLevel(index); }

private:
    LevelOptionPage* _page;
};

}  // namespace Tessark::UI
