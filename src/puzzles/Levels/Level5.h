#pragma once
// The sixth puzzle level: fire spouts burn in a stove, and the player must put the fire
// out with the eraser; the level is won from its third poll on once no fire is left over
// the stove. Its hint walks the player to the eraser and strokes over the spouts; its
// flag has a fixed key of its own.
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level5 : public Engine::Cloneable<Level5, LevelController> {
public:
    static constexpr const char* TutorialKey = "Level5_tut";

    // Editor values.
    PixelRect _spoutFireRect{}, _fireCheckRect{}, _clearRect{};

    Level5() : Engine::Cloneable<Level5, LevelController>("Level5") {}
    std::string TutorialFlagKey() const override { return TutorialKey; }
    void OnStart() override;
    void Dispose() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
    float Timer() const { return _timer; }

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
    float _timer = 0;  // win polls so far
};

}  // namespace Tessark::Puzzles
