/*
 * Checks how the game moves between the home screen, the sandbox, destruction maps and the
 * puzzles, and what each switch does to the visible world, menus, ads, sandbox session and logged
 * events. Entering a mode first requests an interstitial; the switch runs at once when none is
 * shown, or after the ad closes, and it happens behind a fade. Most tests use a fade that records
 * its steps, so results can be read right after the click. FlowInjected wires the controller
 * through the container with a SceneFade or none, and the last test fills an intro world from
 * loaded content.
 */
#include <chrono>

#include "FlowTestScene.h"
#include "engine/util/Resources.h"
#include "shared/UI/SceneFade.h"
#include "world/FakePixelWorld.h"

namespace {
using namespace FlowTest;
using std::chrono::seconds;

struct FlowModes : FlowScene {};

TEST_F(FlowModes, TheFirstFrameShowsTheHomeScreenWithTheIntroWorldBehindIt) {
    // Switched on before the start, so that the first frame has something to turn off.
    world->IsGyroGravity = true;
    Make();
    EXPECT_TRUE(ui.home);
    EXPECT_FALSE(ui.gameplay);
    EXPECT_FALSE(world->IsGyroGravity);
    EXPECT_FALSE(palette.gyroView);
    EXPECT_TRUE(IntroShown());
    EXPECT_EQ(ads.fullScreenMarks, 1);
    EXPECT_EQ(analytics.Count("FTUE_loading_end"), 1);
    EXPECT_EQ(analytics.Property("last_level"), "1");
    // Interstitials stay blocked until the record says otherwise.
    EXPECT_EQ(ads.blockHistory, std::vector<bool>{true});
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Sandbox);
}

// A record that is already unblocked needs no call to the ad service, hence the empty history. The
// page gets the stored level 4 as it is, although there are 3 levels, and the stored index 6 is
// reported as 7.
TEST_F(FlowModes, AStoredUnblockLeavesInterstitialsOpenAndTheLevelPageIsBuilt) {
    userData.UnblockInter = true;
    userData.level = 4;
    prefs->SetInt("LastLevelPlay", 6);
    AddLevels(3);
    Make();
    EXPECT_TRUE(ads.blockHistory.empty());
    EXPECT_EQ(page.populatedCount, 3);
    EXPECT_EQ(page.populatedLevel, 4);
    EXPECT_EQ(analytics.Property("last_level"), "7");
}

TEST_F(FlowModes, SandboxEntryWithBlockedAdsCountsEntersBehindAShortFadeAndStartsASession) {
    Make();
    // Pause and thermal view are set beforehand to prove that entering the sandbox clears them.
    world->SetPaused(true);
    world->SetThermalView(true);
    Click(ui.playSandboxBtn());
    EXPECT_EQ(ads.inters, std::vector<std::string>{"inter_playSimulation"});
    // The continue step ran inside the request, before the mode events.
    EXPECT_LT(analytics.IndexOf("mode_sand_count"), analytics.IndexOf("mode_sand"));
    EXPECT_EQ(analytics.Property("mode_sand_count"), "1");
    EXPECT_EQ(prefs->GetInt("SandModeCount"), 1);
    ExpectFades(TakeFades(), {{true, 0.2f}, {false, 0.2f}});
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Sandbox);
    EXPECT_EQ(palette.mode, GameMode::Sandbox);
    EXPECT_EQ(ui.mode, GameMode::Sandbox);
    EXPECT_EQ(ui.intensityMode, GameMode::Sandbox);
    EXPECT_TRUE(ui.gameplay);
    EXPECT_FALSE(ui.home);
    EXPECT_FALSE(world->IsPaused());
    EXPECT_FALSE(world->IsThermalView());
    EXPECT_FALSE(world->IsGyroGravity);
    EXPECT_EQ(palette.defaults, 1);
    EXPECT_EQ(adBreak.starts, 1);
    EXPECT_TRUE(flow->SandSimulationSession().IsStart);
    EXPECT_EQ(palette.watchStarts, 1);

    const Logged* select = analytics.Last("select_mode");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->Param("type"), "sandbox");
    EXPECT_EQ(analytics.Count("mode_sand_1"), 1);
    EXPECT_EQ(analytics.Count("select_mode_1"), 1);
    EXPECT_EQ(analytics.Count("FTUE_sandbox_click_new"), 1);

    // A second entry counts again.
    Click(simMenu.returnHomeBtn());
    ui.returnHome.Answer(true);
    Click(ui.playSandboxBtn());
    EXPECT_EQ(prefs->GetInt("SandModeCount"), 2);
    EXPECT_EQ(analytics.Property("mode_sand_count"), "2");
}

