/*
 * Assembles the tutorial's object tree in code: a child object is created, given its components,
 * and wired to its neighbours through plain pointers that stay valid only while those objects
 * live. BuildOverlays fills the canvas with the iris, hands and arrow. Build makes the world
 * guides under an inactive root and adds two more children to the canvas. PlaceGuidePoints moves
 * objects that Build created, so it has to run after it.
 */
#include "puzzles/Tutorials/FirstRun/FirstTutorialBuilder.h"

#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "puzzles/WorldPlacement.h"
#include "shared/Localize/LocalizeElement.h"
#include "world/PixelWorld.h"

namespace Tessark::Tutorials {

using Engine::GameObject;

namespace {

// A fingertip: a light disc with a dark rim, readable over any world.
std::shared_ptr<Engine::Texture2D> FingertipTexture() {
    // Drawn once, on first use, and then shared by the canvas hands and the world hands; the
    // static pointer keeps the texture alive between scenes.
    static std::shared_ptr<Engine::Texture2D> texture = [] {
        constexpr int n = 48;
        auto t = std::make_shared<Engine::Texture2D>(n, n);
        t->filterMode = Engine::FilterMode::Bilinear;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Half a pixel is added to measure from pixel centres, which keeps the disc
                // symmetric: for n = 48 the offsets run from -23.5 to 23.5.
                const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                Engine::Color32 c{0, 0, 0, 0};
                // The disc ends at distance 23, its rim covers 18 to 23, and the rest stays clear.
                // The one-pixel margin to the texture's border lets bilinear filtering soften the
                // edge instead of cutting it.
                if (d <= n / 2.0f - 1) c = d >= n / 2.0f - 6 ? Engine::Color32{30, 30, 40, 230} : Engine::Color32{255, 255, 255, 220};
                t->SetPixel(x, y, c);
            }
        t->Apply();
        return t;
    }();
    return texture;
}

HandPointing& MakeHand(GameObject& overlay, const char* name, Engine::UI::Canvas* canvas) {
    GameObject& h = overlay.CreateChild(name);
    h.rectTransform().sizeDelta = {120, 120};
    auto& image = h.AddComponent<Engine::UI::Image>();
    // The hand lies over the control it points at and would otherwise take the touch meant for it.
    image.raycastTarget = false;
    image.sprite = Engine::Sprite::Create(FingertipTexture());
    auto& hand = h.AddComponent<HandPointing>();
    hand._canvas = canvas;
    // ShowPointing converts screen points into this rectangle's space and writes the result as the
    // hand's position, so this must be the hand's real parent.
    hand._parentRect = &overlay;
    hand._rectTransform = &h;
    h.SetActive(false);
    return hand;
}

// A zone mark: a faint fill, round or square, one world unit across.
std::shared_ptr<Engine::Sprite> ZoneSprite(bool round) {
    // Also passed as the pixels per unit, so 64 pixels make exactly one world unit.
    // CircleDrawZoneView relies on that when it uses a diameter directly as scale.
    constexpr int n = 64;
    auto t = std::make_shared<Engine::Texture2D>(n, n);
    t->filterMode = Engine::FilterMode::Bilinear;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            // Squared distances are compared, which saves a root: the limit is 32 * 32 = 1024, so
            // a corner pixel at 1984.5 stays clear and a mid-edge pixel at 992.5 is filled.
            const bool inside = !round || dx * dx + dy * dy <= (n / 2.0f) * (n / 2.0f);
            t->SetPixel(x, y, inside ? Engine::Color32{255, 230, 120, 70} : Engine::Color32{0, 0, 0, 0});
        }
    t->Apply();
    return Engine::Sprite::Create(t, {0.5f, 0.5f}, n);
}

