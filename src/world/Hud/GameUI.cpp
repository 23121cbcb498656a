/*
 * Runs the in-game HUD: the brush-size choice, the panels that are switched on and off, and the
 * measurements of toolbar and banner. Size clicks end in OnBrushSizeClick, which sets the size and
 * matches highlight, icon and group to it, while the intensity comes from the separate selector.
 * Each of the two groups closes the other when it opens. The measurements come either in
 * hundredths of a world unit or in screen pixels, so callers must not mix them.
 */
#include "world/Hud/GameUI.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "shared/Layout/ScreenUtility.h"
#include "world/Hud/HudAnalytics.h"
#include "world/Hud/PointerUtil.h"

namespace Tessark::UI {
using namespace Engine;
using Game::Utilities::ScreenUtility;

void GameUI::Awake() {
    for (size_t i = 0; i < _brushSizeButtons.size(); ++i) {
        Engine::UI::Button* button = _brushSizeButtons[i];
        if (!button) continue;
        const int index = static_cast<int>(i);
        button->onClick.AddListener([this, index] {
            OnBrushSizeClick(index);
            LogHudEvent("btn_size_sandbox", {{"size", std::to_string(index)}, {"location", GameModeLocationName(GameMode)}});
        });
    }
    if (_toggleBrushSizeGroupBtn) _toggleBrushSizeGroupBtn->onClick.AddListener([this] { OnToggleBrushSizeGroupClick(); });
}

// The starting size is the third entry, chosen through the click path so that highlight and icon
// agree with it from the start.
void GameUI::Start() { OnBrushSizeClick(2); }

// ---- Brush size --------------------------------------------------------------------

Engine::UI::Button* GameUI::SizeButton(int index) const {
    // Null stands for a missing button, since the button list and the size table may differ in
    // length; a size without a button can still be chosen.
    return index >= 0 && index < static_cast<int>(_brushSizeButtons.size()) ? _brushSizeButtons[static_cast<size_t>(index)]
                                                                            : nullptr;
}

void GameUI::SetActiveBrushButton(Engine::UI::Button* button, bool isActive) {
    if (button && button->gameObject().childCount() > 0) button->gameObject().GetChild(0).SetActive(isActive);
}

void GameUI::OnBrushSizeClick(int index) {
    // A size past the table would hand the brushes a radius read from beyond it.
    if (index < 0 || index >= static_cast<int>(_brushSizeArray.size())) {
        Log::Error("GameUI: no brush size " + std::to_string(index));
        return;
    }
    SetActiveBrushButton(SizeButton(_currentBrushIndex), false);
    _currentBrushIndex = index;
    _brushSize = _brushSizeArray[static_cast<size_t>(index)];
    Engine::UI::Button* chosen = SizeButton(index);
    SetActiveBrushButton(chosen, true);
    // The HUD icon shows the size by taking the scale of the button's second child, its own
    // drawing; the first child is the highlight.
    if (chosen && _brushSizeIconRect && chosen->gameObject().childCount() > 1)
        _brushSizeIconRect->rectTransform().localScale = chosen->gameObject().GetChild(1).rectTransform().localScale;
    DisplayBrushSizeGroup(false);
}

void GameUI::OnToggleBrushSizeGroupClick() {
    DisplayBrushSizeGroup(!_isShowSizeGroup);
    // The flag already holds the new state here, so the intensity group is closed only when this
    // one has just opened.
    if (_isShowSizeGroup)
        if (BrushIntensityHandler* intensity = IntensityHandler()) intensity->DisplayGroup(false);
}

void GameUI::DisplayBrushSizeGroup(bool isDisplay) {
    _isShowSizeGroup = isDisplay;
    if (_sizeGroupRect) _sizeGroupRect->SetActive(isDisplay);
}

float GameUI::BrushIntensity() const {
    const BrushIntensityHandler* intensity = IntensityHandler();
    // Without a selector the brushes work at the first default, 1.0, the full share.
    return intensity ? intensity->Intensity() : BrushIntensityHandler::DefaultIntensities[0];
}

// ---- Panels ------------------------------------------------------------------------

namespace {
void Show(GameObject* object, bool isDisplay) {
    if (object) object->SetActive(isDisplay);
}
}  // namespace

void GameUI::BlockUI(bool isBlock) { Show(_blockObject, isBlock); }
void GameUI::DisplayHomeUI(bool isDisplay) { Show(_homeUIPanel, isDisplay); }
void GameUI::DisplayGameplayUI(bool isDisplay) { Show(_gameplayUIContext, isDisplay); }
void GameUI::DisplayLoadingPanel(bool isDisplay) { Show(_loadingPanel, isDisplay); }
void GameUI::DisplaySavingPanel(bool isDisplay) { Show(_savingPanel, isDisplay); }

void GameUI::PlaySaveSuccessfullyText(float duration, float stayDuration) {
    if (saveSuccessfullyText) saveSuccessfullyText->Play(duration, stayDuration);
}

void GameUI::PlayLoadSuccessfullyText(float duration, float stayDuration) {
    if (loadSuccessfullyText) loadSuccessfullyText->Play(duration, stayDuration);
}

void GameUI::PlayConfetti() {
    if (_confetti1) _confetti1->Play();
    if (_confetti2) _confetti2->Play();
}

void GameUI::SetPauseButtonView(bool paused) {
    if (!pauseBtnUI) return;
    // The button shows what the next click will do, hence the play view while paused.
    if (paused) pauseBtnUI->SetPlayView();
    else pauseBtnUI->SetPauseView();
}

void GameUI::SetThermalViewButtonActive(bool active) {
    if (thermalViewBtn) thermalViewBtn->SetActive(active);
}

void GameUI::ShowClearAllConfirmPopup() {
    // A missing popup is logged, because the request would otherwise end with nothing to see.
    if (clearAllConfirmPopup) clearAllConfirmPopup->Display(true);
    else Log::Error("GameUI: no clear-all confirmation popup");
}

bool GameUI::IsPointerOverUIElement() const { return Project::Scripts::GameUtil::PointerUtil::IsPointerOverUIElement(); }

// ---- Measurements ------------------------------------------------------------------

Camera* GameUI::GameCamera() const {
    // The canvas's own camera comes first; the main camera serves only when the canvas has none.
    if (canvas && canvas->worldCamera) return canvas->worldCamera;
    return Camera::main();
}

int GameUI::GetBottomGroupHeight() const {
    const Camera* camera = GameCamera();
    if (!camera || !_bottomGroupRect) {
        Log::Error("GameUI: the toolbar height needs a camera and the toolbar");
        return 0;
    }
    const Rect screen = Engine::UI::ScreenRect(*_bottomGroupRect);
    const float topRightY = camera->ScreenToWorldPoint({screen.xMax(), screen.yMax(), 0}).y;
    // Distance from the bottom of the view to the toolbar's top edge, in hundredths of a world
    // unit. It relies on a camera centred at y = 0 and an edge below the centre: with an
    // orthographic size of 5 and the edge at -3.75, it is 125.
    return static_cast<int>(std::floor((camera->orthographicSize - std::abs(topRightY)) * 100.0f));
}

float GameUI::GetBottomGroupHeightSP() const {
    if (!_bottomGroupRect) return 0;
    // Top edge of the toolbar in screen pixels, rounded up so that no part of a pixel is lost:
    // 320.2 gives 321.
    return std::ceil(Engine::UI::ScreenRect(*_bottomGroupRect).yMax());
}

int GameUI::GetBannerTopHeight() const {
    const Camera* camera = GameCamera();
    if (!camera) {
        Log::Error("GameUI: the banner height needs a camera");
        return 0;
    }
    const float safeHeight = Screen::safeArea().height;
    const float banner = ScreenUtility::DPIToScreen(ScreenUtility::GetBannerSize().y);
    // Banner height plus all the height outside the safe area, top and bottom together, in pixels.
    const float screenY = banner + (static_cast<float>(Screen::height()) - safeHeight);
    const float y = camera->ScreenToWorldPoint({0, screenY, 0}).y;
    // The pixel height is laid off from the bottom of the view, as only its length counts. On a
    // 2000-pixel screen with a safe height of 1900 and a banner of 150 it is 250 pixels; at an
    // orthographic size of 5, centred at y = 0, that is 1.25 units, so 125.
    return static_cast<int>(std::ceil(std::abs(-camera->orthographicSize - y) * 100.0f));
}

float GameUI::GetSafeHeightSP() const {
    // Both heights lose their fraction before the subtraction: 1900.7 and 150.9 give 1900 - 150 =
    // 1750, not 1749.
    const int safeHeight = static_cast<int>(Screen::safeArea().height);
    const int banner = static_cast<int>(ScreenUtility::DPIToScreen(ScreenUtility::GetBannerSize().y));
    return static_cast<float>(safeHeight - banner);
}

}  // namespace Tessark::UI
