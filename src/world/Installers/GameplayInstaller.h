#pragma once
// The composition root of the gameplay scene: it registers the scene's central objects by
// their concrete types, loads the player record from the save-file store and registers
// that one record, and makes the frozen first-run flags at once. It is the only writer of
// the record: on an application pause and on quit.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/store/KeyValueStore.h"
#include "shared/Models/UserData.h"

class SceneFade;

namespace Tessark {

class PixelWorld;
class AdBreakController;
namespace Brushes {
class ShapeFactory;
}
namespace UI {
class SimulationMenuUI;
class PuzzleMenuUI;
class GameUI;
class ElementOptionPanel;
}  // namespace UI

class GameplayInstaller : public Engine::Component {
public:
    // Scene references; a null one is not registered.
    PixelWorld* _pixelWorld = nullptr;
    UI::SimulationMenuUI* _simulationMenuUI = nullptr;
    UI::PuzzleMenuUI* _puzzleMenuUI = nullptr;
    UI::GameUI* _gameUI = nullptr;
    UI::ElementOptionPanel* _elementOptionPanel = nullptr;
    SceneFade* _sceneFade = nullptr;
    Brushes::ShapeFactory* _shapeFactory = nullptr;
    AdBreakController* _adBreakController = nullptr;

    // The store the record is read from and written to (the program's default when null).
    Engine::SaveFileStore* _store = nullptr;

    void InstallBindings(Engine::DiContainer& container);
    // Writes the record under "UserData"; nothing before the bindings are installed.
    void QuickSave();

    Models::UserData* userData() const { return _userData.get(); }

    // Runs this component's installation as one of the scene's installers.
    std::unique_ptr<Engine::Installer> AsInstaller();

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    Engine::SaveFileStore& Store() const { return _store ? *_store : Engine::SaveFileStore::Default(); }

    std::shared_ptr<Models::UserData> _userData;
};

}  // namespace Tessark
