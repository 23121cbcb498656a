#include "puzzles/Tutorials/FirstRun/FirstTutorialBuilder.h"

#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "puzzles/WorldPlacement.h"
#include "shared/Localize/LocalizeElement.h"
#include "world/PixelWorld.h"

namespace Tessark::Tutorials {

using Engine::GameObject;

namespace {

HandPointing& MakeHand(GameObject& overlay, const char* name, Engine::UI::Canvas* canvas) {
    GameObject& h = overlay.CreateChild(name);
    h.rectTransform().sizeDelta = {120, 120};
    auto& image = h.AddComponent<Engine::UI::Image>();
    image.raycastTarget = false;
    auto& hand = h.AddComponent<HandPointing>();
    hand._canvas = canvas;
    hand._parentRect = &overlay;
    hand._rectTransform = &h;
    h.SetActive(false);
    return hand;
}

template <class T>
T& MakeWorldGuide(GameObject& parent, const char* name) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<Engine::SpriteRenderer>();
    T& guide = o.AddComponent<T>();
    o.SetActive(false);
    return guide;
}

}  // namespace

GameTutorialGUI& FirstTutorialBuilder::BuildOverlays(GameObject& canvasObject) {
    GameObject& overlay = canvasObject.CreateChild("GameTutorialGUI");
    overlay.rectTransform().Stretch();
    auto& gui = overlay.AddComponent<GameTutorialGUI>();
    gui.canvas = canvasObject.GetComponent<Engine::UI::Canvas>();

    // The dimming image takes every touch but those on the hole.
    GameObject& panel = overlay.CreateChild("IrisPanel");
    panel.rectTransform().Stretch();
    auto& dim = panel.AddComponent<UnmaskedImage>();
    GameObject& hole = panel.CreateChild("UnmaskHole");
    auto& unmask = hole.AddComponent<RectUnmask>();
    dim.unmask = &unmask;
    auto& iris = overlay.AddComponent<IrisShotHandler>();
    iris._canvas = gui.canvas;
    iris._panelHolder = &panel;
    iris._imgScreen = &dim;
    iris._unmaskObj = &unmask;
    iris._unmaskObjRect = &hole;
    panel.SetActive(false);
    gui.irisShotHandler = &iris;

    gui.handPointing = &MakeHand(overlay, "HandPointing", gui.canvas);
    gui.handPointingUpDown = &MakeHand(overlay, "HandPointingUpDown", gui.canvas);

    GameObject& a = overlay.CreateChild("ArrowGuide");
    a.rectTransform().sizeDelta = {80, 120};
    a.AddComponent<Engine::UI::Image>().raycastTarget = false;
    auto& arrow = a.AddComponent<ArrowGuide>();
    arrow._canvas = gui.canvas;
    arrow._parentRect = &overlay;
    arrow._rectTransform = &a;
    a.SetActive(false);
    gui.arrowGuide = &arrow;
    return gui;
}

FirstTutorial& FirstTutorialBuilder::Build(GameObject& parent, GameObject& canvasObject) {
    GameObject& root = parent.CreateChild("FirstTutorial");
    root.SetActive(false);
    auto& tutorial = root.AddComponent<FirstTutorial>();

    GameObject& stroke = root.CreateChild("HandGuide");
    stroke.CreateChild("Body").AddComponent<Engine::SpriteRenderer>();
    tutorial._handGuide = &stroke.AddComponent<HandGuide>();
    stroke.SetActive(false);
    GameObject& circle = root.CreateChild("HandDragCircle");
    circle.CreateChild("Rotate").CreateChild("Indicator").AddComponent<Engine::SpriteRenderer>();
    auto& dragCircle = circle.AddComponent<HandDragCircle>();
    dragCircle.SetRotationSpeed(2);
    circle.SetActive(false);
    tutorial._handDragCircle = &dragCircle;
    tutorial._circleDrawZoneView = &MakeWorldGuide<CircleDrawZoneView>(root, "CircleDrawZoneView");
    tutorial._rectangleDrawZoneView = &MakeWorldGuide<RectangleDrawZoneView>(root, "RectangleDrawZoneView");

    GameObject& zone3 = root.CreateChild("DrawZone3");
    zone3.AddComponent<Engine::SpriteRenderer>();
    zone3.SetActive(false);
    tutorial._drawZone3 = &zone3;
    tutorial._drawPlantPoint1 = &root.CreateChild("DrawPlantPoint1");
    tutorial._drawPlantPoint2 = &root.CreateChild("DrawPlantPoint2");

    // Above the HUD's toolbar, so that its buttons take no touch while the player draws.
    GameObject& block = canvasObject.CreateChild("BottomButtonGroupBlock");
    block.rectTransform().anchorMin = {0, 0};
    block.rectTransform().anchorMax = {1, 0};
    block.rectTransform().pivot = {0.5f, 0};
    block.rectTransform().sizeDelta = {0, BlockerHeight};
    block.AddComponent<Engine::UI::Image>().color = Engine::Color{0, 0, 0, 0};
    block.SetActive(false);
    tutorial._bottomButtonGroupBlock = &block;

    GameObject& line = canvasObject.CreateChild("EndLineText");
    line.rectTransform().sizeDelta = {900, 140};
    line.rectTransform().anchoredPosition = {0, -1200};
    auto& text = line.AddComponent<Engine::UI::Text>();
    text.text = "Now create your own world!";
    text.fontSize = 64;
    text.bold = true;
    line.AddComponent<Localize::LocalizeText>()._key = EndLineKey;
    auto& anim = line.AddComponent<ScaleInAnimText>();
    anim._rectTransform = &line;
    anim._fromAnchorPosition = {0, -1200};
    anim._toAnchorPosition = {0, 200};
    anim._stayDuration = 1.5f;
    line.SetActive(false);
    tutorial._endLineText = &anim;
    return tutorial;
}

void FirstTutorialBuilder::PlaceGuidePoints(FirstTutorial& tutorial, const PixelWorld& world) {
    const Engine::Vector2 from = world.PixelWorldToWorldPoint(PlantStrokeFrom);
    const Engine::Vector2 to = world.PixelWorldToWorldPoint(PlantStrokeTo);
    if (tutorial._drawPlantPoint1) Puzzles::SetWorldPosition(*tutorial._drawPlantPoint1, {from.x, from.y, 0});
    if (tutorial._drawPlantPoint2) Puzzles::SetWorldPosition(*tutorial._drawPlantPoint2, {to.x, to.y, 0});
    if (tutorial._drawZone3) {
        Puzzles::SetWorldPosition(*tutorial._drawZone3, {(from.x + to.x) / 2, from.y, 0});
        tutorial._drawZone3->rectTransform().localScale = {to.x - from.x, 0.5f, 1};
    }
}

}  // namespace Tessark::Tutorials
