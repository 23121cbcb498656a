#pragma once
// Whether the pointer is over the interface: the brushes ignore touches that land on a
// control. Every raycast target of the interface counts as the interface layer.
#include <vector>

#include "engine/ui/EventSystem.h"

namespace Project::Scripts::GameUtil {

class PointerUtil {
public:
    // The pointer (the mouse, which follows the primary touch) is over any interface hit.
    static bool IsPointerOverUIElement();
    // Every interface hit under the pointer, topmost first.
    static std::vector<Tessark::Engine::UI::RaycastResult> GetEventSystemRaycastResults();
};

}  // namespace Project::Scripts::GameUtil
