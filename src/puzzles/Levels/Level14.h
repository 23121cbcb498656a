#pragma once
// The fifteenth puzzle level: three glasses to be filled, one with sand, one with oil and
// one with water, each under its own goal widget; the level is won once all three count
// enough. It has no hint.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level14 : public LevelController {
public:
    // Editor values.
    ElementRequireArea* _sandRequireCheck = nullptr;
    ElementRequireArea* _oilRequireCheck = nullptr;
    ElementRequireArea* _waterRequireCheck = nullptr;

    Level14() : LevelController("Level14") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
};

}  // namespace Tessark::Puzzles
