/*
 * Checks that the links between the game flow and the HUD hand out the HUD's own buttons, popups
 * and menus and pass commands on to them. The tests build real widgets on the fixture's canvas,
 * wrap them in a link, act through the link and then look at the widget itself, so a link that
 * answered from a copy would fail here.
 */
#include "HudTestSupport.h"
#include "world/Hud/HudFlowLinks.h"
#include "world/PixelWorld.h"

using namespace HudTest;
using namespace Tessark::UI;

namespace {

struct HudFlowLinksTest : HudFixture {};

TEST_F(HudFlowLinksTest, TheFlowSeesTheHudButtonsPopupsAndModes) {
    GameUI& hud = BuildHud();
    GameUIFlowLink link(hud);
    IGameUI& flow = link;
    EXPECT_EQ(flow.menuBtn(), hud.menuBtn);
    // The HUD wraps this button and the thermal one in objects of their own. The link reaches
    // through to the button inside, which is why a bare HUD without the wrappers has to give null,
    // as tested below.
    EXPECT_EQ(flow.pauseBtn(), hud.pauseBtn->button);
    EXPECT_EQ(flow.thermalViewBtn(), hud.thermalViewBtn->button);
    EXPECT_EQ(flow.playSandboxBtn(), hud.playSandboxBtn);
    EXPECT_EQ(flow.playPuzzleBtn(), hud.playPuzzleBtn);
    EXPECT_EQ(flow.skipLevelPuzzle2Btn(), hud.skipLevelPuzzle2Btn);
    EXPECT_EQ(flow.toggleLevelUIBtn(), hud.toggleLevelUIBtn);

    const std::pair<IConfirmPopup*, ConfirmPopup*> popups[] = {
        {flow.returnHomeConfirmPopup(), hud.returnHomeConfirmPopup},
        {flow.simulationReplayConfirmPopup(), hud.simulationReplayConfirmPopup},
        {flow.puzzleReplayConfirmPopup(), hud.puzzleReplayConfirmPopup}};
    // The two sides have different types, so the pairing is proved by effect: showing through the
    // flow's interface must show the HUD's popup, and its no button must send exactly one false
    // back.
    for (auto [seen, popup] : popups) {
        ASSERT_NE(seen, nullptr);
        std::vector<bool> answers;
        seen->onConfirm() += [&](bool yes) { answers.push_back(yes); };
        seen->Display(true);
        EXPECT_TRUE(popup->IsDisplayed());
        ASSERT_TRUE(popup->_noBtn->SimulateClick());
        EXPECT_EQ(answers, std::vector<bool>{false});
    }

    // Two different modes are used so that a call landing in the wrong place shows up.
    flow.SetGameMode(GameMode::Destruction);
    flow.SetBrushIntensityGameMode(GameMode::Puzzle);
    EXPECT_EQ(hud.GameMode, GameMode::Destruction);
    EXPECT_EQ(hud._brushIntensityHandler->GameMode, GameMode::Puzzle);

    flow.DisplayHomeUI(false);
    flow.DisplayGameplayUI(true);
    flow.BlockUI(true);
    EXPECT_FALSE(Shown(hud._homeUIPanel));
    EXPECT_TRUE(Shown(hud._gameplayUIContext));
    EXPECT_TRUE(Shown(hud._blockObject));
    flow.PlayConfetti();
    EXPECT_EQ(hud._confetti1->PlayCount(), 1);
}

TEST_F(HudFlowLinksTest, AHudWithoutPopupsOffersNone) {
    auto& bare = canvasObject->CreateChild("Bare").AddComponent<GameUI>();
    GameUIFlowLink link(bare);
    EXPECT_EQ(link.returnHomeConfirmPopup(), nullptr);
    EXPECT_EQ(link.pauseBtn(), nullptr);
    EXPECT_EQ(link.thermalViewBtn(), nullptr);
    link.SetBrushIntensityGameMode(GameMode::Puzzle);  // no selector: nothing to set
    link.BlockUI(true);
}

TEST_F(HudFlowLinksTest, TheFlowShowsAndHidesBothMenus) {
    Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
    // Switched off before the component is added, so the menus have a world to pause without it
    // starting up.
    o.SetActive(false);
    auto& world = o.AddComponent<PixelWorld>();
    auto& simulation = SimulationMenuUI::Create(*canvasObject);
    auto& puzzle = PuzzleMenuUI::Create(*canvasObject);
    simulation.Construct(world);
    puzzle.Construct(world);
    SimulationMenuFlowLink simulationLink(simulation);
    PuzzleMenuFlowLink puzzleLink(puzzle);
    EXPECT_EQ(simulationLink.returnHomeBtn(), simulation.returnHomeBtn);
    EXPECT_EQ(simulationLink.replayBtn(), simulation.replayBtn);
    EXPECT_EQ(puzzleLink.returnHomeBtn(), puzzle.returnHomeBtn);
    EXPECT_EQ(puzzleLink.selectLevelBtn(), puzzle.selectLevelBtn);
    EXPECT_EQ(puzzleLink.replayBtn(), puzzle.replayBtn);
    EXPECT_EQ(puzzleLink.skipLevelBtn(), puzzle.skipLevelBtn);
    simulationLink.Display(true);
    EXPECT_TRUE(simulation.IsDisplayed());
    EXPECT_TRUE(world.IsUniversalPause);
    simulationLink.Display(false);
    // The first menu is closed before this one opens because both write the same time scale and
    // the same pause flag.
    puzzleLink.Display(true);
    EXPECT_TRUE(puzzle.IsDisplayed());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    puzzleLink.Display(false);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