// With an ad on screen, the count, the fade and the change of world are held back until CloseAds.
// The second CloseAds must find the continue step used up, so the count stays 1 and the ad break
// starts once.
TEST_F(FlowModes, AShownInterstitialHoldsTheSwitchUntilItClosesAndContinuesOnce) {
    Make();
    ads.willShowInter = true;
    Click(ui.playSandboxBtn());
    EXPECT_TRUE(IntroShown());
    EXPECT_TRUE(fade.steps.empty());
    EXPECT_EQ(prefs->GetInt("SandModeCount"), 0);
    // The events of the click are sent while the ad shows.
    EXPECT_EQ(analytics.Count("mode_sand"), 1);
    ads.CloseAds();
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(prefs->GetInt("SandModeCount"), 1);
    ads.CloseAds();
    EXPECT_EQ(prefs->GetInt("SandModeCount"), 1);
    EXPECT_EQ(adBreak.starts, 1);
}

// Stored progress 2 loads index 2 and is logged as 3. Unlike the sandbox, the puzzles set no
// palette defaults, start no ad break and open no session.
TEST_F(FlowModes, PuzzleEntryLogsTheStartAndLoadsTheUnlockedLevelBehindTheLongFade) {
    AddLevels(5);
    userData.level = 2;
    Make();
    Click(ui.playPuzzleBtn());
    EXPECT_EQ(flow->LevelStartLocation(), "puzzle");
    const Logged* start = analytics.Last("level_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Param("index"), "3");
    EXPECT_EQ(start->Param("location"), "puzzle");
    EXPECT_EQ(analytics.Count("FTUE_level_play_3"), 1);
    EXPECT_EQ(analytics.Count("level_play_3"), 1);
    EXPECT_EQ(ads.inters, std::vector<std::string>{"inter_playPuzzle"});
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.25f}});
    ASSERT_NE(flow->CurrentLevel(), nullptr);
    EXPECT_EQ(flow->CurrentLevel()->LevelIndex(), 2);
    EXPECT_EQ(probe->created, std::vector<int>{2});
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Puzzle);
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(palette.defaults, 0);
    EXPECT_EQ(adBreak.starts, 0);
    EXPECT_FALSE(flow->SandSimulationSession().IsStart);
    // The mode events come after the request.
    EXPECT_GT(analytics.IndexOf("FTUE_challenge_click"), analytics.IndexOf("level_start"));
    EXPECT_EQ(analytics.Last("select_mode")->Param("type"), "puzzle");
}

// A map shares the short fade, the palette defaults and the ad break with the sandbox, but starts
// no session and leaves SandModeCount at 0. That is why going home logs no mode_sand_end; it does
// drop the map texture.
TEST_F(FlowModes, PlayingAMapHandsThePictureToTheWorldAndEntersDestructionWithoutASession) {
    Make();
    Simulator::RgbaImage picture;
    picture.width = 4;
    picture.height = 2;
    picture.pixels.assign(8, Simulator::Color32{200, 10, 10, 255});
    flow->PlayMap(picture);
    EXPECT_EQ(ads.inters, std::vector<std::string>{"inter_playDestruction"});
    ASSERT_TRUE(world->MapTexture.has_value());
    EXPECT_EQ(world->MapTexture->width, 4);
    ExpectFades(TakeFades(), {{true, 0.2f}, {false, 0.2f}});
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Destruction);
    EXPECT_EQ(palette.mode, GameMode::Destruction);
    EXPECT_EQ(palette.defaults, 1);
    EXPECT_EQ(adBreak.starts, 1);
    EXPECT_TRUE(MainShown());
    EXPECT_FALSE(flow->SandSimulationSession().IsStart);
    EXPECT_EQ(prefs->GetInt("SandModeCount"), 0);

    // Leaving through the menu ends no sandbox session.
    Click(simMenu.returnHomeBtn());
    ui.returnHome.Answer(true);
    EXPECT_EQ(analytics.Count("mode_sand_end"), 0);
    EXPECT_FALSE(world->MapTexture.has_value());
    EXPECT_TRUE(IntroShown());
}

