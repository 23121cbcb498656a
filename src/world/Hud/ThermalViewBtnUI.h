#pragma once
// The look of the HUD's thermal-view button: its active image shows while the world draws
// its heat view.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tessark::UI {

class ThermalViewBtnUI : public Engine::Component {
public:
    // Scene references.
    Engine::UI::Button* button = nullptr;
    Engine::GameObject* _activeImageObj = nullptr;

    void SetActive(bool isActive);
};

}  // namespace Tessark::UI
