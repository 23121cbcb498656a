#pragma once
// The eighteenth puzzle level: steam vents under a sealed rock and only the eraser; the
// player digs a chimney so the steam rises into the dome above, and the level is won once
// the dome's widget counts enough steam. It has no hint.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level17 : public LevelController {
public:
    // Editor values.
    ElementRequireArea* _steamRequireCheck = nullptr;

    Level17() : LevelController("Level17") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
};

}  // namespace Tessark::Puzzles
