#pragma once
// The sixteenth puzzle level: the player first spreads enough dirt into a bed, then
// plants 2000 cells of saplings in it; the dirt widget gives way to the sapling counter
// once it is satisfied, and the level is won at the fifth poll with the world running
// after both. Its hint picks dirt and strokes over the bed, then does the same for the
// saplings.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level15 : public LevelController {
public:
    static constexpr int32_t RequiredSaplings = 2000;
    static constexpr float RunningPolls = 4;
    static constexpr float HintTimeout = 4;

    // Editor values.
    PixelRect _guideDrawArea{};
    ElementRequireArea* _dirtRequireCheck = nullptr;
    ElementCountArea* _elementCountArea = nullptr;

    Level15() : LevelController("Level15") {}
    void OnStart() override;
    void Dispose() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
    // The brush's report: only saplings count.
    void OnElementSpawn(int element, int count);
    int32_t TotalSapling() const { return _totalSapling; }
    float Timer() const { return _timer; }

protected:
    // Swaps the satisfied dirt widget for the sapling counter.
    void Update() override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
    void Unsubscribe();
    bool DirtEnough() const { return _dirtRequireCheck && _dirtRequireCheck->HasEnoughElement(); }
    float _timer = 0;
    int32_t _totalSapling = 0;
    int _spawnSubscription = 0;
};

}  // namespace Tessark::Puzzles
