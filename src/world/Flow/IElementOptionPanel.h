#pragma once
// What the game flow needs of the element palette: its mode, the tilt-gravity button and
// icon, the default element, the selection count and the stopwatch of sandbox play that
// the play sessions report, and the analytics name of the selected element.
#include <string>

#include "engine/ui/UI.h"
#include "world/GameMode.h"

namespace Tessark {

class IElementOptionPanel {
public:
    virtual ~IElementOptionPanel() = default;
    virtual void SetMode(GameMode mode) = 0;
    virtual Engine::UI::Button* gyroGravityBtn() = 0;
    virtual void SwitchGyroToggleView(bool toggleOn) = 0;
    virtual void SetDefaultCreateMaterial() = 0;
    virtual int SelectElementCount() const = 0;
    virtual void SetSelectElementCount(int count) = 0;
    // SandModeStopWatch: resumed by a session start, stopped by its end, never reset.
    virtual void StartSandModeStopWatch() = 0;
    virtual void StopSandModeStopWatch() = 0;
    virtual std::string GetCurrentSelectElementName() const = 0;
};

}  // namespace Tessark
