#pragma once
// The game flow's view of the palette: mode, tilt-gravity button and icon, the default
// element, the selection count and the sandbox stopwatch, and the selected element's
// analytics name. The link must not outlive the panel it is given.
#include "world/Flow/IElementOptionPanel.h"
#include "world/Palette/ElementOptionPanel.h"

namespace Tessark::UI {

class ElementOptionPanelFlowLink final : public IElementOptionPanel {
public:
    explicit ElementOptionPanelFlowLink(ElementOptionPanel& panel) : _panel(&panel) {}

    void SetMode(GameMode mode) override { _panel->SwitchGameMode(mode); }
    Engine::UI::Button* gyroGravityBtn() override {
        return _panel->gyroGravityBtn ? _panel->gyroGravityBtn->button : nullptr;
    }
    void SwitchGyroToggleView(bool toggleOn) override { _panel->SwitchGyroToggleView(toggleOn); }
    void SetDefaultCreateMaterial() override { _panel->SetDefaultCreateMaterial(); }
    int SelectElementCount() const override { return _panel->SelectElementCount; }
    void SetSelectElementCount(int count) override { _panel->SelectElementCount = count; }
    void StartSandModeStopWatch() override { _panel->SandModeStopWatch.Start(); }
    void StopSandModeStopWatch() override { _panel->SandModeStopWatch.Stop(); }
    std::string GetCurrentSelectElementName() const override { return _panel->GetCurrentSelectElementName(); }

private:
    ElementOptionPanel* _panel;
};

}  // namespace Tessark::UI
