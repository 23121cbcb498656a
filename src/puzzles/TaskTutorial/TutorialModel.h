#pragma once
// The stored record of one task-list tutorial: its id and the data of each task by task
// id. Data read from storage stays in its stored form until a task asks for it as its
// own type, so the data of tasks that did not ask in this run is written back unchanged.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "puzzles/TaskTutorial/TutorialTaskData.h"

class TutorialModel {
public:
    // One task's data: typed once a task asked for it, else the stored JSON.
    struct Entry {
        std::shared_ptr<TutorialTaskData> data;
        nlohmann::json stored;
        bool decoded = true;
    };
    using TaskModelMap = std::map<std::string, Entry>;

    TutorialModel() = default;
    explicit TutorialModel(std::string id) : id(std::move(id)) {}

    std::string id;
    TaskModelMap& taskModelMap() { return _taskModelMap; }
    const TaskModelMap& taskModelMap() const { return _taskModelMap; }

private:
    friend void from_json(const nlohmann::json& in, TutorialModel& model);
    TaskModelMap _taskModelMap;
};

void to_json(nlohmann::json& out, const TutorialModel& model);
// A record without a map gets an empty one; a value that is no object throws.
void from_json(const nlohmann::json& in, TutorialModel& model);
