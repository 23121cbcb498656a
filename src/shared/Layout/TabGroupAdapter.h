#pragma once
// A tab bar: tab buttons, each linked to the panel at the same place in the list; exactly
// one tab is open, shown by its active look and its panel. The bar opens the first tab on
// its first frame.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Core {

class TabButton : public Tessark::Engine::Component {
public:
    // Editor data; either look may be empty.
    Tessark::Engine::GameObject* _rectTransform = nullptr;  // this object when empty
    Tessark::Engine::GameObject* _activeGroup = nullptr;
    Tessark::Engine::GameObject* _inactiveGroup = nullptr;
    Tessark::Engine::UI::Button* mainBtn = nullptr;

    // The active look shows exactly when active, the inactive look exactly when not.
    void SetActive(bool active);
    // Width and height of the tab's rectangle, canvas units.
    Tessark::Engine::Vector2 GetRectSize() const;
    Tessark::Engine::RectTransform& RectTransform() const;
};

class TabGroupAdapter : public Tessark::Engine::Component {
public:
    // Editor data.
    std::vector<TabButton*> _tabButtons;
    std::vector<Tessark::Engine::GameObject*> _linkedPanels;

    // Closes the open tab and opens this one; an index outside the bar is refused.
    void SetActive(int index);
    int ActiveIndex() const { return _activeIndex; }

protected:
    void Start() override;

private:
    void Show(int index, bool active);
    int _activeIndex = 0;
};

}  // namespace Core