// A no leaves the world and the ads untouched; a yes requests the ad, goes home and closes the
// session. The end event is built from values planted here: 75 seconds on the clock, 4 selections
// and 2 clears.
TEST_F(FlowModes, ReturningHomeFromTheSandboxAsksFirstThenEndsTheSession) {
    Make();
    Click(ui.playSandboxBtn());
    TakeFades();
    palette.selectCount = 4;
    world->ClearAllCount = 2;
    clock.Advance(0);
    clock.SetNow(clock.Now() + seconds(75));
    simMenu.shown = true;

    Click(simMenu.returnHomeBtn());
    EXPECT_TRUE(ui.returnHome.shown);
    EXPECT_EQ(analytics.Count("FTUE_mainmenu_click"), 1);
    ui.returnHome.Answer(false);
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(ads.Count("inter_simulationReturnHome"), 0);

    Click(simMenu.returnHomeBtn());
    ui.returnHome.Answer(true);
    EXPECT_EQ(ads.Count("inter_simulationReturnHome"), 1);
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.2f}});
    EXPECT_FALSE(simMenu.shown);
    EXPECT_TRUE(ui.home);
    EXPECT_FALSE(ui.gameplay);
    EXPECT_TRUE(IntroShown());
    EXPECT_EQ(adBreak.stops, 1);
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Sandbox);
    const Logged* end = analytics.Last("mode_sand_end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->Param("playtime"), "75");
    EXPECT_EQ(end->Param("game_count"), "1");
    EXPECT_EQ(end->Param("element_count"), "4");
    EXPECT_EQ(end->Param("clear_all_count"), "2");
    EXPECT_EQ(analytics.Count("mode_sand_end_1"), 1);
    EXPECT_FALSE(flow->SandSimulationSession().IsStart);
    EXPECT_EQ(palette.watchStops, 1);
}

// The picture survives a replay, so the destruction world fills again with the same number of
// cells. Going home drops the picture, so a later sandbox replay has nothing to draw.
TEST_F(FlowModes, ReplayBringsADestructionMapBackAndLeavesTheSandboxEmpty) {
    Make();
    Simulator::RgbaImage picture;
    picture.width = 10;
    picture.height = 10;
    picture.pixels.assign(100, Simulator::Color32{90, 60, 30, 255});
    flow->PlayMap(picture);
    // The picture turns into cells during a frame, so the baseline count needs this one.
    Frame();
    const auto nonEmpty = [&] {
        int n = 0;
        for (const auto& p : world->GetSimulator().PixelBuffer()) n += p.materialId != 0 ? 1 : 0;
        return n;
    };
    const int mapCells = nonEmpty();
    // Guards the later comparison, which would also hold for two empty worlds.
    ASSERT_GT(mapCells, 0);
    TakeFades();

    Click(simMenu.replayBtn());
    EXPECT_TRUE(ui.simulationReplay.shown);
    EXPECT_EQ(analytics.Count("FTUE_replay_click"), 1);
    ui.simulationReplay.Answer(true);
    EXPECT_EQ(ads.Count("inter_simulationReplay"), 1);
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.2f}});
    EXPECT_EQ(nonEmpty(), 0);  // cleared now, the map comes back on the next frame
    Frame();
    EXPECT_EQ(nonEmpty(), mapCells);
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Destruction);
    EXPECT_TRUE(adBreak.running);

    // The sandbox has no picture: the replay leaves the world empty.
    Click(simMenu.returnHomeBtn());
    ui.returnHome.Answer(true);
    Click(ui.playSandboxBtn());
    Frame();
    // One cell set by hand gives the replay something to clear; without it the final count of 0
    // would prove little.
    world->GetSimulator().PixelBuffer()[500].materialId = 3;
    Click(simMenu.replayBtn());
    ui.simulationReplay.Answer(true);
    Frame();
    EXPECT_EQ(nonEmpty(), 0);
    EXPECT_TRUE(flow->SandSimulationSession().IsStart);
}

