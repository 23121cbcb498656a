#pragma once
// The stored data of one tutorial task: the base holds whether the task is completed,
// a task type derives its own record and carries its extra fields through the two JSON
// hooks, calling the base's first.
#include <nlohmann/json.hpp>

class TutorialTaskData {
public:
    virtual ~TutorialTaskData() = default;
    bool isCompleted = false;

    virtual void ToJson(nlohmann::json& out) const { out["isCompleted"] = isCompleted; }
    // Throws nlohmann::json::exception when a field has the wrong type.
    virtual void FromJson(const nlohmann::json& in) {
        if (in.contains("isCompleted")) isCompleted = in.at("isCompleted").get<bool>();
    }
};
