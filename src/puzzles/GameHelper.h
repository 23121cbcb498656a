#pragma once
// An authoring aid of the gameplay scene: it puts a level's goal bubble over a rectangle
// of the main world, as a level would, so that a bubble's placement can be tried out.
// Nothing in the game calls it.
#include "engine/core/GameObject.h"
#include "sim/Pixel.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::Puzzles {
class LevelGoalTextController;
}

namespace Tessark {

class GameHelper : public Engine::Component {
public:
    static constexpr const char* GoalBubbleTemplateName = "LevelGoalTextBubble";

    // Editor data.
    PixelWorld* _pixelWorld = nullptr;
    Simulator::int2 _firstPoint{};
    Simulator::int2 _secondPoint{};
    bool _isDragging = false;
    bool _doCreate = false;

    // A copy of the goal bubble template under this object, over the cells from min to max
    // of the world; none (logged) without a world or a template.
    Puzzles::LevelGoalTextController* DoSpawnGoalBubble(Simulator::int2 min, Simulator::int2 max);
};

}  // namespace Tessark
