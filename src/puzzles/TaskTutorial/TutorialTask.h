#pragma once
// Base of a task of a task-list tutorial: a component with its own data record of type
// T, loaded through the tutorial's data handler (a fresh T when nothing is stored) and
// saved with the whole tutorial record. The concrete task writes the routine and decides
// when it is completed and when to save.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "puzzles/TaskTutorial/ITutorialTask.h"
#include "puzzles/TaskTutorial/TutorialDataHandler.h"

template <class T>
class TutorialTask : public Tessark::Engine::Component, public ITutorialTask, public Tessark::Engine::IInjectable {
    static_assert(std::is_base_of_v<TutorialTaskData, T> && std::is_default_constructible_v<T>,
                  "task data derives from TutorialTaskData and has a parameterless constructor");

public:
    struct Setting {
        std::string id;  // the task's key inside the tutorial record
    };

    TutorialTask() = default;
    explicit TutorialTask(Setting setting) : _setting(std::move(setting)) {}

    bool isRunning() const override { return _isRunning; }
    void isRunning(bool value) override { _isRunning = value; }
    Tessark::Engine::Task<void> RunningSequence(Tessark::Engine::CancellationToken token) override = 0;
    void VerifyData() override {
        if (!_dataHandler) {
            Tessark::Engine::Log::Error("Tutorial task " + _setting.id + " has no data handler");
            return;
        }
        _data = _dataHandler->GetTaskModel<T>(_setting.id, std::make_shared<T>());
    }
    virtual void SaveData() {
        if (_dataHandler) _dataHandler->Save();
    }

    void InjectFrom(Tessark::Engine::DiContainer& container) override {
        _dataHandler = &container.Resolve<TutorialDataHandler>();
    }

    const Setting& setting() const { return _setting; }
    const std::shared_ptr<T>& data() const { return _data; }

protected:
    Setting _setting;
    TutorialDataHandler* _dataHandler = nullptr;
    std::shared_ptr<T> _data;
    bool _isRunning = false;
};
