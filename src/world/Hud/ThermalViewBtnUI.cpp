/*
 * Shows or hides the active image, and does nothing without one.
 */
#include "world/Hud/ThermalViewBtnUI.h"

namespace Tessark::UI {

void ThermalViewBtnUI::SetActive(bool isActive) {
    if (_activeImageObj) _activeImageObj->SetActive(isActive);
}

}  // namespace Tessark::UI
