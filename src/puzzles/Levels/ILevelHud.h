#pragma once
// What a puzzle level needs of the in-game HUD: the pause button it locks, the goal text
// with its pop-in animation, the skip-level button it slides in, and the camera of the
// HUD's canvas for placing overlays on interface elements. The scene binds the real HUD.
#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "puzzles/Levels/ILevelPalette.h"
#include "shared/UI/ScaleInOutDuration.h"

namespace Tessark::Puzzles {

class ILevelHud {
public:
    virtual ~ILevelHud() = default;
    virtual ILockableButton* pauseBtn() = 0;
    virtual Engine::UI::Text* puzzleText() = 0;
    virtual Util::ScaleInOutDuration* puzzleTextScaleInOut() = 0;
    virtual Engine::GameObject* skipLevelPuzzle2Btn() = 0;
    // The world camera of the HUD's canvas; null for a screen-space canvas.
    virtual const Engine::Camera* canvasWorldCamera() const = 0;
};

}  // namespace Tessark::Puzzles
