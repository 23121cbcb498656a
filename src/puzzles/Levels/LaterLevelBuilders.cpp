/*
 * Fills the table that turns a level name into a ready level component. Each builder attaches its
 * class to the given level object, copies the template's values into the component's fields
 * through the reader, and returns a pointer to that component. The key passed to the reader
 * matches the field's spelling, so renaming one side means renaming the other and the template
 * data with it.
 */
#include "puzzles/Levels/LaterLevelBuilders.h"

#include "puzzles/Levels/Level10.h"
#include "puzzles/Levels/Level11.h"
#include "puzzles/Levels/Level12.h"
#include "puzzles/Levels/Level13.h"
#include "puzzles/Levels/Level14.h"
#include "puzzles/Levels/Level15.h"
#include "puzzles/Levels/Level16.h"
#include "puzzles/Levels/Level17.h"
#include "puzzles/Levels/Level18.h"
#include "puzzles/Levels/Level19.h"

namespace Tessark::Puzzles {

// Assignment through the index operator replaces a builder already stored under the same name, so
// calling this twice leaves one entry per level. The lambdas capture nothing and can outlive this
// call; the object and the reader are used only while a builder runs.
void AddLaterLevelBuilders(std::map<std::string, LevelTemplateLoader::Builder>& b) {
    using Root = Engine::GameObject;
    using Reader = LevelTemplateReader;
    // These values must be in place before OnStart, which spawns the nuke at the point read here.
    // The guide zone serves twice: it limits where the player may draw, and its size sets how much
    // wood the hint waits for.
    b["Level10"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level10>();
        l._checkHasRustZone = r.Rect("_checkHasRustZone");
        l._spawnNukePoint = r.Point("_spawnNukePoint");
        l._guideDrawZone = r.Rect("_guideDrawZone");
        return &l;
    };
    // The three points are independent: each gets its own tapping hand, and the hint shows them
    // together.
    b["Level11"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level11>();
        l._checkEmptyZone = r.Rect("_checkEmptyZone");
        l._handPointingGuide1 = r.Point("_handPointingGuide1");
        l._handPointingGuide2 = r.Point("_handPointingGuide2");
        l._handPointingGuide3 = r.Point("_handPointingGuide3");
        return &l;
    };
    // Plain points and rectangles come from the reader alone, while a require area also takes the
    // level object.
    b["Level12"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level12>();
        l._guideFireSpoutPoint = r.Point("_guideFireSpoutPoint");
        l._fireCheckArea = r.Rect("_fireCheckArea");
        l._guideWaterSpoutPoint = r.Point("_guideWaterSpoutPoint");
        l._waterCheckArea = r.Rect("_waterCheckArea");
        l._saltRequireArea = r.RequireArea("_saltRequireArea", root);
        return &l;
    };
    b["Level13"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level13>();
        l._guidePoint = r.Point("_guidePoint");
        l._checkFireZone = r.Rect("_checkFireZone");
        return &l;
    };
    // Three goals on one level object, told apart by their keys alone.
    b["Level14"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level14>();
        l._sandRequireCheck = r.RequireArea("_sandRequireCheck", root);
        l._oilRequireCheck = r.RequireArea("_oilRequireCheck", root);
        l._waterRequireCheck = r.RequireArea("_waterRequireCheck", root);
        return &l;
    };
    // The one builder here that reads a count area next to a require area; both are given the
    // level object.
    b["Level15"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level15>();
        l._guideDrawArea = r.Rect("_guideDrawArea");
        l._dirtRequireCheck = r.RequireArea("_dirtRequireCheck", root);
        l._elementCountArea = r.CountArea("_elementCountArea", root);
        return &l;
    };
    // Two goals of the same kind: the digit at the end of the key keeps them apart.
    b["Level16"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level16>();
        l._waterRequireCheck1 = r.RequireArea("_waterRequireCheck1", root);
        l._waterRequireCheck2 = r.RequireArea("_waterRequireCheck2", root);
        return &l;
    };
    b["Level17"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level17>();
        l._steamRequireCheck = r.RequireArea("_steamRequireCheck", root);
        return &l;
    };
    b["Level18"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level18>();
        l._rootRequireArea = r.RequireArea("_rootRequireArea", root);
        return &l;
    };
    b["Level19"] = [](Root& root, Reader& r) -> LevelController* {
        auto& l = root.AddComponent<Level19>();
        l._cloudGuideZone = r.Rect("_cloudGuideZone");
        l._waterRequireArea = r.RequireArea("_waterRequireArea", root);
        return &l;
    };
}

}  // namespace Tessark::Puzzles
