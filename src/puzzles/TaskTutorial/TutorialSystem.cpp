#include "puzzles/TaskTutorial/TutorialSystem.h"

#include "puzzles/TaskTutorial/TutorialDataHandler.h"

using namespace Tessark::Engine;

namespace {
// Injection runs before the scene counts as active, so activity is judged by the
// objects' own flags below the tutorial's object.
void CollectTasks(const GameObject& object, std::vector<ITutorialTask*>& out) {
    if (!object.activeSelf()) return;
    for (const auto& component : object.components())
        if (auto* task = dynamic_cast<ITutorialTask*>(component.get()); task && !object.IsDestroyPending())
            out.push_back(task);
    for (size_t i = 0; i < object.childCount(); ++i) CollectTasks(object.GetChild(i), out);
}
}  // namespace

void TutorialSystem::InjectFrom(DiContainer& container) {
    BaseConstruct(container, container.Resolve<TutorialDataHandler>());
}

void TutorialSystem::BaseConstruct(DiContainer& container, TutorialDataHandler& dataHandler) {
    (void)dataHandler;
    _container = &container;
    _tutorialTasks.clear();
    CollectTasks(gameObject(), _tutorialTasks);
    for (ITutorialTask* task : _tutorialTasks)
        if (auto* injectable = dynamic_cast<IInjectable*>(task)) injectable->InjectFrom(container);
}

void TutorialSystem::PreStart() {
    for (ITutorialTask* task : _tutorialTasks) task->VerifyData();
}

void TutorialSystem::Start() {
    PreStart();
    StartRoutine([this](CancellationToken token) { return RunTasks(std::move(token)); });
}

Task<void> TutorialSystem::RunTasks(CancellationToken token) {
    // The list is fixed at injection; a copy keeps the order even if it is touched later.
    std::vector<ITutorialTask*> tasks = _tutorialTasks;
    for (ITutorialTask* task : tasks) {
        task->isRunning(true);
        auto sequence = task->RunningSequence(token);
        co_await sequence;
        task->isRunning(false);
    }
}
