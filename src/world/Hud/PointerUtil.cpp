/*
 * Raycasts the interface at the current mouse position and takes a non-empty result as the pointer
 * being over it.
 */
#include "world/Hud/PointerUtil.h"

#include "engine/input/Input.h"

namespace Project::Scripts::GameUtil {

std::vector<Tessark::Engine::UI::RaycastResult> PointerUtil::GetEventSystemRaycastResults() {
    return Tessark::Engine::UI::EventSystem::RaycastAll(Tessark::Engine::Input::mousePosition());
}

bool PointerUtil::IsPointerOverUIElement() { return !GetEventSystemRaycastResults().empty(); }

}  // namespace Project::Scripts::GameUtil
