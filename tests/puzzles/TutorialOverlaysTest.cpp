/*
 * Checks the tutorial overlays on a 270 by 480 screen: a dimming image with a movable hole, a
 * pulsing hand and a shuttling arrow. The fixture wires the parts together through their fields;
 * the tests then call a show method and step the frame loop to sample the tweens at chosen times.
 * Targets are given in screen coordinates but stored as offsets from the screen's centre, so
 * expected positions subtract 135 and 240. What is drawn is read from the image's draw list, and
 * what can be touched from the event system's raycast.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "puzzles/Tutorials/ScreenOverlays.h"

using namespace Tessark;
using Engine::GameObject;
using Engine::Rect;
using Engine::Screen;
using Engine::Vector2;
using Tutorials::RectUnmask;
using Tutorials::UnmaskedImage;

namespace {

struct Overlays : ::testing::Test {
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* hole = nullptr;
    UnmaskedImage* dim = nullptr;
    IrisShotHandler* iris = nullptr;

    void SetUp() override {
        Screen::Set(270, 480);
        Screen::SetSafeArea({});
        // The builder is empty because the objects are made below, where the fixture can keep
        // pointers to them.
        loop.scenes().Register("UI", [](Engine::Scene&) {});
        scene = loop.scenes().LoadScene("UI");
        canvas = &scene->CreateGameObject("Canvas");
        auto& c = canvas->AddComponent<Engine::UI::Canvas>();
        canvas->rectTransform().Stretch();
        panel = &canvas->CreateChild("Iris");
        panel->rectTransform().Stretch();
        dim = &panel->AddComponent<UnmaskedImage>();
        hole = &panel->CreateChild("Hole");
        auto& unmask = hole->AddComponent<RectUnmask>();
        dim->unmask = &unmask;
        // The handler sits on the canvas and not on the panel it switches, so its own object stays
        // active while the panel is off.
        iris = &canvas->AddComponent<IrisShotHandler>();
        iris->_canvas = &c;
        iris->_panelHolder = panel;
        iris->_imgScreen = dim;
        iris->_unmaskObj = &unmask;
        iris->_unmaskObjRect = hole;
        // Starts hidden so that the tests can see the show calls turn it on.
        panel->SetActive(false);
    }
    void TearDown() override { Engine::Time::SetTimeScale(1); }
    void Run(float seconds, float dt = 0.05f) {
        // The margin absorbs rounding in the summed time: 0.45 s at 0.05 s must be nine steps, and
        // a sum just short of 0.45 would otherwise add a tenth.
        for (float t = 0; t < seconds - 1e-4f; t += dt) loop.Step(dt);
    }
    HandPointing& MakeHand() {
        GameObject& h = canvas->CreateChild("Hand");
        auto& hp = h.AddComponent<HandPointing>();
        hp._parentRect = canvas;
        hp._rectTransform = &h;
        return hp;
    }
};

// Overlapping pieces are counted twice, so a total that matches the uncovered area also speaks
// against overlaps.
float Area(const Engine::UI::DrawList& list) {
    float a = 0;
    for (const auto& c : list) a += c.rect.width * c.rect.height;
    return a;
}

TEST_F(Overlays, IrisClosesFromTwoThousandUnitsOntoTheControl) {
    iris->SetUnmaskPositionScaleIn(Vector2{100, 200}, Vector2{50, 40}, 0.5f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(hole->rectTransform().anchoredPosition, (Vector2{100 - 135, 200 - 240}));
    EXPECT_EQ(hole->rectTransform().sizeDelta, (Vector2{2000, 2000}));
    Run(0.25f);
    const Vector2 mid = hole->rectTransform().sizeDelta;
    EXPECT_LT(mid.x, 2000);
    EXPECT_GT(mid.x, 70);
    Run(0.35f);
    // By now 0.6 s have passed, more than the 0.5 s of the tween. The control's 50 by 40 has
    // gained 10 units on each side.
    EXPECT_EQ(hole->rectTransform().sizeDelta, (Vector2{70, 60}));

    // The dimming image covers everything but the hole, 10 units around the control.
    Engine::UI::DrawList list;
    const Rect screen = Engine::UI::ScreenRect(*panel);
    dim->Populate(list, screen, 1);
    // Centred on (100, 200): 100 - 35 = 65 and 200 - 30 = 170.
    const Rect holeRect{65, 170, 70, 60};
    EXPECT_EQ(dim->HoleIn(screen), holeRect);
    // The screen's 129600 less the hole's 4200 leaves 125400.
    EXPECT_FLOAT_EQ(Area(list), 270.f * 480 - 70 * 60);
    for (const auto& c : list) EXPECT_FALSE(c.rect.Overlaps(holeRect));
}

TEST_F(Overlays, ImmediateHoleAndHiddenHoleObject) {
    iris->SetUnmaskPositionScaleIn(Vector2{100, 200}, Vector2{50, 40}, 2.f);
    Run(0.2f);
    // The first tween lasts 2 s and would still be running at the checks below; left alive, it
    // would overwrite the 30 by 30 set here.
    iris->SetUnmaskPosition(Vector2{50, 60}, Vector2{10, 10});
    Run(0.5f);  // the closing tween was killed
    EXPECT_EQ(hole->rectTransform().sizeDelta, (Vector2{30, 30}));
    EXPECT_EQ(hole->rectTransform().anchoredPosition, (Vector2{50 - 135, 60 - 240}));
    hole->SetActive(false);
    Engine::UI::DrawList list;
    dim->Populate(list, Engine::UI::ScreenRect(*panel), 1);
    // With the hole object inactive, the image is drawn as one piece over the whole screen.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(Area(list), 270.f * 480);
    iris->Display(false);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Overlays, TouchesPassThroughTheHoleOnly) {
    // A button behind the iris, drawn first on the same canvas.
    GameObject& buttonObj = canvas->CreateChild("Button");
    // Stretched over the canvas, the button lies under both test points, so the dimming alone
    // decides which object is hit.
    buttonObj.rectTransform().Stretch();
    buttonObj.AddComponent<Engine::UI::Image>();
    // Later siblings are drawn on top. Left in last place, the button would cover the panel and
    // take the touches itself.
    buttonObj.SetSiblingIndex(0);
    iris->SetUnmaskPosition(Vector2{100, 200}, Vector2{10, 10});
    Run(0.1f);
    auto top = [](Vector2 p) {
        auto hits = Engine::UI::EventSystem::RaycastAll(p);
        return hits.empty() ? nullptr : hits.front().gameObject;
    };
    // The hole spans x 85 to 115 and y 185 to 215, so this point is inside it and the next one is
    // not.
    EXPECT_EQ(top({100, 200}), &buttonObj);
    EXPECT_EQ(top({20, 400}), panel);
    hole->SetActive(false);  // no hole: the dimming covers everything
    EXPECT_EQ(top({100, 200}), panel);
}

TEST_F(Overlays, FadeInDimsToEightTenths) {
    // A leftover alpha shows that the fade starts from 0 and not from the current value.
    dim->color.a = 0.3f;
    iris->DisplayFadeIn();
    EXPECT_EQ(dim->color.a, 0);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.3f);
    EXPECT_FLOAT_EQ(dim->color.a, 0.8f);
}

// A phase's tween ends on the frame its wait does, so samples stay a frame clear of the turns.
TEST_F(Overlays, PointingHandPulsesAndRestartsAtTheNewPlace) {
    HandPointing& hand = MakeHand();
    GameObject& h = hand.gameObject();
    hand.ShowPointing(Vector2{135, 240});
    // The hand is at its smallest near 0.45 s and back at full size near 0.95 s, after which the
    // next lap begins.
    Run(0.45f);
    EXPECT_NEAR(h.rectTransform().localScale.x, 0.7f, 0.01f);
    Run(0.5f);
    EXPECT_NEAR(h.rectTransform().localScale.x, 1.f, 0.01f);
    Run(0.25f);  // 1.2 s: shrinking in the second lap
    EXPECT_LT(h.rectTransform().localScale.x, 0.9f);

    hand.ShowPointing(Vector2{35, 40});
    EXPECT_EQ(h.rectTransform().anchoredPosition, (Vector2{-100, -200}));
    // Without the restart the hand would be growing again by now.
    Run(0.45f);
    EXPECT_NEAR(h.rectTransform().localScale.x, 0.7f, 0.01f);

    hand.DisablePointing();
    EXPECT_FALSE(h.activeSelf());
}

TEST_F(Overlays, ArrowPointsAlongItsDirectionAndShuttles) {
    GameObject& a = canvas->CreateChild("Arrow");
    auto& arrow = a.AddComponent<ArrowGuide>();
    arrow._parentRect = canvas;
    arrow._rectTransform = &a;
    arrow.ShowPointing(Vector2{135, 240}, Vector2{1, 0}, 10);
    // A turn of -90 degrees carries up onto right, so the angle is measured from an arrow that
    // faces up.
    EXPECT_FLOAT_EQ(arrow.RotationZ(), -90);
    // The target is the screen's centre, offset 0. The arrow starts 90 units behind it, runs up to
    // 10 behind, the distance passed in, and then goes back.
    EXPECT_EQ(a.rectTransform().anchoredPosition, (Vector2{-90, 0}));
    Run(0.45f);
    EXPECT_NEAR(a.rectTransform().anchoredPosition.x, -10, 1.5f);
    Run(0.5f);
    EXPECT_NEAR(a.rectTransform().anchoredPosition.x, -90, 1.5f);
    Run(0.5f);
    EXPECT_NEAR(a.rectTransform().anchoredPosition.x, -10, 1.5f);
    EXPECT_EQ(a.rectTransform().anchoredPosition.y, 0);
    arrow.DisableArrow();
    EXPECT_FALSE(a.activeSelf());
}

TEST_F(Overlays, TutorialGuiGathersTheOverlays) {
    auto& gui = canvas->AddComponent<Tutorials::GameTutorialGUI>();
    gui.irisShotHandler = iris;
    // Each call makes an object of its own, so the two hands can be shown and moved separately.
    gui.handPointing = &MakeHand();
    gui.handPointingUpDown = &MakeHand();
    gui.handPointingUpDown->ShowPointing(Vector2{10, 10});
    EXPECT_NE(gui.handPointing, gui.handPointingUpDown);
    EXPECT_TRUE(gui.handPointingUpDown->gameObject().activeSelf());
}

}  // namespace