// This way home asks no question and keeps the mode at Puzzle, unlike the sandbox menu. A return
// to the foreground starts a session in Sandbox mode, so here the pause and resume must do
// nothing.
TEST_F(FlowModes, HomeFromThePuzzleMenuKeepsThePuzzleModeAndAppSwitchesThenStartNoSession) {
    AddLevels(2);
    Make();
    Click(ui.playPuzzleBtn());
    TakeFades();
    Click(puzzleMenu.returnHomeBtn());
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.2f}});
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Puzzle);
    EXPECT_EQ(flow->CurrentLevel(), nullptr);
    EXPECT_EQ(probe->disposes, 1);
    EXPECT_TRUE(ui.home);
    EXPECT_TRUE(IntroShown());
    EXPECT_EQ(ads.inters.size(), 1u);  // no interstitial for this way home

    loop.SetPaused(true);
    loop.SetPaused(false);
    Frame();
    EXPECT_FALSE(flow->SandSimulationSession().IsStart);
    EXPECT_EQ(analytics.Count("mode_sand_end"), 0);
}

// The first background notice ends the session and logs 30 seconds; the repeat finds none running
// and logs nothing. Coming back starts a new session and zeroes the selection and clear counters,
// so old counts do not reach its end event.
TEST_F(FlowModes, GoingToTheBackgroundEndsTheSandboxSessionOnceAndComingBackStartsAFreshOne) {
    Make();
    Click(ui.playSandboxBtn());
    const auto firstStart = flow->SandSimulationSession().startDate;
    palette.selectCount = 3;
    world->ClearAllCount = 1;
    clock.SetNow(clock.Now() + seconds(30));

    flow->OnAppStateChange(AppState::Background);
    flow->OnAppStateChange(AppState::Background);
    EXPECT_EQ(analytics.Count("mode_sand_end"), 1);
    EXPECT_EQ(analytics.Last("mode_sand_end")->Param("playtime"), "30");
    EXPECT_FALSE(flow->SandSimulationSession().IsStart);

    clock.SetNow(clock.Now() + seconds(10));
    flow->OnAppStateChange(AppState::Foreground);
    EXPECT_TRUE(flow->SandSimulationSession().IsStart);
    EXPECT_GT(flow->SandSimulationSession().startDate, firstStart);
    EXPECT_EQ(palette.selectCount, 0);
    EXPECT_EQ(world->ClearAllCount, 0);
    EXPECT_EQ(palette.watchStarts, 2);
}

TEST_F(FlowModes, TheEnginePauseNoticeDrivesTheSessionsAndAForegroundBeforeAnyPlayStartsOne) {
    Make();
    // The mode is Sandbox before any choice, so a return to the foreground starts a session.
    loop.SetPaused(true);
    loop.SetPaused(false);
    Frame();
    EXPECT_TRUE(flow->SandSimulationSession().IsStart);
    loop.SetPaused(true);
    Frame();
    EXPECT_FALSE(flow->SandSimulationSession().IsStart);
    // One event from two pauses: the first came before a session existed and logged nothing.
    EXPECT_EQ(analytics.Count("mode_sand_end"), 1);
}

