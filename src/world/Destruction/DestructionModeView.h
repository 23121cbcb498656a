#pragma once
// The destruction maps panel: its two pages of tiles, the not-enough-money label, and the
// buttons that open and close it. Opening it also reports the mode choice to analytics.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "world/Destruction/DestructionModePage.h"
#include "world/Flow/IFlowAnalytics.h"

namespace Game::Utilities {
class FadeInAndOutUI;
}

namespace Tessark {

class DestructionModeView : public Engine::Component {
public:
    Engine::GameObject* _holder = nullptr;
    Game::Utilities::FadeInAndOutUI* notEnoughMoneyScaleIn = nullptr;
    DestructionModePage* basicPage = nullptr;
    DestructionModePage* specialPage = nullptr;
    Engine::UI::Button* closeBtn = nullptr;
    Engine::UI::Button* destructionModeBtn = nullptr;

    // Null restores the analytics service.
    void SetAnalytics(IFlowAnalytics* analytics) { _analytics = analytics ? analytics : &_sdkAnalytics; }

    void Display(bool isDisplay);
    // Logs the choice of the destruction mode ("select_mode" and its once-only copy).
    void SendPlayEvent();
    bool IsDisplayed() const { return _holder && _holder->activeSelf(); }

    // A hidden panel with both pages and a tile template under canvas; the open button
    // (destructionModeBtn, left for the home screen to place) shows it and reports the
    // choice, the close button hides it.
    static DestructionModeView& Create(Engine::GameObject& canvas);

private:
    SdkFlowAnalytics _sdkAnalytics;
    IFlowAnalytics* _analytics = &_sdkAnalytics;
};

}  // namespace Tessark
