#pragma once
// The gameplay scene's HUD root: the home and gameplay panels, the brush-size selector,
// the full-screen input blocker, the loading and saving panels with their success notices,
// the confetti, the confirmation popups, and the measurements that fit the world between
// the bottom toolbar and the banner. The world reads brush and layout from it and tells it
// the looks of the pause and thermal buttons.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "shared/Setting/SettingHandler.h"
#include "shared/UI/FadeInAndOutUI.h"
#include "shared/UI/ScaleInOutDuration.h"
#include "world/GameMode.h"
#include "world/Hud/BrushIntensityHandler.h"
#include "world/Hud/ConfettiBurst.h"
#include "world/Hud/ConfirmPopup.h"
#include "world/Hud/LockableButton.h"
#include "world/Hud/MoneyViewUI.h"
#include "world/Hud/PauseBtnUI.h"
#include "world/Hud/ThermalViewBtnUI.h"
#include "world/Saves/WorldSaveService.h"
#include "world/Services/IWorldHud.h"
#include "world/Services/IWorldPalette.h"

namespace Tessark::UI {

class GameUI : public Engine::Component, public IWorldHud, public ISaveHud {
public:
    static constexpr std::array<int, 6> DefaultBrushSizes{6, 4, 3, 2, 1, 0};

    // Scene references.
    Engine::UI::Canvas* canvas = nullptr;  // its world camera maps the toolbar
    Engine::GameObject* _bottomGroupRect = nullptr;
    Engine::GameObject* _bannerTestRect = nullptr;
    Engine::GameObject* _homeUIPanel = nullptr;
    Engine::GameObject* _gameplayUIContext = nullptr;
    IWorldPalette* _elementOptionPanel = nullptr;
    BrushIntensityHandler* _brushIntensityHandler = nullptr;
    // Button i chooses entry i of the size table; child 0 is its highlight, child 1 its icon.
    std::vector<Engine::UI::Button*> _brushSizeButtons;
    Engine::UI::Button* _toggleBrushSizeGroupBtn = nullptr;
    Engine::GameObject* _sizeGroupRect = nullptr;
    Engine::UI::Button* playSandboxBtn = nullptr;
    Engine::UI::Button* playPuzzleBtn = nullptr;
    Engine::UI::Button* destructionBtn = nullptr;
    Engine::GameObject* _loadingPanel = nullptr;
    Engine::GameObject* _savingPanel = nullptr;
    Engine::GameObject* _blockObject = nullptr;
    ConfettiBurst* _confetti1 = nullptr;
    ConfettiBurst* _confetti2 = nullptr;
    Engine::GameObject* _brushSizeIconRect = nullptr;
    Engine::UI::Button* menuBtn = nullptr;
    LockableButton* pauseBtn = nullptr;
    PauseBtnUI* pauseBtnUI = nullptr;
    ThermalViewBtnUI* thermalViewBtn = nullptr;
    Engine::UI::Button* toggleLevelUIBtn = nullptr;
    BrushIntensityHandler* brushIntensityHandler = nullptr;
    Project::Scripts::Setting::SettingHandler* gameplaySetting = nullptr;
    Engine::UI::Button* skipLevelPuzzle2Btn = nullptr;
    Tessark::Util::ScaleInOutDuration* puzzleTextScaleInOut = nullptr;
    Engine::UI::Text* puzzleText = nullptr;
    ConfirmPopup* returnHomeConfirmPopup = nullptr;
    ConfirmPopup* clearAllConfirmPopup = nullptr;
    ConfirmPopup* simulationReplayConfirmPopup = nullptr;
    ConfirmPopup* puzzleReplayConfirmPopup = nullptr;
    Game::Utilities::FadeInAndOutUI* saveSuccessfullyText = nullptr;
    Game::Utilities::FadeInAndOutUI* loadSuccessfullyText = nullptr;
    // The money counter of the default layout (its Construct is the scene's to call).
    MoneyViewUI* moneyView = nullptr;

    std::array<int, 6> _brushSizeArray = DefaultBrushSizes;
    // The mode the analytics events name; set by the game flow.
    Tessark::GameMode GameMode = Tessark::GameMode::Sandbox;

    // Brush size.
    void OnBrushSizeClick(int index);
    void OnToggleBrushSizeGroupClick();
    void DisplayBrushSizeGroup(bool isDisplay);
    void SetActiveBrushButton(Engine::UI::Button* button, bool isActive);
    int CurrentBrushIndex() const { return _currentBrushIndex; }
    bool IsShowSizeGroup() const { return _isShowSizeGroup; }

    // Panels.
    void BlockUI(bool isBlock);
    void DisplayHomeUI(bool isDisplay);
    void DisplayGameplayUI(bool isDisplay);
    void DisplayLoadingPanel(bool isDisplay) override;
    void DisplaySavingPanel(bool isDisplay) override;
    void PlaySaveSuccessfullyText(float duration, float stayDuration) override;
    void PlayLoadSuccessfullyText(float duration, float stayDuration) override;
    void PlayConfetti();

    // The camera of the canvas (the main camera when the canvas names none).
    Engine::Camera* GameCamera() const;

    // What the world reads.
    int BrushSize() const override { return _brushSize; }
    float BrushIntensity() const override;
    // The toolbar's height from the bottom of the view, in cells (floored).
    int GetBottomGroupHeight() const override;
    // The banner plus the unsafe top of the screen, in cells (rounded up).
    int GetBannerTopHeight() const override;
    // The screen y of the toolbar's top, rounded up.
    float GetBottomGroupHeightSP() const override;
    // The safe-area height less the banner, whole pixels; negative on very short screens.
    float GetSafeHeightSP() const override;
    bool IsPointerOverUIElement() const override;
    void SetPauseButtonView(bool paused) override;
    void SetThermalViewButtonActive(bool active) override;
    void ShowClearAllConfirmPopup() override;

    // A default HUD under a canvas object: home panel with the three modes, the gameplay
    // HUD with its toolbar, brush groups, buttons and puzzle widgets, the panels, blocker,
    // notices, confetti and popups. Icons given replace the drawn ones; the palette, the
    // settings panel and the canvas camera are left for the scene to set.
    static GameUI& Create(Engine::GameObject& canvasObject, std::vector<std::shared_ptr<Engine::Sprite>> sizeIcons = {},
                          std::vector<std::shared_ptr<Engine::Sprite>> intensityIcons = {});

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::UI::Button* SizeButton(int index) const;
    BrushIntensityHandler* IntensityHandler() const {
        return _brushIntensityHandler ? _brushIntensityHandler : brushIntensityHandler;
    }

    bool _isShowSizeGroup = false;
    int _brushSize = 3;
    int _currentBrushIndex = 2;
};

}  // namespace Tessark::UI
