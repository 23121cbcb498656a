/*
 * Checks that the simulation and puzzle menus pause the game while open and let it run again on
 * closing. Opening sets the global time scale to 0 and raises the world's pause flag; closing, by
 * call or by button, clears the flag and writes a scale of 1 whatever stood there before. The
 * fixture builds both menus around one inactive world, and the last two tests go through a
 * container instead, once with the world bound and once without.
 */
#include "HudTestSupport.h"
#include "engine/core/Time.h"
#include "world/Hud/PuzzleMenuUI.h"
#include "world/Hud/SimulationMenuUI.h"
#include "world/PixelWorld.h"

using namespace HudTest;
using Tessark::UI::PuzzleMenuUI;
using Tessark::UI::SimulationMenuUI;

namespace {

// Both menus behave alike; the cases run over each through the same few calls.
struct Menu {
    // Printed with each failed check, since the loops run the same checks on both menus.
    const char* name;
    std::function<void(bool)> display;
    std::function<bool()> shown;
    // A function like the others, which hides that the two menus name their close button
    // differently.
    std::function<Engine::UI::Button*()> close;
};

struct HudMenusTest : HudFixture {
    PixelWorld* world = nullptr;
    SimulationMenuUI* simulation = nullptr;
    PuzzleMenuUI* puzzle = nullptr;
    void SetUp() override {
        HudFixture::SetUp();
        Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
        o.SetActive(false);  // the world's state is enough; it never runs here
        world = &o.AddComponent<PixelWorld>();
        simulation = &SimulationMenuUI::Create(*canvasObject);
        puzzle = &PuzzleMenuUI::Create(*canvasObject);
        simulation->Construct(*world);
        puzzle->Construct(*world);
        Frame();
    }
    // The closures capture the fixture and read its menu pointers when called, so they must not
    // outlive the test.
    std::vector<Menu> Menus() {
        return {
            {"simulation", [this](bool d) { simulation->Display(d); }, [this] { return simulation->IsDisplayed(); },
             [this] { return simulation->closeBtn; }},
            {"puzzle", [this](bool d) { puzzle->Display(d); }, [this] { return puzzle->IsDisplayed(); },
             [this] { return puzzle->_closeBtn; }},
        };
    }
};

TEST_F(HudMenusTest, ShowingAMenuStopsTheWorldAndGameTime) {
    // Both menus share one world and one time scale, so each round has to close its menu before
    // the next can start from a running game.
    for (Menu& m : Menus()) {
        EXPECT_FALSE(m.shown()) << m.name;
        m.display(true);
        EXPECT_TRUE(m.shown()) << m.name;
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << m.name;
        EXPECT_TRUE(world->IsUniversalPause) << m.name;
        m.display(false);
        EXPECT_FALSE(m.shown()) << m.name;
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << m.name;
        EXPECT_FALSE(world->IsUniversalPause) << m.name;
    }
}

TEST_F(HudMenusTest, GameTimeStandsStillWhileAMenuIsOpen) {
    simulation->Display(true);
    const float before = Engine::Time::time();
    for (int i = 0; i < 10; ++i) Frame();
    // Exact equality holds because a scale of 0 adds nothing at each step; at full speed the ten
    // frames would have added about 0.17 seconds.
    EXPECT_EQ(Engine::Time::time(), before);
    simulation->Display(false);
    // Closing alone moves no clock; it takes a frame to see time run again.
    Frame();
    EXPECT_GT(Engine::Time::time(), before);
}

TEST_F(HudMenusTest, TheCloseButtonHidesTheMenuAndRestoresFullSpeed) {
    for (Menu& m : Menus()) {
        m.display(true);
        // Something else had slowed the game down before; closing still restores 1.
        Engine::Time::SetTimeScale(0.25f);
        ASSERT_TRUE(m.close()->SimulateClick()) << m.name;
        EXPECT_FALSE(m.shown()) << m.name;
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << m.name;
        EXPECT_FALSE(world->IsUniversalPause) << m.name;
    }
}

TEST_F(HudMenusTest, ClosingAMenuRestoresTimeEvenUnderAnotherPausingPanel) {
    // The settings panel set the scale to 0; the menu closing overrides it.
    Engine::Time::SetTimeScale(0);
    puzzle->Display(true);
    puzzle->Display(false);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(HudMenusTest, TheMenusHaveTheirFlowButtons) {
    EXPECT_NE(simulation->loadBtn, nullptr);
    EXPECT_NE(simulation->saveBtn, nullptr);
    EXPECT_NE(simulation->returnHomeBtn, nullptr);
    EXPECT_NE(simulation->replayBtn, nullptr);
    EXPECT_NE(puzzle->returnHomeBtn, nullptr);
    EXPECT_NE(puzzle->selectLevelBtn, nullptr);
    EXPECT_NE(puzzle->replayBtn, nullptr);
    EXPECT_NE(puzzle->skipLevelBtn, nullptr);
    // Only close is wired by the menu itself; the rest belong to the game flow.
    EXPECT_EQ(simulation->closeBtn->onClick.ListenerCount(), 1u);
    EXPECT_EQ(simulation->returnHomeBtn->onClick.ListenerCount(), 0u);
    EXPECT_EQ(puzzle->_closeBtn->onClick.ListenerCount(), 1u);
    EXPECT_EQ(puzzle->skipLevelBtn->onClick.ListenerCount(), 0u);
}

TEST_F(HudMenusTest, InjectionFindsTheWorld) {
    auto& other = SimulationMenuUI::Create(*canvasObject);
    Engine::DiContainer container;
    container.Bind<PixelWorld>().FromInstance(*world);
    // Construct was not called on this menu, so the container is its only way to the world.
    other.InjectFrom(container);
    other.Display(true);
    EXPECT_TRUE(world->IsUniversalPause);
    other.Display(false);
}

TEST_F(HudMenusTest, AMenuWithoutAWorldStillStopsTimeAndReportsTheMissingBinding) {
    Engine::Log::Capture log;
    auto& lonely = PuzzleMenuUI::Create(*canvasObject);
    Engine::DiContainer empty;
    lonely.InjectFrom(empty);
    EXPECT_TRUE(log.Contains("no PixelWorld is bound"));
    lonely.Display(true);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // The fixture's world stays untouched, since this menu was never given one.
    EXPECT_FALSE(world->IsUniversalPause);
    lonely.Display(false);
}

}  // namespace
