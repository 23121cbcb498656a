#pragma once
// The thirteenth puzzle level: salt water boiled over a fire leaves its salt behind; the
// player places a fire spout under an iron pan and a salt-water spout above it, and the
// level is won once the widget over the pan counts enough salt. Its hint picks each spout
// in the palette in turn and taps where it belongs.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level12 : public LevelController {
public:
    // Editor values.
    Simulator::int2 _guideFireSpoutPoint{};
    PixelRect _fireCheckArea{};
    Simulator::int2 _guideWaterSpoutPoint{};
    PixelRect _waterCheckArea{};
    ElementRequireArea* _saltRequireArea = nullptr;

    Level12() : LevelController("Level12") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
