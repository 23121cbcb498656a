/*
 * Treats three goal widgets as one list, both when OnStart wires them to the job system and the
 * world and when CheckWinCondition polls them. No progress is kept here between polls, so all
 * three have to report enough at the same one.
 */
#include "puzzles/Levels/Level14.h"

#include "engine/Log.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level14::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Sand, PixelMaterialId::Oil, PixelMaterialId::Water};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Sand);
    }
    for (ElementRequireArea* area : {_sandRequireCheck, _oilRequireCheck, _waterRequireCheck}) {
        if (!area) {
            Engine::Log::Error("Level14: a layer goal widget is missing");
            // One missing widget doesn't stop the others from being set up, and they go on
            // counting. The level can't be won without it, though, because the win check treats a
            // null entry as not filled.
            continue;
        }
        if (Jobs()) area->SetJobSystem(Jobs());
        if (World()) area->SetUp(*World());
    }
}

bool Level14::CheckWinCondition(std::span<const Pixel>) {
    // The first null or unfilled widget ends the poll with false; reaching the end of the loop
    // means all three are satisfied.
    for (ElementRequireArea* area : {_sandRequireCheck, _oilRequireCheck, _waterRequireCheck})
        if (!area || !area->HasEnoughElement()) return false;
    return true;
}

}  // namespace Tessark::Puzzles