// The flip comes first and the event reads the new state, so turning a view on logs "on". The gyro
// button changes the palette's display together with the world.
TEST_F(FlowModes, HudTogglesReportTheStateAfterTheToggle) {
    Make();
    Click(ui.playSandboxBtn());
    Click(ui.thermalViewBtn());
    EXPECT_TRUE(world->IsThermalView());
    EXPECT_EQ(analytics.Last("btn_themal")->Param("name"), "on");
    Click(ui.thermalViewBtn());
    EXPECT_FALSE(world->IsThermalView());
    EXPECT_EQ(analytics.Last("btn_themal")->Param("name"), "off");

    Click(palette.gyroGravityBtn());
    EXPECT_TRUE(world->IsGyroGravity);
    EXPECT_TRUE(palette.gyroView);
    EXPECT_EQ(analytics.Last("btn_gravity")->Param("gravity"), "on");
    Click(palette.gyroGravityBtn());
    EXPECT_FALSE(world->IsGyroGravity);
    EXPECT_EQ(analytics.Last("btn_gravity")->Param("gravity"), "off");

    Click(ui.pauseBtn());
    EXPECT_TRUE(world->IsPaused());
    Click(ui.pauseBtn());
    EXPECT_FALSE(world->IsPaused());
}

TEST_F(FlowModes, TheMenuButtonOpensTheMenuOfTheModeAndAsksForTheCollapsibleBanner) {
    AddLevels(1);
    Make();
    Click(ui.playSandboxBtn());
    Click(ui.menuBtn());
    EXPECT_TRUE(simMenu.shown);
    EXPECT_FALSE(puzzleMenu.shown);
    EXPECT_EQ(ads.banners, 1);
    EXPECT_EQ(analytics.Count("FTUE_home_click"), 1);
    simMenu.shown = false;
    // Called directly, which skips the question the menu button would ask.
    flow->ReturnHome();
    Click(ui.playPuzzleBtn());
    Click(ui.menuBtn());
    EXPECT_TRUE(puzzleMenu.shown);
    EXPECT_FALSE(simMenu.shown);
    // Still 1, because opening the puzzle menu does not log this event.
    EXPECT_EQ(analytics.Count("FTUE_home_click"), 1);
}

// The home callbacks work without a finished level, so they are invoked directly. Each return
// stops the ad break, even though the puzzles started none, which gives 2 stops.
TEST_F(FlowModes, BothEndCardsHomeButtonsReturnHomeBehindTheLongFade) {
    AddLevels(2);
    Make();
    Click(ui.playPuzzleBtn());
    TakeFades();
    winCard.home.Invoke();
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.2f}});
    EXPECT_TRUE(ui.home);
    EXPECT_EQ(flow->CurrentLevel(), nullptr);
    Click(ui.playPuzzleBtn());
    loseCard.home.Invoke();
    EXPECT_TRUE(IntroShown());
    EXPECT_EQ(adBreak.stops, 2);
}

}  // namespace

