/*
 * Turns the world's spouts into steam sources, leaves the eraser as the tool and polls one widget
 * for the steam that gathers. OnStart does all the wiring; CheckWinCondition keeps no state.
 */
#include "puzzles/Levels/Level17.h"

#include <set>

#include "engine/Log.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level17::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        _elementOptionPanel->ShowOnlyElements(std::set<int>{});
        if (ILockableButton* erase = _elementOptionPanel->eraseBtn()) {
            if (Engine::UI::Button* b = erase->button()) b->onClick.Invoke();
            erase->SetLock(false);
        }
    }
    // The area is the whole world, so no spout rectangle has to be set in the editor.
    SetSpoutElementForArea(PixelMaterialId::Steam, GetWorldArea());
    if (_steamRequireCheck) {
        if (Jobs()) _steamRequireCheck->SetJobSystem(Jobs());
        if (World()) _steamRequireCheck->SetUp(*World());
    } else {
        Engine::Log::Error("Level17: no steam goal widget");
    }
}

bool Level17::CheckWinCondition(std::span<const Pixel>) {
    // With no widget the result is false, so the level can't be won.
    return _steamRequireCheck && _steamRequireCheck->HasEnoughElement();
}

}  // namespace Tessark::Puzzles
