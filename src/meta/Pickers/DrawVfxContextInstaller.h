#pragma once
// Binds the trail-effect picker into the scene's container: the page view and the effect
// list as instances, the view-model factory, the selection service, and the controller,
// which is made and initialized as the container is built.
#include <vector>

#include "engine/di/DiContainer.h"
#include "meta/Pickers/DrawVfxContextView.h"
#include "meta/Pickers/DrawVfxItemData.h"

namespace Tessark::Brushes {

class DrawVfxContextInstaller : public Engine::Installer {
public:
    DrawVfxContextInstaller() = default;
    DrawVfxContextInstaller(DrawVfxContextView* contextView, std::vector<DrawVfxItemData> dataList)
        : m_contextView(contextView), m_dataList(std::move(dataList)) {}

    // Editor data.
    DrawVfxContextView* m_contextView = nullptr;
    std::vector<DrawVfxItemData> m_dataList;

    // Needs Models::UserData bound in the same container (or its parent).
    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace Tessark::Brushes
