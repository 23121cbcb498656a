#pragma once
// The twelfth puzzle level: a fortified camp of wood, plant and iron stands in a valley,
// and the player has only nukes; the level is won once none of the three is left in the
// camp's rectangle. Its hint taps at three places to drop the nukes and ends once the
// brushes have written more than two cells.
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level11 : public LevelController {
public:
    static constexpr int32_t HintSpawnCount = 2;

    // Editor values.
    PixelRect _checkEmptyZone{};
    Simulator::int2 _handPointingGuide1{}, _handPointingGuide2{}, _handPointingGuide3{};

    Level11() : LevelController("Level11") {}
    void OnStart() override;
    void Dispose() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
    // The brush's report: every cell drawn counts, whatever the material.
    void OnSpawnElement(int id, int count);
    int32_t SpawnCount() const { return _spawnCount; }

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
    void Unsubscribe();
    int32_t _spawnCount = 0;
    int _spawnSubscription = 0;
};

}  // namespace Tessark::Puzzles
