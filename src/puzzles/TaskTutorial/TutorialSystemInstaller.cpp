/*
 * Registers the tutorial's setting, handler and component in the container; the handler's factory
 * resolves the bound setting instead of reading the installer's field.
 */
#include "puzzles/TaskTutorial/TutorialSystemInstaller.h"

#include <memory>

#include "engine/Log.h"
#include "puzzles/TaskTutorial/TutorialDataHandler.h"

using namespace Tessark::Engine;

void TutorialSystemInstaller::InstallBindings(DiContainer& container) {
    container.Bind<TutorialSystem::Setting>().FromInstance(_setting);
    container.Bind<TutorialDataHandler>().FromMethod([](DiContainer& c) {
        return std::make_unique<TutorialDataHandler>(c.Resolve<TutorialSystem::Setting>());
    });
    // Without the component an error is logged, and the other two bindings stay in place.
    if (auto* system = _object->GetComponent<TutorialSystem>())
        container.Bind<TutorialSystem>().FromInstance(*system);
    else
        Log::Error("No tutorial component on " + _object->name());
}
