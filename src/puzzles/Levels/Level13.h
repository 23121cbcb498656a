#pragma once
// The fourteenth puzzle level: every spout of the world spits fire, and the player
// smothers the fire pits with sand from a sand spout; the level is won, from its second
// poll on, once no fire is in the pits' rectangle. Its hint taps on the pits until sand
// reaches them.
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level13 : public LevelController {
public:
    static constexpr float CheckPeriod = 0.5f;

    // Editor values.
    Simulator::int2 _guidePoint{};
    PixelRect _checkFireZone{};

    Level13() : LevelController("Level13") {}
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
    int32_t TimeCount() const { return _timeCount; }

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
    int32_t _timeCount = 0;
};

}  // namespace Tessark::Puzzles
