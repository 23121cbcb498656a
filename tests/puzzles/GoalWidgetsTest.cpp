/*
 * Checks the goal widgets against a real world: cells are written straight into its pixel buffer,
 * a frame is stepped, and the widget's count, text, position or opacity is read back. The world is
 * paused after its first frame, so painted cells stay put and each expected count follows from the
 * rectangles. A widget is wired by hand first and bound to the world by its SetUp, and several
 * tests look at the moments before and after that call.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/jobs/JobSystem.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "puzzles/GoalWidgets.h"
#include "puzzles/WorldPlacement.h"
#include "sim/TestTables.h"
#include "world/PixelWorld.h"

using namespace Tessark;
using Engine::Input;
using Engine::Screen;
using M = Simulator::PixelMaterialId;
using Puzzles::ElementCountArea;
using Puzzles::ElementRequireArea;
using Puzzles::LevelGoalTextController;
using Util::PixelRect;

namespace {

struct GoalWidgets : ::testing::Test {
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    PixelWorld* world = nullptr;
    Engine::Jobs::JobSystem jobs{3};
    Simulator::SimRandom rnd{3u};

    void SetUp() override {
        Input::Reset();
        Screen::Set(270, 480);
        Screen::SetSafeArea({});
        Engine::Random::InitState(5);
        loop.scenes().Register("World", [](Engine::Scene& s) {
            s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        });
        scene = loop.scenes().LoadScene("World");
        Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
        // The world must not wake before its materials are set and Construct has run.
        o.SetActive(false);
        world = &o.AddComponent<PixelWorld>();
        world->_pixelMaterialSOList = Simulator::Testing::InertAssets();
        world->Construct({});
        o.SetActive(true);
        Frame();
        // Paused only after one frame, so that the world has started and its buffer can be
        // written.
        world->SetPaused(true);
    }
    void TearDown() override { Input::Reset(); }
    void Frame(float dt = 1.f / 60) {
        loop.Step(dt);
        Input::BeginFrame();
    }
    void Put(int x, int y, M id) {
        // Replaces the whole cell with one from the world's own factory. Nothing checks the range,
        // so the coordinates must lie inside the world.
        world->GetSimulator().PixelBuffer()[static_cast<size_t>(PixelWorld::ToFlat(x, y))] =
            world->Factory().CreatePixel(x, y, id, rnd);
    }
    void Fill(PixelRect r, M id) {
        // The upper bounds are exclusive: {10, 20, 13, 24} paints 3 * 4 = 12 cells.
        for (int y = r.yMin; y < r.yMax; ++y)
            for (int x = r.xMin; x < r.xMax; ++x) Put(x, y, id);
    }

    struct Widget {
        Engine::GameObject* object;
        Engine::GameObject* rect;
        Engine::UI::CanvasGroup* group;
        Engine::UI::Text* text;
    };
    Widget MakeWidgetObject(const char* name) {
        Engine::GameObject& o = scene->CreateGameObject(name);
        Engine::GameObject& r = o.CreateChild("Rect");
        // The group sits on the outer object and the text on its child, so the group's alpha
        // covers the text too.
        return {&o, &r, &o.AddComponent<Engine::UI::CanvasGroup>(), &r.AddComponent<Engine::UI::Text>()};
    }
    ElementRequireArea& MakeRequire(PixelRect area, M id, int amount, Widget& w) {
        // Overwrites the caller's widget, so the test can read its text and group. SetUp is left
        // to the test.
        w = MakeWidgetObject("Require");
        auto& c = w.object->AddComponent<ElementRequireArea>();
        c._canvasGroup = w.group;
        c._area = area;
        c._canvasRect = w.rect;
        c._requireElement = id;
        c._requireAmount = amount;
        c._amountText = w.text;
        c.SetJobSystem(&jobs);
        return c;
    }
};

TEST_F(GoalWidgets, RequireAreaShowsZeroUntilItsFirstCountThenFollowsTheCells) {
    Widget w;
    const PixelRect area{10, 20, 30, 40};
    Fill({10, 20, 13, 24}, M::Sand);  // 12 inside
    // Starts exactly at x = 30, the area's xMax, so counting that column by mistake would add 4 to
    // the 12.
    Fill({30, 20, 34, 24}, M::Sand);  // beyond xMax
    Fill({14, 25, 16, 27}, M::Water);
    ElementRequireArea& c = MakeRequire(area, M::Sand, 50, w);
    c.SetUp(*world);
    // SetUp writes the text but does not count: 12 matching cells are already there, and the total
    // changes only with the next frame.
    EXPECT_EQ(w.text->text, "0/50");
    Frame();
    EXPECT_EQ(c.TotalElement(), 12);
    EXPECT_EQ(w.text->text, "12/50");
    EXPECT_FALSE(c.HasEnoughElement());

    Fill({10, 30, 30, 32}, M::Sand);  // 40 more
    Frame();
    EXPECT_EQ(w.text->text, "52/50");
    EXPECT_TRUE(c.HasEnoughElement());
}

TEST_F(GoalWidgets, RequireAreaWaitsForSetUpAndFreezesWhileInactive) {
    Widget w;
    Fill({0, 0, 5, 2}, M::Sand);
    ElementRequireArea& c = MakeRequire({0, 0, 8, 8}, M::Sand, 10, w);
    Frame();
    // Ten cells already match, yet without SetUp the widget neither counts nor touches its text.
    EXPECT_EQ(c.TotalElement(), 0);
    EXPECT_EQ(w.text->text, "");
    c.SetUp(*world);
    Frame();
    EXPECT_EQ(c.TotalElement(), 10);

    w.object->SetActive(false);
    Fill({0, 2, 5, 4}, M::Sand);
    Frame();
    // Ten more cells were painted while the widget was off. Once active it shows all 20, so it
    // counts the area afresh, and the text is not capped at the required 10.
    EXPECT_EQ(c.TotalElement(), 10);
    w.object->SetActive(true);
    Frame();
    EXPECT_EQ(c.TotalElement(), 20);
    EXPECT_EQ(w.text->text, "20/10");
}

TEST_F(GoalWidgets, HiddenRequireAreaKeepsCounting) {
    Widget w;
    ElementRequireArea& c = MakeRequire({0, 0, 8, 8}, M::Sand, 10, w);
    c.SetUp(*world);
    // Hiding works through alpha and leaves the object active, which is why the count below still
    // moves.
    c.SetActiveRenderer(false);
    EXPECT_EQ(w.group->alpha, 0);
    Fill({0, 0, 3, 1}, M::Sand);
    Frame();
    EXPECT_EQ(c.TotalElement(), 3);
    c.SetActiveRenderer(true);
    EXPECT_EQ(w.group->alpha, 1);
}

TEST_F(GoalWidgets, WidgetCoversItsRectangleInTheWorld) {
    Widget w;
    const PixelRect area{40, 60, 100, 90};
    ElementRequireArea& c = MakeRequire(area, M::Sand, 10, w);
    c.SetUp(*world);
    const Engine::Vector2 min = world->PixelWorldToWorldPoint({40, 60});
    // The far corner uses the exclusive bounds, so the widget spans whole cells and its centre is
    // the point of (70, 75).
    const Engine::Vector2 max = world->PixelWorldToWorldPoint({100, 90});
    const Engine::Vector3 pos = Puzzles::WorldPositionOf(*w.rect);
    EXPECT_FLOAT_EQ(pos.x, (min.x + max.x) / 2);
    EXPECT_FLOAT_EQ(pos.y, (min.y + max.y) / 2);
    EXPECT_EQ(pos.z, 0);
    EXPECT_FLOAT_EQ(w.rect->rectTransform().sizeDelta.x, max.x - min.x);
    EXPECT_FLOAT_EQ(w.rect->rectTransform().sizeDelta.y, max.y - min.y);
    // Rules out a mapping that sends both corners to one point, which would satisfy the size
    // checks with zeros.
    EXPECT_GT(max.x - min.x, 0);
}

TEST_F(GoalWidgets, CountAreaShowsTheTotalItsLevelGives) {
    Widget w = MakeWidgetObject("Count");
    auto& c = w.object->AddComponent<ElementCountArea>();
    c._canvasGroup = w.group;
    c._canvasRect = w.rect;
    c._amountText = w.text;
    c._requireAmount = 30;
    Fill({0, 0, 8, 8}, M::Sand);  // counts nothing on its own
    c.SetUp(*world);
    Frame();
    EXPECT_EQ(w.text->text, "0/30");
    // The 64 cells painted above would exceed the 30 required if this widget counted for itself.
    EXPECT_EQ(c.TotalElement(), 0);
    c.SetTotalElement(29);
    // No frame is stepped in between, so the setter refreshes the text itself. The checks at 29
    // and 30 show that reaching the amount exactly is enough.
    EXPECT_EQ(w.text->text, "29/30");
    EXPECT_FALSE(c.HasEnoughElement());
    c.SetTotalElement(30);
    EXPECT_TRUE(c.HasEnoughElement());
    c.SetActiveRenderer(false);
    EXPECT_EQ(w.group->alpha, 0);
}

TEST_F(GoalWidgets, GoalBubbleFadesAfterSevenSecondsAndStopsFadingWhenDisabled) {
    auto make = [&](const char* name) {
        Engine::GameObject& o = scene->CreateGameObject(name);
        Engine::GameObject& part = o.CreateChild("Fading");
        auto& c = o.AddComponent<LevelGoalTextController>();
        c._canvasGroupMain = &o.AddComponent<Engine::UI::CanvasGroup>();
        c._canvasGroup = &part.AddComponent<Engine::UI::CanvasGroup>();
        c._canvasRect = &o.CreateChild("Rect");
        c.area = {0, 0, 20, 20};
        return &c;
    };
    // Two equal bubbles: the first runs through undisturbed as the reference, the second is
    // switched off during its fade.
    LevelGoalTextController* a = make("BubbleA");
    LevelGoalTextController* b = make("BubbleB");
    a->SetUp(*world);
    b->SetUp(*world);
    for (int i = 0; i < 6 * 10; ++i) Frame(0.1f);  // 6 s
    EXPECT_EQ(a->_canvasGroup->alpha, 1);
    for (int i = 0; i < 15; ++i) Frame(0.1f);  // 7.5 s: half-way through the fade
    const float mid = b->_canvasGroup->alpha;
    // Strict bounds on both sides show that the fade is under way without depending on its curve
    // or on rounding in the summed steps.
    EXPECT_LT(mid, 1);
    EXPECT_GT(mid, 0);
    // Another 2 s pass after this. The first bubble reaches 0, while the second must keep exactly
    // the alpha it had.
    b->gameObject().SetActive(false);
    for (int i = 0; i < 20; ++i) Frame(0.1f);
    EXPECT_EQ(a->_canvasGroup->alpha, 0);
    EXPECT_EQ(b->_canvasGroup->alpha, mid);
    // Acts on the outer group, separate from the one that fades.
    a->SetActiveRenderer(false);
    EXPECT_EQ(a->_canvasGroupMain->alpha, 0);
}

}  // namespace
