/*
 * Runs a two-stage goal in which dirt gates the win and saplings are tallied from spawn events.
 * OnStart subscribes to the world's onSpawnElement, OnElementSpawn adds up the total, Update swaps
 * the widgets, and CheckWinCondition counts polls once both goals are met. The shared state is
 * _totalSapling, read by the win check and the hint, and _spawnSubscription, which has to be
 * released in Dispose because its callback holds this object.
 */
#include "puzzles/Levels/Level15.h"

#include "engine/Log.h"
#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelUtility.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level15::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Dirt, PixelMaterialId::Sapling};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Sapling);
    }
    if (_dirtRequireCheck) {
        if (Jobs()) _dirtRequireCheck->SetJobSystem(Jobs());
        if (World()) _dirtRequireCheck->SetUp(*World());
    } else {
        Engine::Log::Error("Level15: no dirt goal widget");
    }
    if (World()) {
        // Dropping an earlier subscription first keeps a repeated start from counting each spawn
        // twice.
        Unsubscribe();
        _spawnSubscription =
            World()->onSpawnElement.Subscribe([this](int element, int count) { OnElementSpawn(element, count); });
    }
    if (_elementCountArea) {
        if (World()) _elementCountArea->SetUp(*World());
        // The counter is set up now but stays hidden until Update finds enough dirt.
        _elementCountArea->gameObject().SetActive(false);
    } else {
        Engine::Log::Error("Level15: no sapling counter");
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

void Level15::OnElementSpawn(int element, int count) {
    if (element != static_cast<int>(PixelMaterialId::Sapling)) return;
    // The total only adds what is reported and isn't gated by the dirt, so saplings spawned before
    // the bed is ready count too. Reports of 1500 and 600 give 2100, which passes the required
    // 2000.
    _totalSapling += count;
    if (_elementCountArea) _elementCountArea->SetTotalElement(_totalSapling);
}

void Level15::Update() {
    // DirtEnough also rules out a null widget, which is why the next step can use it untested.
    if (!DirtEnough()) return;
    // The deactivated widget stops counting and keeps its last, satisfied count.
    _dirtRequireCheck->gameObject().SetActive(false);
    if (_elementCountArea) _elementCountArea->gameObject().SetActive(true);
}

bool Level15::CheckWinCondition(std::span<const Pixel>) {
    if (!DirtEnough()) return false;
    // _timer counts polls, not seconds. A paused world adds nothing but keeps what was reached.
    // With RunningPolls at 4, the values 1 to 4 return false and the fifth counted poll, at 5,
    // wins.
    if (_totalSapling >= RequiredSaplings && World() && !World()->IsPaused()) _timer += 1;
    return _timer > RunningPolls;
}

void Level15::Unsubscribe() {
    if (_spawnSubscription && World()) World()->onSpawnElement.Unsubscribe(_spawnSubscription);
    // Zero stands for no subscription, so calling this again does nothing more.
    _spawnSubscription = 0;
}

void Level15::Dispose() {
    LevelController::Dispose();
    Unsubscribe();
}

Engine::Task<void> Level15::TutorialSequence(Engine::CancellationToken cancellation) {
    auto pickDirt = GuidingPickElementSequence(PixelMaterialId::Dirt, cancellation);
    co_await pickDirt;
    // The test comes after the pick because minMax, used for both strokes, is worked out from the
    // world.
    if (!World()) co_return;
    const Tutorials::MinMax minMax = LevelUtility::PixelRectToWorldMinMax(_guideDrawArea, *World());
    Tutorials::HandGuide* guide = LevelResourceUtil::SpawnHandGuide(&gameObject(), minMax.first.x, minMax.first.y);
    if (guide) guide->DoMove(minMax, true);
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        if (DirtEnough()) break;
    }
    if (guide) guide->Hide();

    auto pickSapling = GuidingPickElementSequence(PixelMaterialId::Sapling, cancellation);
    co_await pickSapling;
    if (guide) guide->DoMove(minMax, true);
    float t = 0;
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        // Elapsed time is summed from the nominal wait period, not measured. The sapling stroke
        // therefore ends on enough saplings or once the sum reaches HintTimeout, whereas the dirt
        // stroke above has no time limit.
        t += CheckDefaultPeriod;
        if (_totalSapling >= RequiredSaplings || t >= HintTimeout) break;
    }
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
