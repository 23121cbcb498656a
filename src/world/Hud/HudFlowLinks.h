/*
 * Passes the flow's calls on to the HUD components and hands back their own buttons and events, so
 * the flow listens to the real objects. Button fields are read at each call, so a button assigned
 * later is still found. Popups differ: GameUIFlowLink wraps the ones present when it is built and
 * keeps those wrappers for life. A missing button or popup comes back as null, which the flow has
 * to expect.
 */
#pragma once
// The game flow's views of the HUD, its yes/no popups and the two in-game menus: thin
// links from the flow's interfaces to these components, so the flow never needs their
// concrete types. A link holds pointers only; the components must outlive it.
#include <optional>

#include "world/Flow/IConfirmPopup.h"
#include "world/Flow/IGameUI.h"
#include "world/Flow/IPuzzleMenuUI.h"
#include "world/Flow/ISimulationMenuUI.h"
#include "world/Hud/ConfirmPopup.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/PuzzleMenuUI.h"
#include "world/Hud/SimulationMenuUI.h"

namespace Tessark::UI {

class ConfirmPopupFlowLink final : public IConfirmPopup {
public:
    explicit ConfirmPopupFlowLink(ConfirmPopup& popup) : _popup(&popup) {}
    void Display(bool isDisplay) override { _popup->Display(isDisplay); }
    // The popup's own event, not a copy, so listeners added through the link stay on the popup
    // after the link is gone.
    CorvaneSDK::Ads::Core::Event<bool>& onConfirm() override { return _popup->onConfirm; }

private:
    ConfirmPopup* _popup;
};

class GameUIFlowLink final : public IGameUI {
public:
    // Reads the HUD's popups now; set them before making the link.
    explicit GameUIFlowLink(GameUI& gameUI);
    Engine::UI::Button* menuBtn() override { return _ui->menuBtn; }
    // The HUD holds a LockableButton here, so the plain button is one step further in; null if
    // either is unset.
    Engine::UI::Button* pauseBtn() override { return _ui->pauseBtn ? _ui->pauseBtn->button : nullptr; }
    Engine::UI::Button* thermalViewBtn() override { return _ui->thermalViewBtn ? _ui->thermalViewBtn->button : nullptr; }
    Engine::UI::Button* playPuzzleBtn() override { return _ui->playPuzzleBtn; }
    Engine::UI::Button* playSandboxBtn() override { return _ui->playSandboxBtn; }
    Engine::UI::Button* skipLevelPuzzle2Btn() override { return _ui->skipLevelPuzzle2Btn; }
    Engine::UI::Button* toggleLevelUIBtn() override { return _ui->toggleLevelUIBtn; }
    IConfirmPopup* returnHomeConfirmPopup() override { return Link(_returnHome); }
    IConfirmPopup* simulationReplayConfirmPopup() override { return Link(_simulationReplay); }
    IConfirmPopup* puzzleReplayConfirmPopup() override { return Link(_puzzleReplay); }

    void DisplayHomeUI(bool isDisplay) override { _ui->DisplayHomeUI(isDisplay); }
    void DisplayGameplayUI(bool isDisplay) override { _ui->DisplayGameplayUI(isDisplay); }
    void BlockUI(bool isBlock) override { _ui->BlockUI(isBlock); }
    void PlayConfetti() override { _ui->PlayConfetti(); }
    // Sets the HUD's own mode only. The intensity selector keeps a separate one, set by
    // SetBrushIntensityGameMode, so a change of mode needs both calls.
    void SetGameMode(GameMode mode) override { _ui->GameMode = mode; }
    void SetBrushIntensityGameMode(GameMode mode) override;

private:
    // The pointer leads into this object's own optional, so it is good only while this
    // GameUIFlowLink lives.
    static IConfirmPopup* Link(std::optional<ConfirmPopupFlowLink>& link) { return link ? &*link : nullptr; }
    GameUI* _ui;
    // Empty until emplaced, since a popup link cannot exist without a popup; empty stands for a
    // popup the HUD lacked.
    std::optional<ConfirmPopupFlowLink> _returnHome, _simulationReplay, _puzzleReplay;
};

class SimulationMenuFlowLink final : public ISimulationMenuUI {
public:
    explicit SimulationMenuFlowLink(SimulationMenuUI& menu) : _menu(&menu) {}
    Engine::UI::Button* returnHomeBtn() override { return _menu->returnHomeBtn; }
    Engine::UI::Button* replayBtn() override { return _menu->replayBtn; }
    void Display(bool isDisplay) override { _menu->Display(isDisplay); }

private:
    SimulationMenuUI* _menu;
};

class PuzzleMenuFlowLink final : public IPuzzleMenuUI {
public:
    explicit PuzzleMenuFlowLink(PuzzleMenuUI& menu) : _menu(&menu) {}
    Engine::UI::Button* returnHomeBtn() override { return _menu->returnHomeBtn; }
    Engine::UI::Button* selectLevelBtn() override { return _menu->selectLevelBtn; }
    Engine::UI::Button* replayBtn() override { return _menu->replayBtn; }
    Engine::UI::Button* skipLevelBtn() override { return _menu->skipLevelBtn; }
    void Display(bool isDisplay) override { _menu->Display(isDisplay); }

private:
    PuzzleMenuUI* _menu;
};

}  // namespace Tessark::UI
