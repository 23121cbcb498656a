#pragma once
// The in-game menu of the puzzle mode: return home, level select, replay, skip and close.
// While it is shown the world and game time stand still; closing it sets the time scale
// back to 1. The game flow wires its other buttons.
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/UI.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::UI {

class PuzzleMenuUI : public Engine::Component, public Engine::IInjectable {
public:
    // Scene references.
    Engine::GameObject* _contentHolder = nullptr;
    Engine::UI::Button* _closeBtn = nullptr;
    Engine::UI::Button* returnHomeBtn = nullptr;
    Engine::UI::Button* selectLevelBtn = nullptr;
    Engine::UI::Button* replayBtn = nullptr;
    Engine::UI::Button* skipLevelBtn = nullptr;

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(PixelWorld& pixelWorld) { _pixelWorld = &pixelWorld; }

    void Display(bool isDisplay);
    bool IsDisplayed() const { return _contentHolder && _contentHolder->activeSelf(); }

    // A hidden menu with its buttons under parent.
    static PuzzleMenuUI& Create(Engine::GameObject& parent);

protected:
    void Awake() override;

private:
    PixelWorld* _pixelWorld = nullptr;
};

}  // namespace Tessark::UI
