/*
 * Keeps a table of templates by name and makes guide visuals by copying them. Each public spawner
 * passes its fixed name and component type to Spawn, which looks up the template, copies it under
 * the parent, fetches the component and moves the copy. A template must be registered before its
 * first spawn, and callers must be ready for nullptr.
 */
#include "puzzles/LevelResourceUtil.h"

#include "puzzles/GoalWidgets.h"

#include <map>

#include "engine/Log.h"
#include "puzzles/WorldPlacement.h"

namespace Tessark::Puzzles {

namespace {
// The table is built on first use, so registration does not depend on static initialisation order.
// std::less<> lets find take a string_view without building a string.
std::map<std::string, const Engine::GameObject*, std::less<>>& Templates() {
    static std::map<std::string, const Engine::GameObject*, std::less<>> templates;
    return templates;
}
}  // namespace

void LevelResourceUtil::RegisterTemplate(std::string_view name, const Engine::GameObject* original) {
    // Registering a name again replaces its template, and null for an unknown name does nothing.
    if (original) Templates()[std::string(name)] = original;
    else if (auto it = Templates().find(name); it != Templates().end()) Templates().erase(it);
}

void LevelResourceUtil::ClearTemplates() { Templates().clear(); }

// T must be a complete type here, which is why GoalWidgets.h is included for the bubble that the
// header only declares.
template <class T>
T* LevelResourceUtil::Spawn(std::string_view name, Engine::GameObject* parent, float x, float y) {
    auto it = Templates().find(name);
    if (it == Templates().end()) {
        Engine::Log::Error("No guide template named " + std::string(name));
        return nullptr;
    }
    Engine::GameObject& copy = Engine::Instantiate(*it->second, parent);
    T* component = copy.GetComponent<T>();
    if (!component) {
        Engine::Log::Error("The template " + std::string(name) + " has no guide of its type");
        return nullptr;
    }
    // The position is set in world space after parenting, so x and y are not offsets from the
    // parent.
    SetWorldPosition(copy, {x, y, 0});
    return component;
}

Tutorials::HandGuide* LevelResourceUtil::SpawnHandGuide(Engine::GameObject* parent, float x, float y) {
    return Spawn<Tutorials::HandGuide>(HandGuideName, parent, x, y);
}
Tutorials::HandPointingGuide* LevelResourceUtil::SpawnHandPointingGuide(Engine::GameObject* parent, float x, float y) {
    return Spawn<Tutorials::HandPointingGuide>(HandPointingGuideName, parent, x, y);
}
Tutorials::HandDragCircle* LevelResourceUtil::SpawnHandDragCircle(Engine::GameObject* parent, float x, float y) {
    return Spawn<Tutorials::HandDragCircle>(HandDragCircleName, parent, x, y);
}
Tutorials::CircleDrawZoneView* LevelResourceUtil::SpawnCircleZoneView(Engine::GameObject* parent, float x, float y) {
    return Spawn<Tutorials::CircleDrawZoneView>(CircleZoneViewName, parent, x, y);
}
Tutorials::RectangleDrawZoneView* LevelResourceUtil::SpawnRectangleDrawView(Engine::GameObject* parent, float x,
                                                                            float y) {
    return Spawn<Tutorials::RectangleDrawZoneView>(RectangleDrawViewName, parent, x, y);
}

LevelGoalTextController* LevelResourceUtil::SpawnGoalTextBubble(Engine::GameObject* parent) {
    // The origin is only a starting place, since the bubble's SetUp moves it over its area.
    return Spawn<LevelGoalTextController>(GoalTextBubbleName, parent, 0, 0);
}

}  // namespace Tessark::Puzzles
