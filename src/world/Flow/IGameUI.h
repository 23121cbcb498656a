#pragma once
// What the game flow needs of the in-game HUD: the buttons it wires, the three confirmation
// popups, the home panel and the gameplay HUD, the input blocker, the confetti and the mode
// shown by the HUD and by its brush-intensity selector.
#include "engine/ui/UI.h"
#include "world/Flow/IConfirmPopup.h"
#include "world/GameMode.h"

namespace Tessark {

class IGameUI {
public:
    virtual ~IGameUI() = default;
    virtual Engine::UI::Button* menuBtn() = 0;
    virtual Engine::UI::Button* pauseBtn() = 0;
    virtual Engine::UI::Button* thermalViewBtn() = 0;
    virtual Engine::UI::Button* playPuzzleBtn() = 0;
    virtual Engine::UI::Button* playSandboxBtn() = 0;
    virtual Engine::UI::Button* skipLevelPuzzle2Btn() = 0;
    virtual Engine::UI::Button* toggleLevelUIBtn() = 0;
    virtual IConfirmPopup* returnHomeConfirmPopup() = 0;
    virtual IConfirmPopup* simulationReplayConfirmPopup() = 0;
    virtual IConfirmPopup* puzzleReplayConfirmPopup() = 0;

    virtual void DisplayHomeUI(bool isDisplay) = 0;
    virtual void DisplayGameplayUI(bool isDisplay) = 0;
    virtual void BlockUI(bool isBlock) = 0;
    virtual void PlayConfetti() = 0;
    // GameUI.GameMode and BrushIntensityHandler.GameMode.
    virtual void SetGameMode(GameMode mode) = 0;
    virtual void SetBrushIntensityGameMode(GameMode mode) = 0;
};

}  // namespace Tessark
