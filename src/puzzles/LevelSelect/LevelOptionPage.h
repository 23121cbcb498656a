#pragma once
// The level page of the gameplay scene: one item per puzzle level, built once, showing the
// levels passed, the next one to play and the locked ones. Choosing an item logs the
// choice and asks for an interstitial whose continuation tells the game flow the level;
// the game flow refuses locked levels. While the page is open, game time and the world
// stand still.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "puzzles/LevelSelect/LevelItemView.h"
#include "sdk/Core/Event.h"
#include "world/PixelWorld.h"

namespace Tessark::UI {

class LevelOptionPage : public Engine::Component, public Engine::IInjectable {
public:
    // Editor data.
    Engine::GameObject* _pageHolder = nullptr;
    Engine::GameObject* _contentHolder = nullptr;
    LevelItemView* _itemViewTemplate = nullptr;
    Engine::UI::Button* closeBtn = nullptr;

    // Raised with the chosen 0-based level index, after the interstitial.
    CorvaneSDK::Ads::Core::Event<int32_t> onLevelSelect;

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(PixelWorld* pixelWorld) { _pixelWorld = pixelWorld; }

    // Builds one item per level: below activeLevelIndex passed, at it active, above locked.
    void PopulateViews(int levelCount, int activeLevelIndex);
    // Indexes outside the items are ignored.
    void SetActiveLevel(int index);
    void SetCompleteLevel(int index);
    void SetLockLevel(int index);
    void Display(bool isDisplay);
    void OnItemViewClick(int index);

    bool IsDisplay() const { return _pageHolder && _pageHolder->activeSelf(); }
    const std::vector<LevelItemView*>& ItemViews() const { return _itemViews; }
    int ActiveLevel() const { return _activeLevel; }

    static constexpr const char* SelectEvent = "btn_select_level";
    static constexpr const char* InterPlacement = "inter_levelSelect";

    // A page with its holder (hidden), content grid, close button and item template under
    // parent.
    static LevelOptionPage& Create(Engine::GameObject& parent, std::string name = "LevelOptionPage");

protected:
    void Awake() override;

private:
    LevelItemView* ItemView(int index) const;

    std::vector<LevelItemView*> _itemViews;
    int32_t _activeLevel = 0;
    PixelWorld* _pixelWorld = nullptr;
    bool _closeWired = false;
};

}  // namespace Tessark::UI
