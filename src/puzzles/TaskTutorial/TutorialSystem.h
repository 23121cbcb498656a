#pragma once
// The root of a task-list tutorial: gathers the task components under its object in
// hierarchy order when injected, loads every task's data on its first frame and then runs
// the tasks one after another, each to the end of its routine.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/tasks/Task.h"
#include "puzzles/TaskTutorial/ITutorialTask.h"

class TutorialDataHandler;

class TutorialSystem : public Tessark::Engine::Component, public Tessark::Engine::IInjectable {
public:
    struct Setting {
        std::string id;  // the tutorial's identity and its key in the save-file store
    };

    void BaseConstruct(Tessark::Engine::DiContainer& container, TutorialDataHandler& dataHandler);
    void InjectFrom(Tessark::Engine::DiContainer& container) override;

    const std::vector<ITutorialTask*>& tasks() const { return _tutorialTasks; }

protected:
    virtual void PreStart();
    void Start() override;

private:
    Tessark::Engine::Task<void> RunTasks(Tessark::Engine::CancellationToken token);

    Tessark::Engine::DiContainer* _container = nullptr;
    std::vector<ITutorialTask*> _tutorialTasks;
};
