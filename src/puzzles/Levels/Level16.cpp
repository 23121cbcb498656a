/*
 * Makes the eraser the sole tool and leaves the win to two water widgets. OnStart activates and
 * unlocks the eraser, empties the element list and wires the widgets; after that CheckWinCondition
 * just polls them.
 */
#include "puzzles/Levels/Level16.h"

#include <set>

#include "engine/Log.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level16::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        // The eraser's own click handlers make it the active tool.
        if (ILockableButton* erase = _elementOptionPanel->eraseBtn()) {
            if (Engine::UI::Button* b = erase->button()) b->onClick.Invoke();
            erase->SetLock(false);
        }
        // An empty set offers no element at all, so nothing can be painted from the palette.
        _elementOptionPanel->ShowOnlyElements(std::set<int>{});
    }
    for (ElementRequireArea* area : {_waterRequireCheck1, _waterRequireCheck2}) {
        if (!area) {
            Engine::Log::Error("Level16: a water goal widget is missing");
            // The other basin is still set up, but the win check needs both pointers and stays
            // false.
            continue;
        }
        if (Jobs()) area->SetJobSystem(Jobs());
        if (World()) area->SetUp(*World());
    }
}

bool Level16::CheckWinCondition(std::span<const Pixel>) {
    // Both basins must report enough at the same poll, as an earlier success of one isn't
    // remembered here.
    return _waterRequireCheck1 && _waterRequireCheck2 && _waterRequireCheck1->HasEnoughElement() &&
           _waterRequireCheck2->HasEnoughElement();
}

}  // namespace Tessark::Puzzles
