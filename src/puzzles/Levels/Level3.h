#pragma once
// The fourth puzzle level: the player pours water into a glass, and the level is won once
// the glass's goal widget counts enough water. Its hint circles a hand over the spot to
// pour from and comes back on every play.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level3 : public Engine::Cloneable<Level3, LevelController> {
public:
    // Editor values; the radius is in hundredths of a world unit.
    Simulator::int2 _drawPointHint{};
    int _radiusHint = 0;
    ElementRequireArea* _waterRequireArea = nullptr;

    Level3() : Engine::Cloneable<Level3, LevelController>("Level3") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

protected:
    void ResolveReferences() override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
