#pragma once
// Pointer routing for the interface: a raycast that returns every graphic under a screen
// point, topmost first, and the per-frame dispatch that turns the pointer's down, move and
// up into pointer-down, click, drag and pointer-up calls on the handlers found from the
// hit object upwards. A press that turns into a drag is no longer a click.
#include <vector>

#include "engine/ui/UI.h"

namespace Tessark::Engine::UI {

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
};

class EventSystem {
public:
    // Every raycast target under the point, topmost first; canvas groups that do not block
    // raycasts, inactive objects and masked-out parts are skipped.
    static std::vector<RaycastResult> RaycastAll(Vector2 screen);
    // Whether the pointer is over any raycast target now.
    static bool IsPointerOverUI();
    // Dispatches this frame's pointer input (the frame loop's input step).
    static void Process();
    static void Reset();
    static inline float dragThreshold = 10;  // screen pixels
};

}  // namespace Tessark::Engine::UI
