#pragma once
// Spawns the levels' guide visuals from their named templates: each spawner copies the
// template under a parent, takes the guide component of the copy and puts it at a world
// position. Templates are registered by name once the game's resources are built; a
// missing template or component is a logged error and gives nullptr.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "puzzles/Tutorials/WorldGuides.h"

namespace Tessark::Puzzles {

class LevelGoalTextController;

class LevelResourceUtil {
public:
    static inline constexpr std::string_view HandGuideName = "HandGuide";
    static inline constexpr std::string_view HandPointingGuideName = "HandPointingGuide";
    static inline constexpr std::string_view HandDragCircleName = "HandDragCircle";
    static inline constexpr std::string_view CircleZoneViewName = "CircleDrawZoneView";
    static inline constexpr std::string_view RectangleDrawViewName = "RectangleDrawZoneView";
    static inline constexpr std::string_view GoalTextBubbleName = "LevelGoalTextBubble";

    // The template is kept by pointer: it must outlive every spawn (null removes it).
    static void RegisterTemplate(std::string_view name, const Engine::GameObject* original);
    static void ClearTemplates();

    static Tutorials::HandGuide* SpawnHandGuide(Engine::GameObject* parent, float x, float y);
    static Tutorials::HandPointingGuide* SpawnHandPointingGuide(Engine::GameObject* parent, float x, float y);
    static Tutorials::HandDragCircle* SpawnHandDragCircle(Engine::GameObject* parent, float x, float y);
    static Tutorials::CircleDrawZoneView* SpawnCircleZoneView(Engine::GameObject* parent, float x, float y);
    static Tutorials::RectangleDrawZoneView* SpawnRectangleDrawView(Engine::GameObject* parent, float x, float y);
    // A goal bubble, still to be given its area and set up.
    static LevelGoalTextController* SpawnGoalTextBubble(Engine::GameObject* parent);

private:
    template <class T>
    static T* Spawn(std::string_view name, Engine::GameObject* parent, float x, float y);
};

}  // namespace Tessark::Puzzles
