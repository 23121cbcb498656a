/*
 * Resolves and wires a single water widget, which then serves two purposes: CheckWinCondition asks
 * whether it has enough, and the hint asks whether it has counted anything yet. The first drops
 * therefore end the hint long before a full glass wins.
 */
#include "puzzles/Levels/Level3.h"

#include "engine/Log.h"
#include "puzzles/LevelResourceUtil.h"

namespace Tessark::Puzzles {

void Level3::ResolveReferences() {
    // The widget is looked up under this name, which has to stay in step with the name used in the
    // level's data.
    ResolveWidget(_waterRequireArea, "waterRequireArea");
}

void Level3::OnStart() {
    LevelController::OnStart();
    // Setup needs both the widget and the world. A missing widget is logged; a missing world just
    // skips the setup.
    if (_waterRequireArea && World()) {
        if (Jobs()) _waterRequireArea->SetJobSystem(Jobs());
        _waterRequireArea->SetUp(*World());
    } else if (!_waterRequireArea) {
        Engine::Log::Error("Level3: no water goal widget");
    }
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Water};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Water);
    }
    // The flag is never stored: the hint comes back on every play.
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); }, false);
}

bool Level3::CheckWinCondition(std::span<const Pixel>) {
    return _waterRequireArea && _waterRequireArea->HasEnoughElement();
}

Engine::Task<void> Level3::TutorialSequence(Engine::CancellationToken cancellation) {
    const Engine::Vector2 p = CellToWorld(_drawPointHint);
    // Dividing by a float keeps the fraction: a radius of 150 becomes 1.5 world units.
    const float r = static_cast<float>(_radiusHint) / 100.0f;
    Tutorials::HandDragCircle* hand = LevelResourceUtil::SpawnHandDragCircle(&gameObject(), p.x, p.y);
    if (hand) {
        // The hand circles at 85 percent of the radius, inside the edge of the drawn zone. With r
        // at 2.0 it moves at 1.7.
        hand->SetView(p, r * 0.85f);
        hand->SetRotationSpeed(2.5f);
    }
    Tutorials::CircleDrawZoneView* zone = LevelResourceUtil::SpawnCircleZoneView(&gameObject(), p.x, p.y);
    if (zone) zone->SetDrawZone(p, r);
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        // Any count above zero is enough here, and a missing widget keeps the hint up until it is
        // cancelled.
        if (_waterRequireArea && _waterRequireArea->TotalElement() > 0) break;
    }
    if (hand) hand->Hide();
    if (zone) zone->Hide();
}

}  // namespace Tessark::Puzzles
