#pragma once
// The destruction mode's bindings in the gameplay container: the panel, the two map lists
// ("Basic" and "Special"), the event bus, the tile view-model factory and the controller,
// which is made when the container is built so both pages exist from the start.
#include "engine/di/DiContainer.h"
#include "world/Destruction/DestructionModeItemData.h"

namespace Tessark {

class DestructionModeView;

class DestructionModeObjectInstaller : public Engine::Installer {
public:
    static constexpr const char* BasicId = "Basic";
    static constexpr const char* SpecialId = "Special";

    // Editor data.
    DestructionModeView* _view = nullptr;
    DestructionModeItemDataList _basicData;
    DestructionModeItemDataList _specialData;

    // Fills both lists from the shipped maps (logged when they cannot be read).
    void LoadContent();
    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace Tessark
