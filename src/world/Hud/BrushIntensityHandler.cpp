/*
 * Turns clicks on the intensity buttons into the current index, from which the brushes' intensity
 * is read. Both the first choice in Awake and later clicks go through OnBrushSizeClick, which
 * keeps index, highlight, HUD icon and closed group in step. Opening the group also closes the
 * size group of the HUD, so the two never overlap.
 */
#include "world/Hud/BrushIntensityHandler.h"

#include <string>

#include "engine/Log.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/HudAnalytics.h"

namespace Tessark::UI {
using namespace Engine;

void BrushIntensityHandler::Awake() {
    if (_toggleBtn) _toggleBtn->onClick.AddListener([this] { DoToggle(); });
    for (size_t i = 0; i < _intensityButtonBuffer.size(); ++i) {
        Engine::UI::Button* button = _intensityButtonBuffer[i];
        if (!button) continue;
        const int index = static_cast<int>(i);
        button->onClick.AddListener([this, index] {
            OnBrushSizeClick(index);
            // The mode is read at the click, so the event names the mode then in play.
            LogHudEvent("btn_intensive_sandbox",
                        {{"intensive", std::to_string(index)}, {"location", GameModeLocationName(GameMode)}});
        });
    }
    OnBrushSizeClick(0);
}

float BrushIntensityHandler::Intensity() const {
    // Needs no range check, since the index starts at 0 and changes only after the test in
    // OnBrushSizeClick. Index 2 gives 0.4 with the default table.
    return _intensityArray[static_cast<size_t>(_currentIndex)];
}

void BrushIntensityHandler::SetHighlight(Engine::UI::Button* button, bool isActive) {
    if (button && button->gameObject().childCount() > 0) button->gameObject().GetChild(0).SetActive(isActive);
}

void BrushIntensityHandler::OnBrushSizeClick(int index) {
    // An index past the six intensities (or the scene's buttons) would read past the table.
    if (index < 0 || index >= static_cast<int>(_intensityArray.size())) {
        Log::Error("BrushIntensityHandler: no intensity " + std::to_string(index));
        return;
    }
    auto buttonAt = [this](int i) -> Engine::UI::Button* {
        return i >= 0 && i < static_cast<int>(_intensityButtonBuffer.size()) ? _intensityButtonBuffer[static_cast<size_t>(i)]
                                                                              : nullptr;
    };
    // Old highlight off before new one on: choosing the current button again must leave it lit.
    SetHighlight(buttonAt(_currentIndex), false);
    _currentIndex = index;
    Engine::UI::Button* chosen = buttonAt(index);
    SetHighlight(chosen, true);
    if (chosen && _brushIntensityIconImage && chosen->gameObject().childCount() > 1) {
        if (auto* icon = chosen->gameObject().GetChild(1).GetComponent<Engine::UI::Image>())
            _brushIntensityIconImage->sprite = icon->sprite;
    }
    DisplayGroup(false);
}

void BrushIntensityHandler::DisplayGroup(bool isDisplay) {
    _isDisplay = isDisplay;
    if (_buttonGroup) _buttonGroup->SetActive(isDisplay);
}

void BrushIntensityHandler::DoToggle() {
    DisplayGroup(!_isDisplay);
    // DisplayBrushSizeGroup only hides its group and does not call back, so the two toggles cannot
    // loop.
    if (_isDisplay && _gameUI) _gameUI->DisplayBrushSizeGroup(false);
}

}  // namespace Tessark::UI
