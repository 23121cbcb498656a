#pragma once
// The look of the HUD's pause button: its pause view (label and icon) while the world
// runs, its play view while the world is paused. The world switches it when its pause
// flag changes.
#include <memory>

#include "engine/graphics/Texture.h"
#include "world/Hud/LockableButton.h"

namespace Tessark::UI {

class PauseBtnUI : public LockableButton {
public:
    // Scene references.
    Engine::GameObject* pauseTextObject = nullptr;
    Engine::GameObject* playTextObject = nullptr;
    Engine::UI::Image* iconImage = nullptr;
    std::shared_ptr<Engine::Sprite> _pauseSprite;
    std::shared_ptr<Engine::Sprite> _playSprite;

    // The world runs: offer to pause it.
    void SetPauseView();
    // The world is paused: offer to play it.
    void SetPlayView();
};

}  // namespace Tessark::UI