namespace {
using namespace FlowTest;

// The controller built by the container, with the scene's own fade and no outside services.
struct FlowInjected : FlowScene {
    SceneFade* sceneFade = nullptr;
    Engine::UI::CanvasGroup* cover = nullptr;
    // Binds each dependency to the fixture's own instance, then lets InjectFrom resolve them, so
    // the bindings must be in place before that call. SceneFade is bound on request, which lets a
    // test leave it out.
    GameplayController& MakeInjected(bool withFade) {
        container.Bind<IGameUI>().FromInstance(ui);
        container.Bind<PixelWorld>().FromInstance(*world);
        container.Bind<ISimulationMenuUI>().FromInstance(simMenu);
        container.Bind<IPuzzleMenuUI>().FromInstance(puzzleMenu);
        container.Bind<Models::UserData>().FromInstance(userData);
        container.Bind<RemoteConfigStaticValueHandler>().FromInstance(*flags);
        container.Bind<IElementOptionPanel>().FromInstance(palette);
        if (withFade) {
            Engine::GameObject& f = scene->CreateGameObject("Fade");
            sceneFade = &f.AddComponent<SceneFade>();
            Engine::GameObject& c = f.CreateChild("Cover");
            cover = &c.AddComponent<Engine::UI::CanvasGroup>();
            // Alpha 0 on an inactive object is the cover's resting state, and the one the fade
            // must return to.
            cover->alpha = 0;
            c.SetActive(false);
            sceneFade->_canvasGroup = cover;
            container.Bind<SceneFade>().FromInstance(*sceneFade);
        }
        Engine::GameObject& o = scene->CreateGameObject("GameplayController");
        // Inactive while it is wired, so that start-up finds the contexts and dependencies in
        // place; activation and the frame after it bring up the home screen.
        o.SetActive(false);
        flow = &o.AddComponent<GameplayController>();
        flow->_pixelWorldContext = mainGroup;
        flow->_introPixelWorldContext = introGroup;
        flow->InjectFrom(container);
        o.SetActive(true);
        Frame();
        return *flow;
    }
};

// The sandbox fade takes 0.2 seconds to cover and 0.2 to uncover. At 0.15 the intro still shows,
// at 0.25 the switch has been made, and 0.3 more pass the end at 0.4. Stopping game time proves
// that the fade runs on unscaled time.
TEST_F(FlowInjected, TheSceneFadeCoversTheSwitchInRealTime) {
    MakeInjected(true);
    ASSERT_TRUE(IntroShown());
    Click(ui.playSandboxBtn());
    // Game time stopped by a panel does not hold the fade.
    Engine::Time::SetTimeScale(0);
    EXPECT_TRUE(IntroShown());
    Run(0.15f);
    EXPECT_TRUE(IntroShown());
    Run(0.1f);
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Sandbox);
    Run(0.3f);
    EXPECT_FLOAT_EQ(cover->alpha, 0);
    EXPECT_FALSE(cover->gameObject().activeSelf());
}

// With no SceneFade bound the controller has to switch directly: no frame is stepped between the
// click and the checks.
TEST_F(FlowInjected, WithoutAFadeTheSwitchStillHappens) {
    MakeInjected(false);
    Click(ui.playSandboxBtn());
    EXPECT_TRUE(MainShown());
    EXPECT_TRUE(ui.gameplay);
}

}  // namespace

namespace {
using namespace FlowTest;

// The intro world starts with no filled cells, so a count above 0 shows that the home screen
// loaded a level into it. The same must hold after a visit to the sandbox and ReturnHome.
TEST_F(FlowModes, TheHomeScreenLoadsTheIntroLevelIntoTheIntroWorldEachTimeItShows) {
    // The level comes from content files, so the root must be set before the home screen first
    // shows.
    Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
    Engine::GameObject& f = introGroup->CreateChild("FakePixelWorld");
    auto& intro = f.AddComponent<FakePixelWorld>();
    intro.ListenTo(*world);
    Frame();
    ASSERT_TRUE(intro.CanSimulate());
    const auto filled = [&] {
        int n = 0;
        for (const auto& p : intro.Simulation().PixelBuffer()) n += p.hasValue && p.materialId != 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(filled(), 0);
    // Hidden again, so that IntroShown later proves the controller turned it on.
    introGroup->SetActive(false);
    GameplayController* made = nullptr;
    {
        Engine::GameObject& o = scene->CreateGameObject("GameplayController");
        o.SetActive(false);
        // Wired by hand instead of through Make, because _introWorld has to be set before the
        // object is activated and shows the home screen.
        made = &o.AddComponent<GameplayController>();
        made->_pixelWorldContext = mainGroup;
        made->_introPixelWorldContext = introGroup;
        made->_introWorld = &intro;
        made->SetServices({&ads, &analytics, &fade, &sound, &rating, prefs});
        made->Construct(ui, *world, simMenu, puzzleMenu, container, userData, *flags);
        o.SetActive(true);
    }
    Frame();
    EXPECT_TRUE(IntroShown());
    EXPECT_GT(filled(), 0);

    Click(ui.playSandboxBtn());
    EXPECT_TRUE(MainShown());
    made->ReturnHome();
    EXPECT_TRUE(IntroShown());
    EXPECT_GT(filled(), 0);
}

}  // namespace
