#pragma once
// What the game flow needs of the menu of the sandbox and destruction modes: its return-home
// and replay buttons, and hiding it.
#include "engine/ui/UI.h"

namespace Tessark {

class ISimulationMenuUI {
public:
    virtual ~ISimulationMenuUI() = default;
    virtual Engine::UI::Button* returnHomeBtn() = 0;
    virtual Engine::UI::Button* replayBtn() = 0;
    virtual void Display(bool isDisplay) = 0;
};

}  // namespace Tessark
