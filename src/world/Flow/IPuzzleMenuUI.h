#pragma once
// What the game flow needs of the puzzle mode's menu: its four buttons and showing it.
#include "engine/ui/UI.h"

namespace Tessark {

class IPuzzleMenuUI {
public:
    virtual ~IPuzzleMenuUI() = default;
    virtual Engine::UI::Button* returnHomeBtn() = 0;
    virtual Engine::UI::Button* selectLevelBtn() = 0;
    virtual Engine::UI::Button* replayBtn() = 0;
    virtual Engine::UI::Button* skipLevelBtn() = 0;
    virtual void Display(bool isDisplay) = 0;
};

}  // namespace Tessark
