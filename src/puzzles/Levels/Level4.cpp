/*
 * Resolves a fire widget, wires it in OnStart and polls it for the win. The hint doesn't use that
 * widget: it watches its own rectangle, _hintDetectFireArea, so the place that ends the hint can
 * differ from the area the goal counts.
 */
#include "puzzles/Levels/Level4.h"

#include "engine/Log.h"
#include "puzzles/LevelResourceUtil.h"

namespace Tessark::Puzzles {

void Level4::ResolveReferences() {
    ResolveWidget(_elementRequireArea, "elementRequireArea");
}

void Level4::OnStart() {
    LevelController::OnStart();
    // The widget is set up only when a world exists, since SetUp takes it by reference. The error
    // is kept for the case where the widget itself is null.
    if (_elementRequireArea && World()) {
        if (Jobs()) _elementRequireArea->SetJobSystem(Jobs());
        _elementRequireArea->SetUp(*World());
    } else if (!_elementRequireArea) {
        Engine::Log::Error("Level4: no fire goal widget");
    }
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Fire};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Fire);
    }
    // The flag is never stored: the hint comes back on every play.
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); }, false);
}

bool Level4::CheckWinCondition(std::span<const Pixel>) {
    return _elementRequireArea && _elementRequireArea->HasEnoughElement();
}

Engine::Task<void> Level4::TutorialSequence(Engine::CancellationToken cancellation) {
    // The editor value is a cell, and both the spawn and the pointing use its world position.
    const Engine::Vector2 p = CellToWorld(_hintBurnPoint);
    Tutorials::HandPointingGuide* guide = LevelResourceUtil::SpawnHandPointingGuide(&gameObject(), p.x, p.y);
    if (guide) guide->DoPointing(p);
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        // A single find of fire ends the hint; how much is burning matters only to the win check.
        if (CheckIfExistElement(PixelMaterialId::Fire, _hintDetectFireArea)) break;
    }
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
