#pragma once
// Builds the first-run tutorial's scene objects in code for scenes without editor data:
// the overlays of the interface canvas gathered by GameTutorialGUI (the iris, two
// pointing hands, the arrow), and the tutorial itself with its stroke and circling hands,
// zone markers, plant-stroke points, the toolbar blocker and the closing line.
#include "engine/core/GameObject.h"
#include "puzzles/Tutorials/FirstRun/FirstTutorial.h"
#include "puzzles/Tutorials/ScreenOverlays.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::Tutorials {

class FirstTutorialBuilder {
public:
    static constexpr float BlockerHeight = 240;  // the HUD's bottom toolbar
    static constexpr const char* EndLineKey = "ui_tutorial_end";
    // The plant stroke's ends, as cells of the main world.
    static constexpr Simulator::int2 PlantStrokeFrom{60, 120};
    static constexpr Simulator::int2 PlantStrokeTo{132, 120};

    // The overlays, hidden, on a full-screen child of the canvas object drawn above the HUD.
    static GameTutorialGUI& BuildOverlays(Engine::GameObject& canvasObject);

    // The tutorial on a new, inactive child of parent, its guides hidden beneath it; the
    // blocker and the closing line go on the canvas. The caller sets the collaborators (or
    // lets InjectFrom do it), calls Construct and activates the object.
    static FirstTutorial& Build(Engine::GameObject& parent, Engine::GameObject& canvasObject);

    // Places the plant stroke's points and its zone marker over the world's cells; once
    // the world has been fitted to the screen.
    static void PlaceGuidePoints(FirstTutorial& tutorial, const PixelWorld& world);
};

}  // namespace Tessark::Tutorials