template <class T>
T& MakeWorldGuide(GameObject& parent, const char* name, bool round) {
    GameObject& o = parent.CreateChild(name);
    // The renderer goes on before the guide, whose Awake looks for one on this same object.
    o.AddComponent<Engine::SpriteRenderer>().sprite = ZoneSprite(round);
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
    // The hole is a child of the panel because the iris places it in the panel's local space; it
    // also disappears together with the panel.
    GameObject& hole = panel.CreateChild("UnmaskHole");
    auto& unmask = hole.AddComponent<RectUnmask>();
    dim.unmask = &unmask;
    // The handler sits on the overlay, not on the panel it switches, so hiding the panel leaves
    // the handler itself active.
    auto& iris = overlay.AddComponent<IrisShotHandler>();
    iris._canvas = gui.canvas;
    iris._panelHolder = &panel;
    iris._imgScreen = &dim;
    iris._unmaskObj = &unmask;
    iris._unmaskObjRect = &hole;
    panel.SetActive(false);
    gui.irisShotHandler = &iris;

    gui.handPointing = &MakeHand(overlay, "HandPointing", gui.canvas);
    // A second object with its own routine, so either hand can be shown or hidden without
    // disturbing the other.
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
    // Switched off before any component is added, so nothing beneath the root is active while its
    // pointers are still being set.
    root.SetActive(false);
    auto& tutorial = root.AddComponent<FirstTutorial>();

    GameObject& stroke = root.CreateChild("HandGuide");
    // The name "Body" is what HandGuide looks up when its pointer is unset, and the stroke moves
    // this child rather than the guide. At 400 pixels per unit the 48-pixel fingertip is 0.12
    // units wide.
    stroke.CreateChild("Body").AddComponent<Engine::SpriteRenderer>().sprite =
        Engine::Sprite::Create(FingertipTexture(), {0.5f, 0.5f}, 400);
    tutorial._handGuide = &stroke.AddComponent<HandGuide>();
    stroke.SetActive(false);
    GameObject& circle = root.CreateChild("HandDragCircle");
    // HandDragCircle finds these children by name. It moves "Rotate" around the circle, and the
    // sprite on "Indicator" follows as its child.
    circle.CreateChild("Rotate").CreateChild("Indicator").AddComponent<Engine::SpriteRenderer>().sprite =
        Engine::Sprite::Create(FingertipTexture(), {0.5f, 0.5f}, 400);
    auto& dragCircle = circle.AddComponent<HandDragCircle>();
    // Two degrees per rendered frame make a full turn in 180 frames, or three seconds at 60 frames
    // per second.
    dragCircle.SetRotationSpeed(2);
    circle.SetActive(false);
    tutorial._handDragCircle = &dragCircle;
    tutorial._circleDrawZoneView = &MakeWorldGuide<CircleDrawZoneView>(root, "CircleDrawZoneView", true);
    tutorial._rectangleDrawZoneView = &MakeWorldGuide<RectangleDrawZoneView>(root, "RectangleDrawZoneView", false);

    GameObject& zone3 = root.CreateChild("DrawZone3");
    zone3.AddComponent<Engine::SpriteRenderer>();
    zone3.SetActive(false);
    tutorial._drawZone3 = &zone3;
    // Bare position markers without a renderer; they get their real places in PlaceGuidePoints.
    tutorial._drawPlantPoint1 = &root.CreateChild("DrawPlantPoint1");
    tutorial._drawPlantPoint2 = &root.CreateChild("DrawPlantPoint2");

    // Above the HUD's toolbar, so that its buttons take no touch while the player draws.
    GameObject& block = canvasObject.CreateChild("BottomButtonGroupBlock");
    // The anchors span the canvas's bottom edge, so a width delta of 0 means full width, and the
    // bottom pivot makes the strip grow upwards by BlockerHeight.
    block.rectTransform().anchorMin = {0, 0};
    block.rectTransform().anchorMax = {1, 0};
    block.rectTransform().pivot = {0.5f, 0};
    block.rectTransform().sizeDelta = {0, BlockerHeight};
    // Alpha 0 keeps the strip invisible. Its raycastTarget is left alone, unlike on the hands,
    // because taking touches is its purpose.
    block.AddComponent<Engine::UI::Image>().color = Engine::Color{0, 0, 0, 0};
    block.SetActive(false);
    tutorial._bottomButtonGroupBlock = &block;

    GameObject& line = canvasObject.CreateChild("EndLineText");
    line.rectTransform().sizeDelta = {900, 140};
    // Must equal _fromAnchorPosition below: DoAnim resets the scale but not the position, so the
    // first flight starts from wherever the line stands.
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

// Each pointer is checked on its own, so a tutorial with only some of these objects still gets the
// rest placed.
void FirstTutorialBuilder::PlaceGuidePoints(FirstTutorial& tutorial, const PixelWorld& world) {
    const Engine::Vector2 from = world.PixelWorldToWorldPoint(PlantStrokeFrom);
    const Engine::Vector2 to = world.PixelWorldToWorldPoint(PlantStrokeTo);
    if (tutorial._drawPlantPoint1) Puzzles::SetWorldPosition(*tutorial._drawPlantPoint1, {from.x, from.y, 0});
    if (tutorial._drawPlantPoint2) Puzzles::SetWorldPosition(*tutorial._drawPlantPoint2, {to.x, to.y, 0});
    if (tutorial._drawZone3) {
        // The marker is centred between the ends, column 96 for 60 and 132. It takes its height
        // from the first end alone, which works because both ends share row 120.
        Puzzles::SetWorldPosition(*tutorial._drawZone3, {(from.x + to.x) / 2, from.y, 0});
        // The world distance between the ends becomes the horizontal scale, so PlantStrokeTo has
        // to stay to the right of PlantStrokeFrom.
        tutorial._drawZone3->rectTransform().localScale = {to.x - from.x, 0.5f, 1};
    }
}

}  // namespace Tessark::Tutorials
