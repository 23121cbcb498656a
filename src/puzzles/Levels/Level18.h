#pragma once
// The nineteenth puzzle level: a plant on a rock ledge needs roots in the soil pocket
// below; the player sets roots there, and the level is won once the pocket's widget
// counts enough root. Its hint, shown once whatever the force value, picks the root in
// the palette.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level18 : public LevelController {
public:
    // Editor values.
    ElementRequireArea* _rootRequireArea = nullptr;

    Level18() : LevelController("Level18") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
