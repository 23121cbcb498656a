#pragma once
// What the task-list runner needs of a task: make sure its data is loaded, run its
// routine, and be told whether it is the one running.
#include "engine/tasks/Task.h"

class ITutorialTask {
public:
    virtual ~ITutorialTask() = default;
    virtual void VerifyData() = 0;
    virtual Tessark::Engine::Task<void> RunningSequence(Tessark::Engine::CancellationToken token) = 0;
    virtual bool isRunning() const = 0;
    virtual void isRunning(bool value) = 0;
};
