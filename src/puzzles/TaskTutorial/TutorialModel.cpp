/*
 * Converts a tutorial record to and from JSON, writing each task's entry by its state: raw, typed
 * or null.
 */
#include "puzzles/TaskTutorial/TutorialModel.h"

#include <stdexcept>

void to_json(nlohmann::json& out, const TutorialModel& model) {
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [taskId, entry] : model.taskModelMap()) {
        if (!entry.decoded) {
            map[taskId] = entry.stored;
        } else if (entry.data) {
            nlohmann::json data = nlohmann::json::object();
            entry.data->ToJson(data);
            map[taskId] = std::move(data);
        } else {
            // Null keeps the task's key in the record, so the next run finds an entry without data
            // rather than no entry.
            map[taskId] = nullptr;
        }
    }
    out = nlohmann::json{{"id", model.id}, {"_taskModelMap", std::move(map)}};
}

void from_json(const nlohmann::json& in, TutorialModel& model) {
    if (!in.is_object()) throw std::invalid_argument("a tutorial record must be an object");
    model.id = in.contains("id") ? in.at("id").get<std::string>() : std::string{};
    model._taskModelMap.clear();
    auto map = in.find("_taskModelMap");
    if (map == in.end() || !map->is_object()) return;
    // Nothing is decoded here, since the task's type is unknown until it asks.
    for (const auto& [taskId, stored] : map->items()) model._taskModelMap[taskId] = {nullptr, stored, false};
}
