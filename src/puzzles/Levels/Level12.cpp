/*
 * Sets up a boiling puzzle and then lets two independent readers watch the world:
 * CheckWinCondition asks the salt widget for its count, while the TutorialSequence coroutine polls
 * two cell rectangles to decide when its hint moves on. OnStart runs the base setup first, then
 * the palette and the widget, and starts the hint last. The hint has no say in winning, so a
 * player who ignores it can still finish.
 */
#include "puzzles/Levels/Level12.h"

#include "engine/Log.h"
#include "puzzles/LevelResourceUtil.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level12::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        // The second material qualifies the first: Spout with Fire offers a fire spout, while Fire
        // with Empty offers plain fire.
        const ILevelPalette::ElementData offered[] = {
            {nullptr, PixelMaterialId::Spout, PixelMaterialId::Fire},
            {nullptr, PixelMaterialId::Spout, PixelMaterialId::SaltWater},
            {nullptr, PixelMaterialId::Fire, PixelMaterialId::Empty},
            {nullptr, PixelMaterialId::SaltWater, PixelMaterialId::Empty},
        };
        _elementOptionPanel->ShowOnlyElements(std::span<const ILevelPalette::ElementData>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Fire);
    }
    if (_saltRequireArea) {
        if (Jobs()) _saltRequireArea->SetJobSystem(Jobs());
        if (World()) _saltRequireArea->SetUp(*World());
    } else {
        Engine::Log::Error("Level12: no salt goal widget");
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

bool Level12::CheckWinCondition(std::span<const Pixel>) {
    // A missing widget gives false at each poll, so the level still runs but can't be won.
    return _saltRequireArea && _saltRequireArea->HasEnoughElement();
}

Engine::Task<void> Level12::TutorialSequence(Engine::CancellationToken cancellation) {
    auto pickFire = GuidingPickSpoutElementSequence(PixelMaterialId::Fire, cancellation);
    co_await pickFire;
    // The pick may take the player a while, so the world is tested after it and before it is
    // dereferenced for the pointing.
    if (!World()) co_return;
    const Engine::Vector2 firePoint = CellToWorld(_guideFireSpoutPoint);
    Tutorials::HandPointingGuide* guide =
        LevelResourceUtil::SpawnHandPointingGuide(&gameObject(), firePoint.x, firePoint.y);
    if (guide) guide->DoPointing(_guideFireSpoutPoint, *World());
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        // The test looks for fire and not for a spout, so fire painted straight into the rectangle
        // also moves the hint on.
        if (CheckIfExistElement(PixelMaterialId::Fire, _fireCheckArea)) break;
    }
    if (guide) guide->Hide();

    auto pickWater = GuidingPickSpoutElementSequence(PixelMaterialId::SaltWater, cancellation);
    co_await pickWater;
    // The hand hidden after the fire step is reused here with a new target, so no second one is
    // spawned.
    if (guide) guide->DoPointing(_guideWaterSpoutPoint, *World());
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        if (CheckIfExistElement(PixelMaterialId::SaltWater, _waterCheckArea)) break;
    }
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
