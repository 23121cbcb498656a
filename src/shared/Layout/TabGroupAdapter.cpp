/*
 * Keeps one tab of a bar open by switching a button's look and the panel at the same index
 * together. Start wires the clicks, closes the tabs and opens the first; later clicks go through
 * the same SetActive, which closes the tab in _activeIndex before opening the new one.
 */
#include "shared/Layout/TabGroupAdapter.h"

#include <string>

#include "engine/Log.h"

namespace Core {

using namespace Tessark::Engine;

void TabButton::SetActive(bool active) {
    if (_activeGroup) _activeGroup->SetActive(active);
    if (_inactiveGroup) _inactiveGroup->SetActive(!active);
}

RectTransform& TabButton::RectTransform() const {
    return _rectTransform ? _rectTransform->rectTransform() : rectTransform();
}

Vector2 TabButton::GetRectSize() const {
    return UI::CanvasRect(_rectTransform ? *_rectTransform : gameObject()).size();
}

void TabGroupAdapter::Start() {
    for (size_t i = 0; i < _tabButtons.size(); ++i) {
        // Captured by value, so each listener keeps the index of its own button after the loop has
        // moved on.
        int index = static_cast<int>(i);
        if (_tabButtons[i] && _tabButtons[i]->mainBtn)
            _tabButtons[i]->mainBtn->onClick.AddListener([this, index] { SetActive(index); });
        // Clears whatever looks and panels the scene was saved with, since SetActive closes only
        // the one tab it remembers.
        Show(index, false);
    }
    SetActive(0);
}

void TabGroupAdapter::Show(int index, bool active) {
    // A negative index becomes a huge unsigned value and fails both range checks. The lists are
    // checked separately, so a tab may lack a panel.
    size_t i = static_cast<size_t>(index);
    if (i < _tabButtons.size() && _tabButtons[i]) _tabButtons[i]->SetActive(active);
    if (i < _linkedPanels.size() && _linkedPanels[i]) _linkedPanels[i]->SetActive(active);
}

void TabGroupAdapter::SetActive(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _tabButtons.size()) {
        Log::Error("Tab " + std::to_string(index) + " is outside the tab bar of " + gameObject().name());
        return;
    }
    if (_activeIndex >= 0) Show(_activeIndex, false);
    // Choosing the open tab again switches it off and back on, as nothing returns early for it.
    _activeIndex = index;
    Show(index, true);
}

}  // namespace Core
