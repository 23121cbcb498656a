/*
 * Runs the level from palette setup through the hint to the win test. OnStart offers a single
 * material and starts the tutorial coroutine, which ends on the first tinder found anywhere in the
 * world. The win test works apart from the hint, on the buffer handed to it.
 */
#include "puzzles/Levels/Level0.h"

#include "puzzles/Level0Query.h"
#include "puzzles/LevelResourceUtil.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level0::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Tinder);
        const PixelMaterialId offered[] = {PixelMaterialId::Tinder};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

bool Level0::CheckWinCondition(std::span<const Pixel> pixelBuffer) {
    // Ties the level's constants to the query's: changing the first column or the step on one side
    // alone stops the build.
    static_assert(_minX == Level0WoodFirstColumn && _step == 8);
    return !Level0AreaHoldsWood(pixelBuffer, PixelWorld::width, PixelWorld::height, Jobs());
}

Engine::Task<void> Level0::TutorialSequence(Engine::CancellationToken cancellation) {
    const Engine::Vector2 from = CellToWorld(_guideX, _guideY);
    const Engine::Vector2 to = CellToWorld(_guideToX, _guideToY);
    // The hand strokes level along row 75, from column 30 to column 105. Without a guide the loop
    // below still waits for tinder.
    Tutorials::HandGuide* guide = LevelResourceUtil::SpawnHandGuide(&gameObject(), from.x, from.y);
    if (guide) guide->DoMove(from, to);
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        if (CheckIfExistElement(PixelMaterialId::Tinder, GetWorldArea())) break;
    }
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
