#pragma once
// The tenth puzzle level: with the world standing still the player plants 3000 cells of
// saplings, then presses play; the level is won at the fourth poll with the world
// running. Its hint strokes along the ground, then points at the pause button.
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"

namespace Tessark::Puzzles {

class Level9 : public Engine::Cloneable<Level9, LevelController> {
public:
    static constexpr int32_t RequiredSaplings = 3000;
    static constexpr float RunningPolls = 4;
    static constexpr float HintTimeout = 15;

    // Editor values.
    ElementCountArea* _elementCountArea = nullptr;
    Simulator::int2 _handGuidePoint1{}, _handGuidePoint2{};

    Level9() : Engine::Cloneable<Level9, LevelController>("Level9") {}
    void OnStart() override;
    void Dispose() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override;
    // The brush's report: every cell drawn counts, whatever the material.
    void OnElementSpawn(int element, int amount);
    int32_t TotalSpawnSapling() const { return _totalSpawnSapling; }
    float Timer() const { return _timer; }

protected:
    void ResolveReferences() override;

private:
    Engine::Task<void> TutorialSequence(Engine::CancellationToken cancellation);
    void Unsubscribe();
    int32_t _totalSpawnSapling = 0;
    float _timer = 0;
    int _spawnSubscription = 0;
};

}  // namespace Tessark::Puzzles
