/*
 * Binds the picker's parts so that the container can assemble them; without a page view it logs an
 * error and binds nothing. The selection service and the view-model factory draw on
 * Models::UserData from the container.
 */
#include "meta/Pickers/DrawVfxContextInstaller.h"

#include "engine/Log.h"
#include "meta/Pickers/DrawVfxController.h"

namespace Tessark::Brushes {

using namespace Engine;

void DrawVfxContextInstaller::InstallBindings(DiContainer& container) {
    if (!m_contextView) {
        Log::Error("DrawVfxContextInstaller has no picker view; the trail-effect picker is not built");
        return;
    }
    container.Bind<DrawVfxContextView>().FromInstance(*m_contextView);
    container.Bind<std::vector<DrawVfxItemData>>().FromInstance(m_dataList);
    container.Bind<DrawVfxSelectionService>().FromMethod(
        [](DiContainer& c) { return std::make_unique<DrawVfxSelectionService>(c.Resolve<Models::UserData>()); });
    container.Bind<DrawVfxItemViewModel::Factory>().FromMethod([](DiContainer& c) {
        return std::make_unique<DrawVfxItemViewModel::Factory>(c.Resolve<Models::UserData>(),
                                                               c.Resolve<DrawVfxSelectionService>());
    });
    // NonLazy makes the controller without a request for it; its container constructor resolves
    // what is bound above.
    container.Bind<DrawVfxController>().To<DrawVfxController>().NonLazy();
}

}  // namespace Tessark::Brushes
