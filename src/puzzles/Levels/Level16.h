#pragma once
// The seventeenth puzzle level: water held back by walls, two basins below, and only the
// eraser; the player opens the way and the level is won once both basins hold enough
// water. It has no hint.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level16 : public LevelController {
public:
    // Editor values.
    ElementRequireArea* _waterRequireCheck1 = nullptr;
    ElementRequireArea* _waterRequireCheck2 = nullptr;

    Level16() : LevelController("Level16") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
};

}  // namespace Tessark::Puzzles
