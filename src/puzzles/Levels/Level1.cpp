#include "puzzles/Levels/Level1.h"

#include "puzzles/LevelResourceUtil.h"

namespace Tessark::Puzzles {

void Level1::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const PixelMaterialId offered[] = {PixelMaterialId::Fire};
        _elementOptionPanel->ShowOnlyElements(std::span<const PixelMaterialId>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Fire);
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

bool Level1::CheckWinCondition(std::span<const Pixel>) {
    return !CheckIfExistElement(PixelMaterialId::Wood, {minXCheck, minYCheck, maxXCheck, maxYCheck});
}

// Ends only once tinder is somewhere in the world; this level's content holds none, so
// the tapping hand stays with the player until the house burns.
Engine::Task<void> Level1::TutorialSequence(Engine::CancellationToken cancellation) {
    const Engine::Vector2 p = CellToWorld(pointX, pointY);
    Tutorials::HandPointingGuide* guide = LevelResourceUtil::SpawnHandPointingGuide(&gameObject(), p.x, p.y);
    if (guide) guide->DoPointing(p);
    while (true) {
        auto wait = WaitCheckDefault(cancellation);
        co_await wait;
        if (CheckIfExistElement(PixelMaterialId::Tinder, GetWorldArea())) break;
    }
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
