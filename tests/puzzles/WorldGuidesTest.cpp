/*
 * Checks the guides shown in the level's world: tapping, stroking and circling hands, zone markers
 * and the closing text. They stand under a parent moved to (1, 2), so a guide that wrote a world
 * position into its local one would miss the expected place. The tests call a guide's start
 * method, step the loop and sample position, scale or alpha against the timing of its motion.
 * SetActiveRenderer hides only the picture while the motion goes on, whereas Hide switches the
 * object off. The spawn test goes through a static template registry, which TearDown clears.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "puzzles/LevelResourceUtil.h"
#include "puzzles/Tutorials/WorldGuides.h"
#include "puzzles/WorldPlacement.h"

using namespace Tessark;
using namespace Tessark::Tutorials;
using Engine::GameObject;
using Engine::SpriteRenderer;
using Puzzles::WorldPositionOf;

namespace {

struct Guides : ::testing::Test {
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    GameObject* root = nullptr;

    void SetUp() override {
        Engine::Screen::Set(270, 480);
        loop.scenes().Register("World", [](Engine::Scene&) {});
        scene = loop.scenes().LoadScene("World");
        root = &scene->CreateGameObject("Level");
        root->rectTransform().localPosition = {1, 2, 0};  // guides sit under a moved parent
    }
    void TearDown() override {
        // The time scale and the templates are global and outlast the fixture: a scale left at 0
        // would stop scaled time in later tests, and a registered template would point at an
        // object destroyed with this loop.
        Engine::Time::SetTimeScale(1);
        Puzzles::LevelResourceUtil::ClearTemplates();
    }
    void Run(float seconds, float dt = 0.05f) {
        // Without the margin, rounding in the summed time could add a frame, and the samples below
        // are placed to the frame.
        for (float t = 0; t < seconds - 1e-4f; t += dt) loop.Step(dt);
    }
    // A tapping hand as its template is built: renderer on the guide, the hand a child.
    HandPointingGuide& MakeTapper(GameObject& parent) {
        GameObject& o = parent.CreateChild("Tapper");
        o.AddComponent<SpriteRenderer>();
        o.CreateChild("Hand");
        return o.AddComponent<HandPointingGuide>();
    }
};

TEST_F(Guides, HidingTheRendererKeepsTheLoopRunning) {
    HandPointingGuide& g = MakeTapper(*root);
    g.DoPointing(Engine::Vector2{3, 4});
    GameObject& hand = *g._handTransform;
    EXPECT_EQ(hand.name(), "Hand");
    // The parent stands at (1, 2), so the local position behind this is (2, 2).
    EXPECT_EQ(WorldPositionOf(g.gameObject()), (Engine::Vector3{3, 4, 0}));
    EXPECT_FLOAT_EQ(hand.rectTransform().localPosition.y, HandPointingGuide::RestY);

    // The samples at 0.2 s and 0.4 s both fall in the rising part of the loop, so a greater height
    // at the second proves motion.
    Run(0.2f);
    g.SetActiveRenderer(false);
    EXPECT_FALSE(g._renderer->enabled());
    EXPECT_TRUE(g.gameObject().activeSelf());
    const float yHidden = hand.rectTransform().localPosition.y;
    Run(0.2f);
    EXPECT_GT(hand.rectTransform().localPosition.y, yHidden);  // still moving while hidden
    g.SetActiveRenderer(true);
    EXPECT_TRUE(g._renderer->enabled());
    // Shown again mid-motion, not from the start of the loop.
    EXPECT_GT(hand.rectTransform().localPosition.y, HandPointingGuide::RestY);
    EXPECT_LT(hand.rectTransform().localScale.x, 1.f);

    Run(0.55f);  // 0.95 s: back at rest
    EXPECT_NEAR(hand.rectTransform().localPosition.y, HandPointingGuide::RestY, 0.01f);
    EXPECT_NEAR(hand.rectTransform().localScale.x, 1.f, 0.01f);
}

TEST_F(Guides, TappingAgainRestartsTheLoopAtTheNewPlace) {
    HandPointingGuide& g = MakeTapper(*root);
    g.DoPointing(Engine::Vector2{0, 0});
    Run(0.4f);
    // At 0.4 s the hand is above its rest height, so finding it at RestY without another frame
    // proves the restart.
    g.DoPointing(Engine::Vector2{5, 6});
    EXPECT_EQ(WorldPositionOf(g.gameObject()), (Engine::Vector3{5, 6, 0}));
    EXPECT_FLOAT_EQ(g._handTransform->rectTransform().localPosition.y, HandPointingGuide::RestY);
    g.Hide();
    EXPECT_FALSE(g.gameObject().activeSelf());
}

TEST_F(Guides, StrokeHandFadesInMovesAndFadesOut) {
    GameObject& o = root->CreateChild("Stroke");
    GameObject& body = o.CreateChild("Body");
    auto& r = body.AddComponent<SpriteRenderer>();
    // The body and its renderer must be in place before the guide is added: both fields are
    // expected to be filled right afterwards.
    auto& g = o.AddComponent<HandGuide>();
    EXPECT_EQ(g._moveBodyTr, &body);
    EXPECT_EQ(g._handRenderer, &r);

    // The corners span x from -2 to 4 and y from 1 to 3. The hand crosses at mid height, y = 2,
    // and keeps 0.25 inside each side, going from -1.75 to 3.75.
    g.DoMove({Engine::Vector2{-2, 1}, Engine::Vector2{4, 3}}, true);
    EXPECT_EQ(WorldPositionOf(body), (Engine::Vector3{-1.75f, 2, 0}));
    EXPECT_EQ(r.color.a, 0);
    // The fade-in is over by 0.8 s and the move by 1.8 s; the fade-out has all but ended at 2.55
    // s.
    Run(0.8f);
    EXPECT_FLOAT_EQ(r.color.a, 1);
    Run(1.0f);
    EXPECT_NEAR(WorldPositionOf(body).x, 3.75f, 1e-4);
    EXPECT_NEAR(WorldPositionOf(body).y, 2.f, 1e-4);
    Run(0.75f);  // a frame before the next lap turns it back to 0
    EXPECT_NEAR(r.color.a, 0, 0.01f);

    // A new stroke starts over from its first phase at the new place.
    Run(0.4f);
    // This overload takes the two points as they are, without the inset of 0.25, so the body
    // starts exactly on the first.
    g.DoMove(Engine::Vector2{0, 0}, Engine::Vector2{1, 0});
    EXPECT_EQ(WorldPositionOf(body), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(r.color.a, 0);
    g.SetActiveRenderer(false);
    EXPECT_FALSE(r.enabled());
    Run(0.4f);  // half-way through the new fade-in, whatever the old lap was doing
    // Half the time gives 0.75 and not 0.5 because the fade slows towards its end: 1 - 0.5 * 0.5 =
    // 0.75.
    EXPECT_NEAR(r.color.a, 0.75f, 0.01f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(r.color.a, 1);  // the loop went on unseen
    g.Hide();
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(Guides, CirclingHandTurnsByDegreesPerFrameWhateverTheFrameTime) {
    GameObject& o = root->CreateChild("Circle");
    o.AddComponent<SpriteRenderer>();
    GameObject& rot = o.CreateChild("Rotate");
    rot.CreateChild("Indicator");
    auto& g = o.AddComponent<HandDragCircle>();
    ASSERT_EQ(g._rotateTransform, &rot);
    ASSERT_NE(g._indicatorTransform, nullptr);
    // The centre places the guide's own object, while the radius places the child, which starts
    // straight above it.
    g.SetView({2, 3}, 1.5f);
    g.SetRotationSpeed(3);
    EXPECT_EQ(WorldPositionOf(o), (Engine::Vector3{2, 3, 0}));
    EXPECT_EQ(rot.rectTransform().localPosition, (Engine::Vector3{0, 1.5f, 0}));

    for (int i = 0; i < 10; ++i) loop.Step(1.f / 30);
    // Ten frames of 3 degrees; clockwise counts as negative.
    EXPECT_FLOAT_EQ(g.EulerAngles().z, -30);
    // Twenty frames add 60 degrees in about 0.17 s, while the first ten took 0.33 s for 30. A
    // speed tied to time would have added only 15.
    for (int i = 0; i < 20; ++i) loop.Step(1.f / 120);  // more frames, less time: turns further
    EXPECT_FLOAT_EQ(g.EulerAngles().z, -90);
    // A quarter turn clockwise carries the hand from the top to the right.
    EXPECT_NEAR(rot.rectTransform().localPosition.x, 1.5f, 1e-4);
    EXPECT_NEAR(rot.rectTransform().localPosition.y, 0.f, 1e-4);
    g.SetActiveRenderer(false);
    EXPECT_FALSE(g._renderer->enabled());
    g.Hide();
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(Guides, ZoneMarkersFollowTheirZone) {
    GameObject& c = root->CreateChild("CircleZone");
    c.AddComponent<SpriteRenderer>();
    auto& circle = c.AddComponent<CircleDrawZoneView>();
    // Switched off first so that the next check shows SetDrawZone turning the marker on.
    c.SetActive(false);
    circle.SetDrawZone({1, 1}, 2.5f);
    EXPECT_TRUE(c.activeSelf());
    EXPECT_EQ(WorldPositionOf(c), (Engine::Vector3{1, 1, 0}));
    // The scale is the diameter, 2 * 2.5 = 5, which fits a sprite one unit across.
    EXPECT_EQ(c.rectTransform().localScale, (Engine::Vector3{5, 5, 1}));

    GameObject& r = root->CreateChild("RectZone");
    auto& sr = r.AddComponent<SpriteRenderer>();
    // 50 by 20 pixels at 100 pixels per unit make a sprite of 0.5 by 0.2 units.
    sr.sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(50, 20), {0.5f, 0.5f}, 100);
    auto& rect = r.AddComponent<RectangleDrawZoneView>();
    struct Box {
        float minX, minY, maxX, maxY;
    };
    // The boxes differ in width, height and sign to show that only the width changes the drawn
    // size. The first is 2 wide and drawn 2 * 4 * 0.85 = 6.8 wide, a scale of 6.8 / 0.5 = 13.6
    // across and 0.5 / 0.2 = 2.5 up.
    for (Box b : {Box{0, 0, 2, 1}, Box{-1, 0, 3, 9}, Box{0, -5, 1, 5}}) {
        rect.SetDrawZone(b.minX, b.minY, b.maxX, b.maxY);
        EXPECT_FLOAT_EQ(rect.DrawSize().y, 0.5f);  // whatever the box's height
        EXPECT_FLOAT_EQ(rect.DrawSize().x, (b.maxX - b.minX) * 4 * 0.85f);
        EXPECT_EQ(WorldPositionOf(r), (Engine::Vector3{(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, 0}));
        // The 0.5 x 0.2 unit sprite is scaled to the drawn size.
        EXPECT_FLOAT_EQ(r.rectTransform().localScale.x * 0.5f, rect.DrawSize().x);
        EXPECT_FLOAT_EQ(r.rectTransform().localScale.y * 0.2f, 0.5f);
    }
    rect.SetActiveRenderer(false);
    EXPECT_FALSE(sr.enabled());
    rect.Hide();
    EXPECT_FALSE(r.activeSelf());
}

TEST_F(Guides, SpawnedGuidesFindTheirOwnPartsAndStandWhereAsked) {
    GameObject& holder = scene->CreateGameObject("Templates");
    // The inactive holder keeps the template itself out of the running scene; the spawned guide is
    // active through its own parent, root.
    holder.SetActive(false);
    HandPointingGuide& tmpl = MakeTapper(holder);
    Puzzles::LevelResourceUtil::RegisterTemplate("HandPointingGuide", &tmpl.gameObject());

    HandPointingGuide* g = Puzzles::LevelResourceUtil::SpawnHandPointingGuide(root, 7, 8);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g, &tmpl);
    EXPECT_EQ(g->gameObject().parent(), root);
    EXPECT_EQ(WorldPositionOf(g->gameObject()), (Engine::Vector3{7, 8, 0}));
    g->DoPointing(Engine::Vector2{7, 8});
    ASSERT_NE(g->_handTransform, nullptr);
    // A pointer still aimed at the template's hand would pass the null check, so the test asks
    // whether the hand belongs to the new guide.
    EXPECT_TRUE(g->_handTransform->IsChildOf(g->gameObject()));
    EXPECT_EQ(g->_renderer, g->GetComponent<SpriteRenderer>());

    EXPECT_EQ(Puzzles::LevelResourceUtil::SpawnHandGuide(root, 0, 0), nullptr);  // no template
}

TEST_F(Guides, ClosingLineRunsInRealTime) {
    GameObject& o = root->CreateChild("Line");
    auto& t = o.AddComponent<ScaleInAnimText>();
    t._fromAnchorPosition = {0, -300};
    t._toAnchorPosition = {0, 100};
    t._stayDuration = 0.5f;
    o.rectTransform().anchoredPosition = {0, -300};
    // With scaled time stopped, a tween or wait that used it would never advance, so each change
    // below proves that real time is used.
    Engine::Time::SetTimeScale(0);
    t.DoAnim();
    EXPECT_EQ(o.rectTransform().localScale.x, 0);
    // The text has arrived by 1.05 s, is still on at 1.55 s after the stay of 0.5 s, and by 2.6 s
    // has gone back to -300 and switched itself off.
    Run(1.05f);
    EXPECT_NEAR(o.rectTransform().localScale.x, 1, 1e-4);
    EXPECT_NEAR(o.rectTransform().anchoredPosition.y, 100, 1e-3);
    Run(0.5f);
    EXPECT_TRUE(o.activeSelf());
    Run(1.05f);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_NEAR(o.rectTransform().anchoredPosition.y, -300, 1e-3);
}

}  // namespace
