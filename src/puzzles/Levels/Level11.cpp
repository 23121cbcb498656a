/*
 * Combines a search for three materials with a counter fed by the world's spawn event. OnStart
 * subscribes before it starts the hint, so cells drawn from the first moment count towards its
 * end. The subscription captures this level and has to be dropped in Dispose. The counter steers
 * only the hint and has no part in winning.
 */
#include "puzzles/Levels/Level11.h"

#include "puzzles/LevelResourceUtil.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level11::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Nuke};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Nuke);
    }
    if (World()) {
        // Drops an earlier subscription first, so a repeated start does not count each stroke
        // twice.
        Unsubscribe();
        _spawnSubscription = World()->onSpawnElement.Subscribe([this](int id, int count) { OnSpawnElement(id, count); });
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

void Level11::OnSpawnElement(int, int count) { _spawnCount += count; }

// Stops at the first material still found; a win needs all three searches to come back empty.
bool Level11::CheckWinCondition(std::span<const Pixel>) {
    for (PixelMaterialId id : {PixelMaterialId::Wood, PixelMaterialId::Plant, PixelMaterialId::Iron})
        if (CheckIfExistElement(id, _checkEmptyZone)) return false;
    return true;
}

// Zero stands for no subscription, which makes a second call harmless.
void Level11::Unsubscribe() {
    if (_spawnSubscription && World()) World()->onSpawnElement.Unsubscribe(_spawnSubscription);
    _spawnSubscription = 0;
}

void Level11::Dispose() {
    LevelController::Dispose();
    Unsubscribe();
}

Engine::Task<void> Level11::TutorialSequence(Engine::CancellationToken cancellation) {
    if (!World()) co_return;
    Tutorials::HandPointingGuide* guides[3] = {};
    const Simulator::int2 cells[3] = {_handPointingGuide1, _handPointingGuide2, _handPointingGuide3};
    for (int i = 0; i < 3; ++i) {
        const Engine::Vector2 p = CellToWorld(cells[i]);
        guides[i] = LevelResourceUtil::SpawnHandPointingGuide(&gameObject(), p.x, p.y);
        if (guides[i]) guides[i]->DoPointing(cells[i], *World());
    }
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        // Counts of 1 and 1 add up to 2 and keep the hands; one more cell ends the hint, as does a
        // single report of 3.
        if (_spawnCount > HintSpawnCount) break;
    }
    for (auto* guide : guides)
        if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
