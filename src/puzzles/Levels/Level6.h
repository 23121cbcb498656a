#pragma once
// The seventh puzzle level: a basin of water the player must empty, with a black hole or
// the eraser, which is the active tool at the start; the level is won once no water is
// left in the basin. Its hint picks the black hole in the palette and strokes over the
// basin's floor; its flag has a fixed key of its own.
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level6 : public Engine::Cloneable<Level6, LevelController> {
public:
    static constexpr const char* TutorialKey = "Level6_tut";

    // Editor values.
    PixelRect _guideBlackHoleRect{}, _checkWaterRect{};

    Level6() : Engine::Cloneable<Level6, LevelController>("Level6") {}
    std::string TutorialFlagKey() const override { return TutorialKey; }
    void OnStart() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
};

}  // namespace Tessark::Puzzles
