#pragma once
// Holds one tutorial's stored record for the life of its container: loads it from the
// save-file store under the tutorial's id, hands each task its data as the task's own
// type, and writes the whole record back when a task saves.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "puzzles/TaskTutorial/TutorialModel.h"
#include "puzzles/TaskTutorial/TutorialSystem.h"

class TutorialDataHandler {
public:
    // Loads the record; store defaults to the game's save-file store.
    explicit TutorialDataHandler(TutorialSystem::Setting setting, Tessark::Engine::SaveFileStore* store = nullptr);

    void Save();

    // The task's stored data, or dataDefault added under id when there is none. Stored
    // data of another type is a type error (std::logic_error) raised to the caller.
    template <class T>
    std::shared_ptr<T> GetTaskModel(const std::string& id, std::shared_ptr<T> dataDefault);

    const TutorialModel& model() const { return _model; }

private:
    bool Decode(const std::string& id, TutorialModel::Entry& entry, std::shared_ptr<TutorialTaskData> fresh);
    Tessark::Engine::SaveFileStore& store() const;

    TutorialModel _model;
    TutorialSystem::Setting _setting;
    Tessark::Engine::SaveFileStore* _store;
};

template <class T>
std::shared_ptr<T> TutorialDataHandler::GetTaskModel(const std::string& id, std::shared_ptr<T> dataDefault) {
    static_assert(std::is_base_of_v<TutorialTaskData, T>, "task data derives from TutorialTaskData");
    auto& map = _model.taskModelMap();
    if (auto it = map.find(id); it != map.end()) {
        TutorialModel::Entry& entry = it->second;
        if (entry.decoded || Decode(id, entry, std::make_shared<T>())) {
            if (!entry.data) return nullptr;
            if (auto typed = std::dynamic_pointer_cast<T>(entry.data)) return typed;
            throw std::logic_error("Tutorial task " + id + " holds data of another type");
        }
    }
    if (!dataDefault) Tessark::Engine::Log::Error("Tutorial model not exist yet but default data is null motherForker");
    map[id] = {dataDefault, {}, true};
    return dataDefault;
}
