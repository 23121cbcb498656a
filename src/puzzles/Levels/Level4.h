#pragma once
// The fifth puzzle level: the player lights the tinder in a box, and the level is won
// once the box's goal widget counts enough fire. Its hint taps on the tinder and comes
// back on every play.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level4 : public Engine::Cloneable<Level4, LevelController> {
public:
    // Editor values.
    ElementRequireArea* _elementRequireArea = nullptr;
    Simulator::int2 _hintBurnPoint{};
    PixelRect _hintDetectFireArea{};

    Level4() : Engine::Cloneable<Level4, LevelController>("Level4") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

protected:
    void ResolveReferences() override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
