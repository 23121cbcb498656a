#pragma once
// The third puzzle level: a fire spout burns out of reach of the campfire, and the player
// grows a plant bridge along which the fire travels; the level is won once no wood is
// left in the campfire. Its hint strokes a hand along the bridge until the campfire burns.
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level2 : public Engine::Cloneable<Level2, LevelController> {
public:
    // Editor values.
    Simulator::int2 _handGuidePoint1{}, _handGuidePoint2{};
    PixelRect _fireSpoutArea{}, _campfireArea{};

    Level2() : Engine::Cloneable<Level2, LevelController>("Level2") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
