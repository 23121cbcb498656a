/*
 * Runs a level that is won when two goal widgets both report enough of their element. The widgets
 * are looked up by object name, so that the start can hand each one the job system and the world.
 * The palette offers rock alone, already selected, and the hint points at the centre of the guide
 * rectangle until rock appears there.
 */
#include "puzzles/Levels/Level8.h"

#include "engine/Log.h"
#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelUtility.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

void Level8::ResolveReferences() {
    ResolveWidget(_checkOilRequire1, "checkOilRequire1");
    ResolveWidget(_checkOilRequire2, "checkOilRequire2");
}

void Level8::OnStart() {
    LevelController::OnStart();
    if (_elementOptionPanel) {
        const ILevelPalette::ElementData offered[] = {{nullptr, PixelMaterialId::Rock, PixelMaterialId::Empty}};
        _elementOptionPanel->ShowOnlyElements(std::span<const ILevelPalette::ElementData>(offered));
        _elementOptionPanel->SetCreateMaterial(PixelMaterialId::Rock);
    }
    for (ElementRequireArea* area : {_checkOilRequire1, _checkOilRequire2}) {
        if (!area) {
            Engine::Log::Error("Level8: a rock goal widget is missing");
            // A missing widget does not stop the start, but the win check then stays false, as it
            // needs both.
            continue;
        }
        // Handed over before SetUp, so that the widget already has it when it receives the world.
        if (Jobs()) area->SetJobSystem(Jobs());
        if (World()) area->SetUp(*World());
    }
    StartTutorial([this](Engine::CancellationToken token) { return TutorialSequence(token); });
}

bool Level8::CheckWinCondition(std::span<const Pixel>) {
    return _checkOilRequire1 && _checkOilRequire2 && _checkOilRequire1->HasEnoughElement() &&
           _checkOilRequire2->HasEnoughElement();
}

Engine::Task<void> Level8::TutorialSequence(Engine::CancellationToken cancellation) {
    auto pick = GuidingPickElementSequence(PixelMaterialId::Rock, cancellation);
    co_await pick;
    if (!World()) co_return;
    const Engine::Vector2 p = LevelUtility::PixelRectWorldCenter(_guideDrawZone, *World());
    Tutorials::HandPointingGuide* guide = LevelResourceUtil::SpawnHandPointingGuide(&gameObject(), p.x, p.y);
    if (guide) guide->DoPointing(p);
    while (true) {
        auto wait = Engine::Delay(CheckPeriod, Engine::TimeKind::Game, cancellation);
        co_await wait;
        if (CheckIfExistElement(PixelMaterialId::Rock, _guideDrawZone)) break;
    }
    if (guide) guide->Hide();
}

}  // namespace Tessark::Puzzles
