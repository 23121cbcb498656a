/*
 * Adds up the amounts reported by the world's spawn event and wins after enough polls with the
 * world running. The start pauses the world and subscribes; the win check and the hint both read
 * the total, and dispose gives the subscription up. The hint strokes between two cells, then waits
 * for a click on the pause button.
 */
#include "puzzles/Levels/Level9.h"

#include "engine/Log.h"
#include "puzzles/LevelResourceUtil.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level9::ResolveReferences() {
    ResolveWidget(_elementCountArea, "elementCountArea");
}

void Level9::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Sapling};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Sapling);
    }
    // The base start locked this button, yet the player needs it here to set the world running.
    if (_gameUI)
        if (ILockableButton* pause = _gameUI->pauseBtn()) pause->SetLock(false);
    if (World()) {
        World()->SetPaused(true);
        // Drops an earlier subscription, so that a second start does not count each spawn twice.
        Unsubscribe();
        _spawnSubscription = World()->onSpawnElement.Subscribe([this](int element, int amount) { OnElementSpawn(element, amount); });
    }
    if (_elementCountArea && World())
        _elementCountArea->SetUp(*World());
    else if (!_elementCountArea)
        Engine::Log::Error("Level9: no count widget");
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

void Level9::OnElementSpawn(int, int amount) {
    _totalSpawnSapling += amount;
    if (_elementCountArea) _elementCountArea->SetTotalElement(_totalSpawnSapling);
}

bool Level9::CheckWinCondition(std::span<const Pixel>) {
    // With 3000 reached, four polls of a running world take the timer from 0 to 4 and win; a
    // paused poll leaves it unchanged, without a reset.
    if (_totalSpawnSapling >= RequiredSaplings && World() && !World()->IsPaused()) _timer += 1;
    return _timer >= RunningPolls;
}

void Level9::Unsubscribe() {
    if (_spawnSubscription && World()) World()->onSpawnElement.Unsubscribe(_spawnSubscription);
    // Zero marks no subscription, so a repeated call does nothing.
    _spawnSubscription = 0;
}

void Level9::Dispose() {
    LevelController::Dispose();
    Unsubscribe();
}

Engine::Task<void> Level9::TutorialSequence(Engine::CancellationToken cancellation) {
    const Engine::Vector2 from = CellToWorld(_handGuidePoint1);
    const Engine::Vector2 to = CellToWorld(_handGuidePoint2);
    Tutorials::HandGuide* guide = LevelResourceUtil::SpawnHandGuide(&gameObject(), from.x, from.y);
    if (guide) guide->DoMove(from, to);
    float t = 0;
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        t += CheckDefaultPeriod;
        // At 0.25 seconds a step the timeout comes after 60 waits; the hint then goes on to the
        // pause button, just as when enough was planted.
        if (_totalSpawnSapling >= RequiredSaplings || t >= HintTimeout) break;
    }
    if (guide) guide->Hide();
    ILockableButton* pause = _gameUI ? _gameUI->pauseBtn() : nullptr;
    auto click = GuideAndWaitButtonClick(pause ? pause->button() : nullptr, cancellation);
    co_await click;
}

}  // namespace Tessark::Puzzles
