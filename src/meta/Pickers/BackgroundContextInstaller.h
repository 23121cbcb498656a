#pragma once
// Binds the background picker into the scene's container: the page view and the colour
// list as instances, the view-model factory, the selection service, and the controller,
// made and initialized as the container is built.
#include <vector>

#include "engine/di/DiContainer.h"
#include "meta/Pickers/BackgroundContextView.h"
#include "meta/Pickers/BackgroundItemDataSO.h"

namespace Tessark::Background {

class BackgroundContextInstaller : public Engine::Installer {
public:
    BackgroundContextInstaller() = default;
    BackgroundContextInstaller(BackgroundContextView* view, std::vector<BackgroundItemDataSO> dataList)
        : _view(view), m_dataList(std::move(dataList)) {}

    // Editor data.
    BackgroundContextView* _view = nullptr;
    std::vector<BackgroundItemDataSO> m_dataList;

    // Needs Models::UserData bound in the same container (or its parent).
    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace Tessark::Background
