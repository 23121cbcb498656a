/*
 * Sets the spouts in one rectangle to fire and watches another for the outcome. The hint and the
 * win check both read _campfireArea but look for different materials: fire arriving there ends the
 * hint, and the last wood disappearing wins the level.
 */
#include "puzzles/Levels/Level2.h"

#include "puzzles/LevelResourceUtil.h"

namespace Tessark::Puzzles {

void Level2::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Plant};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Plant);
    }
    SetSpoutElementForArea(PixelMaterialId::Fire, _fireSpoutArea);
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

bool Level2::CheckWinCondition(std::span<const Pixel>) {
    // Absence is the goal and no poll is skipped, so the rectangle must cover wood from the first
    // poll on; one without wood would win at once.
    return !CheckIfExistElement(PixelMaterialId::Wood, _campfireArea);
}

Engine::Task<void> Level2::TutorialSequence(Engine::CancellationToken cancellation) {
    // The editor points are cells, while the hand moves in world coordinates, so both ends are
    // converted before it is spawned.
    const Engine::Vector2 from = CellToWorld(_handGuidePoint1);
    const Engine::Vector2 to = CellToWorld(_handGuidePoint2);
    Tutorials::HandGuide* guide = LevelResourceUtil::SpawnHandGuide(&gameObject(), from.x, from.y);
    if (guide) guide->DoMove(from, to);
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        if (CheckIfExistElement(PixelMaterialId::Fire, _campfireArea)) break;
    }
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
