/*
 * Wires one root widget and a two-element palette, then starts a one-step hint that ends with the
 * pick itself. The win check and the hint share no state.
 */
#include "puzzles/Levels/Level18.h"

#include "engine/Log.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level18::OnStart() {
    LevelController::OnStart();
    if (_rootRequireArea) {
        if (Jobs()) _rootRequireArea->SetJobSystem(Jobs());
        if (World()) _rootRequireArea->SetUp(*World());
    } else {
        Engine::Log::Error("Level18: no root goal widget");
    }
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Sand, PixelMaterialId::Root};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        // Sand is the starting tool, so the player has to change to the root, which is what the
        // hint shows.
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Sand);
    }
    // Shown once, whatever the force value says.
    if (!IsShowTutorial()) {
        // The coroutine is started without being awaited, so OnStart goes on at once. Its token is
        // tied to this object's destruction, which cancels a pick still pending.
        TutorialSequence(GetCancellationTokenOnDestroy()).Forget();
        // The flag is stored without waiting for the hint to finish, so leaving halfway doesn't
        // bring it back.
        StoreTutorialFlag();
    }
}

bool Level18::CheckWinCondition(std::span<const Pixel>) {
    return _rootRequireArea && _rootRequireArea->HasEnoughElement();
}

Engine::Task<void> Level18::TutorialSequence(Engine::CancellationToken cancellation) {
    auto pick = GuidingPickElementSequence(PixelMaterialId::Root, cancellation);
    co_await pick;
}

}  // namespace Tessark::Puzzles
