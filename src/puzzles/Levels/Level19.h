#pragma once
// The twentieth puzzle level: a dry pond to be filled by rain; the player draws rain
// clouds over it, and the level is won once the pond's widget counts enough water. Its
// hint, shown once whatever the force value, picks the rain cloud and strokes over the
// sky until the player drags.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"
#include "puzzles/Tutorials/WorldGuides.h"

namespace Tessark::Puzzles {

class Level19 : public LevelController {
public:
    // Editor values.
    PixelRect _cloudGuideZone{};
    ElementRequireArea* _waterRequireArea = nullptr;

    Level19() : LevelController("Level19") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
    Tutorials::HandGuide* _handGuide = nullptr;
};

}  // namespace Tessark::Puzzles
