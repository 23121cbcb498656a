/*
 * Wires the picker's parts together so that the container can build the controller from them.
 * Without a view it returns before the first binding, so none of the picker's types can be
 * resolved from here.
 */
#include "meta/Pickers/BackgroundContextInstaller.h"

#include "engine/Log.h"
#include "meta/Pickers/BackgroundController.h"

namespace Tessark::Background {

using namespace Engine;

void BackgroundContextInstaller::InstallBindings(DiContainer& container) {
    if (!_view) {
        Log::Error("BackgroundContextInstaller has no picker view; the background picker is not built");
        return;
    }
    container.Bind<BackgroundContextView>().FromInstance(*_view);
    container.Bind<std::vector<BackgroundItemDataSO>>().FromInstance(m_dataList);
    // The view models and the controller must share one service: a choice made through one
    // instance would not reach a subscriber of another.
    container.Bind<BackgroundSelectionService>().FromMethod(
        [](DiContainer& c) { return std::make_unique<BackgroundSelectionService>(c.Resolve<Models::UserData>()); });
    container.Bind<BackgroundItemViewModel::Factory>().FromMethod([](DiContainer& c) {
        return std::make_unique<BackgroundItemViewModel::Factory>(c.Resolve<Models::UserData>(),
                                                                  c.Resolve<BackgroundSelectionService>());
    });
    // Made with the container as well: the stored colour must reach the world at start.
    container.Bind<BackgroundController>().To<BackgroundController>().NonLazy();
}

}  // namespace Tessark::Background
