/*
 * Binds the scene's objects into the container and holds the player record. InstallBindings loads
 * the record from the store; pause and quit write it back to the same store through QuickSave. The
 * scene runs the installation through the small adapter that AsInstaller makes.
 */
#include "world/Installers/GameplayInstaller.h"

#include "sdk/RemoteConfigStaticValueHandler.h"
#include "shared/UI/SceneFade.h"
#include "world/AdBreak/AdBreakController.h"
#include "world/Brushes/ShapeFactory.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/PuzzleMenuUI.h"
#include "world/Hud/SimulationMenuUI.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/PixelWorld.h"

namespace Tessark {

namespace {

// FromInstance takes a reference, so a null pointer has to be filtered out before it is
// dereferenced.
template <class T>
void BindReference(Engine::DiContainer& container, T* reference) {
    if (reference) container.Bind<T>().FromInstance(*reference);
}

// Passes the installation on to the component. It holds that component by raw pointer, so the
// component must outlive it.
class ComponentInstaller final : public Engine::Installer {
public:
    explicit ComponentInstaller(GameplayInstaller& owner) : _owner(&owner) {}
    void InstallBindings(Engine::DiContainer& container) override { _owner->InstallBindings(container); }

private:
    GameplayInstaller* _owner;
};

}  // namespace

void GameplayInstaller::InstallBindings(Engine::DiContainer& container) {
    BindReference(container, _pixelWorld);
    // The shared popups pause the world through its interface.
    if (_pixelWorld) container.Bind<IWorldPause>().FromInstance(*_pixelWorld);
    BindReference(container, _simulationMenuUI);
    BindReference(container, _puzzleMenuUI);
    BindReference(container, _gameUI);
    BindReference(container, _elementOptionPanel);
    BindReference(container, _sceneFade);
    BindReference(container, _shapeFactory);
    BindReference(container, _adBreakController);

    // The member keeps the record alive after this call, and QuickSave writes this same object.
    _userData = std::make_shared<Models::UserData>(Models::UserData::Load(Store()));
    container.Bind<Models::UserData>().FromInstance(*_userData);
    // The store the record lives in, for those who write it before pause or quit.
    container.Bind<Engine::SaveFileStore>().FromInstance(Store());

    // Eager, so that the first-run flags are frozen before anything reads them.
    container.Bind<RemoteConfigStaticValueHandler>().NonLazy();
}

void GameplayInstaller::QuickSave() {
    if (_userData) _userData->Save(Store());
}

std::unique_ptr<Engine::Installer> GameplayInstaller::AsInstaller() { return std::make_unique<ComponentInstaller>(*this); }

void GameplayInstaller::OnApplicationPause(bool paused) {
    // Going into a pause saves; coming back from one writes nothing.
    if (paused) QuickSave();
}

void GameplayInstaller::OnApplicationQuit() { QuickSave(); }

}  // namespace Tessark
