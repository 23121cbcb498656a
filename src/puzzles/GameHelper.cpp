/*
 * Puts a goal bubble over a rectangle of world cells; a null result means there was no world or no
 * bubble.
 */
#include "puzzles/GameHelper.h"

#include "engine/Log.h"
#include "puzzles/GoalWidgets.h"
#include "puzzles/LevelResourceUtil.h"

namespace Tessark {

Puzzles::LevelGoalTextController* GameHelper::DoSpawnGoalBubble(Simulator::int2 min, Simulator::int2 max) {
    if (!_pixelWorld) {
        Engine::Log::Error("GameHelper: no world to put a goal bubble on");
        return nullptr;
    }
    auto* bubble = Puzzles::LevelResourceUtil::SpawnGoalTextBubble(&gameObject());
    if (!bubble) return nullptr;
    // The area goes in before SetUp, so that the bubble already has it when it meets the world.
    bubble->area = {min.x, min.y, max.x, max.y};
    bubble->SetUp(*_pixelWorld);
    return bubble;
}

}  // namespace Tessark
