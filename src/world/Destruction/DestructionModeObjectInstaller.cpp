/*
 * Loads the map lists and registers what the destruction mode needs in a container. LoadContent
 * should run before the controller is made, because the controller builds its tiles from the lists
 * in its constructor.
 */
#include "world/Destruction/DestructionModeObjectInstaller.h"

#include "engine/Log.h"
#include "world/Destruction/DestructionMapLibrary.h"
#include "world/Destruction/DestructionModeController.h"
#include "world/Destruction/DestructionModeMediator.h"

namespace Tessark {

using VM = DestructionModeItemViewModel;

void DestructionModeObjectInstaller::LoadContent() {
    auto pages = DestructionMapLibrary::Load();
    if (!pages) {
        Engine::Log::Error("Destruction maps could not be read: " + pages.error());
        // On failure the two lists keep what they already held.
        return;
    }
    _basicData = std::move(pages->basic);
    _specialData = std::move(pages->special);
}

void DestructionModeObjectInstaller::InstallBindings(Engine::DiContainer& container) {
    if (!_view) {
        Engine::Log::Error("DestructionModeObjectInstaller: no DestructionModeView; the mode is not installed");
        return;
    }
    container.Bind<DestructionModeView>().FromInstance(*_view);
    container.Bind<DestructionModeItemDataList>(BasicId).FromInstance(_basicData);
    container.Bind<DestructionModeItemDataList>(SpecialId).FromInstance(_specialData);

    auto mediator = std::make_unique<DestructionModeMediator>(container, _view);
    // The reference is taken before the pointer is moved away, so both bindings below lead to the
    // same bus.
    DestructionModeMediator& bus = *mediator;
    container.Bind<DestructionModeMediator>().FromNew(std::move(mediator));
    container.Bind<Core::IMediator<DestructionModeEvent>>().FromInstance(bus);

    container.BindFactory<VM, DestructionModeItemDataPtr>([](Engine::DiContainer& c, DestructionModeItemDataPtr data) {
        // Missing services come back as null, and the view model then uses its own SDK ones.
        DestructionServices services{c.TryResolve<IFlowAds>(), c.TryResolve<IFlowAnalytics>()};
        return std::make_unique<VM>(std::move(data), c.Resolve<Models::UserData>(),
                                    c.Resolve<Core::IMediator<DestructionModeEvent>>(),
                                    c.TryResolve<DestructionModeView>(), services);
    });

    // The controller also needs Models::UserData, which is not bound here, so the container must
    // get it elsewhere.
    container.Bind<DestructionModeController>().NonLazy();
}

}  // namespace Tessark
