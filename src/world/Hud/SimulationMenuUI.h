#pragma once
// The in-game menu of the sandbox and destruction modes: load, save, replay, return home
// and close. While it is shown the world and game time stand still; closing it sets the
// time scale back to 1. The game flow and the save panel wire its other buttons.
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/UI.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::UI {

class SimulationMenuUI : public Engine::Component, public Engine::IInjectable {
public:
    // Scene references.
    Engine::GameObject* _holder = nullptr;
    Engine::UI::Button* closeBtn = nullptr;
    Engine::UI::Button* loadBtn = nullptr;
    Engine::UI::Button* saveBtn = nullptr;
    Engine::UI::Button* returnHomeBtn = nullptr;
    Engine::UI::Button* replayBtn = nullptr;

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(PixelWorld& pixelWorld) { _pixelWorld = &pixelWorld; }

    void Display(bool isDisplay);
    bool IsDisplayed() const { return _holder && _holder->activeSelf(); }

    // A hidden menu with its buttons under parent.
    static SimulationMenuUI& Create(Engine::GameObject& parent);

protected:
    void Awake() override;

private:
    PixelWorld* _pixelWorld = nullptr;
};

}  // namespace Tessark::UI
