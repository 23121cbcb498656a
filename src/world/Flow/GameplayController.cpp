/*
 * Runs the gameplay scene around the puzzle rules: it wires the HUD, menus and popups to handlers,
 * moves between the home screen, the sandbox and the destruction mode, and times sandbox sessions.
 * Setup has a fixed order: SetServices if it is used, then InjectFrom, which resolves the
 * dependencies and calls Construct, then Start. A mode change usually passes through an
 * interstitial callback into a fade callback, and the screens and worlds are swapped there.
 * _gameMode, _currentLevel and _isGameOver are shared with the level code, which loads, polls and
 * ends puzzle levels.
 */
#include "world/Flow/GameplayController.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/tasks/MainThread.h"
#include "shared/Rating/PanelRating.h"
#include "shared/Setting/SettingHandler.h"
#include "shared/UI/SceneFade.h"
#include "world/FakePixelWorld.h"
#include "world/Saves/PixelWorldSaveController.h"

namespace Tessark {

namespace {
// These durations belong to this .cpp alone. The puzzle level code has its own copies, so a change
// here leaves the fades over there as they were.
constexpr float FadeShort = 0.2f;
constexpr float FadeLong = 0.35f;
constexpr float FadeOutPuzzle = 0.25f;
}  // namespace

// The first three services are optional: they go into fields that may stay null and are checked
// before use or handed on as they are. The six local pointers are required. If one is missing,
// Construct does not run, _gameUI stays null, and Start stops on that.
void GameplayController::InjectFrom(Engine::DiContainer& container) {
    _elementOptionPanel = container.TryResolve<IElementOptionPanel>();
    _sceneFade = container.TryResolve<SceneFade>();
    _panelRating = container.TryResolve<PanelRating>();
    auto* gameUI = container.TryResolve<IGameUI>();
    auto* pixelWorld = container.TryResolve<PixelWorld>();
    auto* simulationMenuUI = container.TryResolve<ISimulationMenuUI>();
    auto* puzzleMenuUI = container.TryResolve<IPuzzleMenuUI>();
    auto* userData = container.TryResolve<Models::UserData>();
    auto* remoteConfigStaticValue = container.TryResolve<RemoteConfigStaticValueHandler>();
    if (!gameUI || !pixelWorld || !simulationMenuUI || !puzzleMenuUI || !userData || !remoteConfigStaticValue) {
        Engine::Log::Error(
            "GameplayController: IGameUI, PixelWorld, ISimulationMenuUI, IPuzzleMenuUI, UserData or "
            "RemoteConfigStaticValueHandler is not bound");
        return;
    }
    Construct(*gameUI, *pixelWorld, *simulationMenuUI, *puzzleMenuUI, container, *userData, *remoteConfigStaticValue);
}

// A null entry falls back to the member the controller owns, so these five pointers can be used
// without a check. prefs is the exception: it stays null until Construct fills in the default
// store. A later call without prefs would clear it again, and Prefs() would then dereference null.
void GameplayController::SetServices(const GameplayServices& services) {
    _ads = services.ads ? services.ads : &_sdkAds;
    _analytics = services.analytics ? services.analytics : &_sdkAnalytics;
    _fade = services.fade ? services.fade : &_sceneFadeFlow;
    _sound = services.sound ? services.sound : &_audioSound;
    _rating = services.rating ? services.rating : &_panelRatingPopup;
    _prefs = services.prefs;
}

// A missing button is logged under its name and skipped, so one gap in the UI does not stop the
// remaining buttons from being wired.
void GameplayController::WireButton(Engine::UI::Button* button, const char* name, std::function<void()> handler) {
    if (!button) {
        Engine::Log::Error(std::string("GameplayController: no ") + name);
        return;
    }
    button->onClick.AddListener(std::move(handler));
}

// Handlers capture this and are added without removing earlier ones. Construct should therefore
// run once, and the controller has to stay alive as long as the UI objects can raise these events.
void GameplayController::Construct(IGameUI& gameUI, PixelWorld& pixelWorld, ISimulationMenuUI& simulationMenuUI,
                                   IPuzzleMenuUI& puzzleMenuUI, Engine::DiContainer& diContainer,
                                   Models::UserData& userData,
                                   RemoteConfigStaticValueHandler& remoteConfigStaticValue) {
    _gameUI = &gameUI;
    _pixelWorld = &pixelWorld;
    _simulationMenuUI = &simulationMenuUI;
    _puzzleMenuUI = &puzzleMenuUI;
    _diContainer = &diContainer;
    _userData = &userData;
    _remoteConfigStaticValue = &remoteConfigStaticValue;
    // Has to come before the first Prefs() call, the LastLevelPlay read further down.
    if (!_prefs) _prefs = &Engine::PrefsStore::Default();
    // The default fade and rating services only now get their targets, because the injected
    // pointers were not known when the members were created.
    _sceneFadeFlow.sceneFade = _sceneFade;
    _panelRatingPopup.panelRating = _panelRating;

    WireButton(gameUI.menuBtn(), "menuBtn", [this] { OnMenuClick(); });
    WireButton(gameUI.pauseBtn(), "pauseBtn", [this] { DoPause(); });
    WireButton(gameUI.thermalViewBtn(), "thermalViewBtn", [this] { DoThermal(); });

    // LastLevelPlay holds a zero-based index while the property is one-based: a stored 6 is
    // reported as "7", and a player with nothing stored as "1".
    _analytics->SetUserProperty("last_level", std::to_string(Prefs().GetInt("LastLevelPlay", 0) + 1));

    if (_levelOptionPage) {
        _levelOptionPage->PopulateViews(static_cast<int>(_levels.size()), userData.level);
        _levelOptionPage->onLevelSelect() += [this](int index) { OnLevelSelect(index); };
    }

    WireButton(gameUI.playPuzzleBtn(), "playPuzzleBtn", [this] { OnPlayPuzzleClick(); });
    WireButton(gameUI.playSandboxBtn(), "playSandboxBtn", [this] { OnPlaySimulationClick(); });
    if (_elementOptionPanel)
        WireButton(_elementOptionPanel->gyroGravityBtn(), "gyroGravityBtn", [this] { OnGyroGravityBtnClick(); });

    // The button only opens the popup; the way home itself hangs on onConfirm below. Without a
    // popup the click does no more than log its event.
    WireButton(simulationMenuUI.returnHomeBtn(), "returnHomeBtn", [this] {
        if (IConfirmPopup* popup = _gameUI->returnHomeConfirmPopup()) popup->Display(true);
        _analytics->LogEventFTUE("FTUE_mainmenu_click");
    });
    if (IConfirmPopup* popup = gameUI.returnHomeConfirmPopup()) {
        popup->onConfirm() += [this](bool yes) {
            if (!yes) return;
            _ads->ShowInterstitial("inter_simulationReturnHome", [this] {
                _fade->Fade(true, FadeLong, [this] {
                    _simulationMenuUI->Display(false);
                    // ReturnHome leaves _gameMode as it is, so EndSandSimulationSession can still
                    // tell a sandbox visit from a destruction one and log only the former.
                    ReturnHome();
                    _fade->Fade(false, FadeShort, {});
                    EndSandSimulationSession();
                });
            });
        };
    }
    WireButton(simulationMenuUI.replayBtn(), "replayBtn", [this] {
        if (IConfirmPopup* popup = _gameUI->simulationReplayConfirmPopup()) popup->Display(true);
        _analytics->LogEventFTUE("FTUE_replay_click");
    });
    if (IConfirmPopup* popup = gameUI.simulationReplayConfirmPopup()) {
        popup->onConfirm() += [this](bool yes) {
            if (!yes) return;
            _ads->ShowInterstitial("inter_simulationReplay", [this] {
                _fade->Fade(true, FadeLong, [this] {
                    // A destruction map comes back on the next frame; the sandbox has none.
                    _pixelWorld->RequestMapTexture(_pixelWorld->MapTexture);
                    _pixelWorld->ClearAll();
                    _simulationMenuUI->Display(false);
                    _fade->Fade(false, FadeShort, {});
                });
            });
        };
    }

    WireButton(puzzleMenuUI.returnHomeBtn(), "puzzle returnHomeBtn", [this] {
        _fade->Fade(true, FadeLong, [this] {
            _puzzleMenuUI->Display(false);
            ReturnHome();
            _fade->Fade(false, FadeShort, {});
        });
    });
    WireButton(puzzleMenuUI.selectLevelBtn(), "selectLevelBtn", [this] { OnSelectLevelClick(); });
    WireButton(puzzleMenuUI.replayBtn(), "puzzle replayBtn", [this] { OnPuzzleReplayClick(); });
    if (IConfirmPopup* popup = gameUI.puzzleReplayConfirmPopup())
        popup->onConfirm() += [this](bool yes) { OnPuzzleReplayConfirm(yes); };
    WireButton(puzzleMenuUI.skipLevelBtn(), "skipLevelBtn", [this] { OnSkipLevelClick(); });
    WireButton(gameUI.skipLevelPuzzle2Btn(), "skipLevelPuzzle2Btn", [this] { OnSkipLevelClick(); });

    if (_winEndCardController) {
        _winEndCardController->onNextLevelRequest() += [this] { OnNextLevel(); };
        _winEndCardController->onReturnHomeRequest() += [this] { OnReturnHome(); };
    }
    if (_loseEndCardController) {
        _loseEndCardController->onReturnHomeRequest() += [this] { OnReturnHome(); };
        _loseEndCardController->onRestartLevelRequest() += [this] { OnRestartLevelRequest(); };
    }

    if (_saveController) {
        _saveController->onSaveDone += [this] { _simulationMenuUI->Display(false); };
        _saveController->onLoadDone += [this] { _simulationMenuUI->Display(false); };
    }

    WireButton(gameUI.toggleLevelUIBtn(), "toggleLevelUIBtn", [this] { ToggleLevelUI(); });

    // Opening the settings sets a flag of its own and leaves SetPaused alone, which is what the
    // pause button toggles.
    if (_ingameSetting) _ingameSetting->onDisplay += [this](bool display) { _pixelWorld->IsUniversalPause = display; };

    pixelWorld.onPlayNewElement += [this] { OnPlayNewElement(); };

    // Interstitials start out blocked for a user whose UnblockInter flag is not set yet.
    // UnblockInterstitials lifts the block later, once enough levels or elements have been played.
    if (!userData.UnblockInter) _ads->SetBlockInter(true);
}

void GameplayController::Start() {
    if (!_gameUI) {
        Engine::Log::Error("GameplayController: started without Construct");
        return;
    }
    SetGyroGravity(false);
    _gameUI->DisplayHomeUI(true);
    _gameUI->DisplayGameplayUI(false);
    // The intro world is not created here but at the end of the frame, after the frame's regular
    // updates.
    StartRoutine([this](Engine::CancellationToken token) -> Engine::Task<void> {
        return ShowIntroAtEndOfFrame(std::move(token));
    });
    _ads->MarkLastTimeShowFullScreenAds();
    _analytics->LogEventFTUE("FTUE_loading_end");
}

Engine::Task<void> GameplayController::ShowIntroAtEndOfFrame(Engine::CancellationToken token) {
    auto endOfFrame = Engine::EndOfFrame(token);
    co_await endOfFrame;
    ShowIntroWorld();
}

// The main world is switched off before the intro world is switched on, so the two contexts are
// not active together. ShowMainWorld keeps the same order the other way round. All three pointers
// are optional, and CreateWorld runs on every return to the home screen.
void GameplayController::ShowIntroWorld() {
    if (_pixelWorldContext) _pixelWorldContext->SetActive(false);
    if (_introPixelWorldContext) _introPixelWorldContext->SetActive(true);
    if (_introWorld) _introWorld->CreateWorld();
}

void GameplayController::ShowMainWorld() {
    if (_introPixelWorldContext) _introPixelWorldContext->SetActive(false);
    if (_pixelWorldContext) _pixelWorldContext->SetActive(true);
}

void GameplayController::OnApplicationPause(bool paused) {
    OnAppStateChange(paused ? AppState::Background : AppState::Foreground);
}

void GameplayController::SwitchGameMode(GameMode mode) {
    _gameMode = mode;
    if (_elementOptionPanel) _elementOptionPanel->SetMode(mode);
    _gameUI->SetGameMode(mode);
    _gameUI->SetBrushIntensityGameMode(mode);
    // Makes the next win and loss poll due at once instead of up to PollInterval later. With a
    // game time of 42.3, 42.3 - 0 is above 1, so the first Update in puzzle mode already checks.
    _lastCheckPixelFinish = 0;
}

// Expects to be called from the callback of a Fade(true, ...) and starts the matching Fade(false,
// ...) itself, so its callers must not add one. Pause, thermal view and tilt are reset because
// they may still be set from an earlier game.
void GameplayController::EnterSimulationMode(GameMode mode) {
    ShowMainWorld();
    SwitchGameMode(mode);
    _gameUI->DisplayGameplayUI(true);
    _gameUI->DisplayHomeUI(false);
    _pixelWorld->SetPaused(false);
    _pixelWorld->SetThermalView(false);
    SetGyroGravity(false);
    if (_elementOptionPanel) _elementOptionPanel->SetDefaultCreateMaterial();
    if (_adBreakController) _adBreakController->StartSequence();
    _fade->Fade(false, FadeShort, {});
}

void GameplayController::OnPlaySimulationClick() {
    _ads->ShowInterstitial("inter_playSimulation", [this] {
        // The count rises inside the ad callback, before the session starts, so the game_count
        // that EndSessionTask reads later includes this game.
        const int count = Prefs().GetInt("SandModeCount", 0) + 1;
        Prefs().SetInt("SandModeCount", count);
        _analytics->SetUserProperty("mode_sand_count", std::to_string(count));
        _fade->Fade(true, FadeShort, [this] {
            EnterSimulationMode(GameMode::Sandbox);
            StartSandSimulationSession();
        });
    });
    // These events record the click itself and do not depend on the ad or fade callbacks.
    _analytics->LogEvent("mode_sand");
    _analytics->LogEventFTUEAndAppslfyer("mode_sand_1");
    _analytics->LogEvent("select_mode", {{"type", "sandbox"}});
    _analytics->LogEventFTUEAndAppslfyer("select_mode_1", {{"type", "sandbox"}});
    _analytics->LogEventFTUE(_remoteConfigStaticValue->IsTutorialNewOn() ? "FTUE_sandbox_click_new"
                                                                         : "FTUE_sandbox_click");
}

void GameplayController::OnPlayPuzzleClick() {
    const int level = _userData->level;
    const std::string number = std::to_string(level + 1);
    // Kept in a member because level_complete and level_replay report it later, long after this
    // click.
    _levelStartLocation = "puzzle";
    _analytics->LogEvent("mode_leveldesign");
    _analytics->LogEvent("level_start", {{"index", number}, {"location", "puzzle"}});
    LogLevelPlay(level);
    _ads->ShowInterstitial("inter_playPuzzle", [this] {
        _fade->Fade(true, FadeLong, [this] {
            // The level is read again when the fade callback runs. It can equal the number of
            // levels once the last one is won; LoadPuzzleLevel then clamps it to the last level.
            LoadPuzzleLevel(_userData->level);
            _fade->Fade(false, FadeOutPuzzle, {});
        });
    });
    _analytics->LogEventFTUE("FTUE_challenge_click");
    _analytics->LogEvent("select_mode", {{"type", "puzzle"}});
    _analytics->LogEventFTUEAndAppslfyer("select_mode_1", {{"type", "puzzle"}});
}

void GameplayController::PlayMap(const Simulator::RgbaImage& mapTexture) {
    // The texture is captured by value, since the callback may run after the caller's reference
    // has ended.
    _ads->ShowInterstitial("inter_playDestruction", [this, mapTexture] {
        _pixelWorld->RequestMapTexture(mapTexture);
        _fade->Fade(true, FadeShort, [this] { EnterSimulationMode(GameMode::Destruction); });
    });
}

// Swaps at once, without a fade; OnReturnHome and the menu handlers wrap it in one. ClearLevel
// does nothing harmful without a level, so the same path serves every mode.
void GameplayController::ReturnHome() {
    _isGameOver = true;
    ClearLevel();
    _pixelWorld->ClearAll();
    // The sandbox replay requests whatever MapTexture holds. Dropping it here keeps a destruction
    // map from coming back in a later sandbox game.
    _pixelWorld->MapTexture.reset();
    _gameUI->DisplayHomeUI(true);
    _gameUI->DisplayGameplayUI(false);
    ShowIntroWorld();
    if (_adBreakController) _adBreakController->StopSequence();
}

void GameplayController::OnReturnHome() {
    _fade->Fade(true, FadeLong, [this] {
        ReturnHome();
        _fade->Fade(false, FadeShort, {});
    });
}

void GameplayController::OnMenuClick() {
    _ads->LoadAndShowCollapsibleBanner();
    // Sandbox and destruction share the simulation menu; only puzzle mode has its own.
    if (_gameMode == GameMode::Puzzle)
        _puzzleMenuUI->Display(true);
    else
        _simulationMenuUI->Display(true);
    _analytics->LogEventFTUE("FTUE_home_click");
}

void GameplayController::DoPause() { _pixelWorld->SetPaused(!_pixelWorld->IsPaused()); }

void GameplayController::DoThermal() {
    const bool on = !_pixelWorld->IsThermalView();
    _pixelWorld->SetThermalView(on);
    _analytics->LogEvent("btn_themal", {{"name", on ? "on" : "off"}});
}

void GameplayController::OnGyroGravityBtnClick() {
    const bool on = !_pixelWorld->IsGyroGravity;
    SetGyroGravity(on);
    _analytics->LogEvent("btn_gravity", {{"gravity", on ? "on" : "off"}});
}

// Sets the world flag and the panel's toggle together. Writing IsGyroGravity directly would leave
// the button showing the old state.
void GameplayController::SetGyroGravity(bool isOn) {
    _pixelWorld->IsGyroGravity = isOn;
    if (_elementOptionPanel) _elementOptionPanel->SwitchGyroToggleView(isOn);
}

void GameplayController::StartSandSimulationSession() { StartSessionTask().Forget(); }

void GameplayController::EndSandSimulationSession() { EndSessionTask().Forget(); }

// The state is touched only after the switch to the main thread. Both counters go back to zero so
// that the end event covers this session alone, not earlier ones.
Engine::Task<void> GameplayController::StartSessionTask() {
    Engine::SwitchToMainThread toMain;
    co_await toMain;
    _sandSimulationSession.startDate = Engine::Time::WallNow();
    _pixelWorld->ClearAllCount = 0;
    if (_elementOptionPanel) _elementOptionPanel->SetSelectElementCount(0);
    _sandSimulationSession.IsStart = true;
    if (_elementOptionPanel) _elementOptionPanel->StartSandModeStopWatch();
}

Engine::Task<void> GameplayController::EndSessionTask() {
    Engine::SwitchToMainThread toMain;
    co_await toMain;
    // IsStart is cleared further down, so a second end request, such as going to the background
    // after returning home, logs nothing.
    if (_gameMode != GameMode::Sandbox || !_sandSimulationSession.IsStart) co_return;
    const auto playtime =
        std::chrono::duration_cast<std::chrono::seconds>(Engine::Time::WallNow() - _sandSimulationSession.startDate)
            .count();
    const IFlowAnalytics::EventParameters parameters{
        {"playtime", std::to_string(playtime)},
        {"game_count", std::to_string(Prefs().GetInt("SandModeCount", 0))},
        {"element_count", std::to_string(_elementOptionPanel ? _elementOptionPanel->SelectElementCount() : 0)},
        {"clear_all_count", std::to_string(_pixelWorld->ClearAllCount)},
    };
    _analytics->LogEvent("mode_sand_end", parameters);
    _analytics->LogEventFTUEAndAppslfyer("mode_sand_end_1", parameters);
    _sandSimulationSession.IsStart = false;
    if (_elementOptionPanel) _elementOptionPanel->StopSandModeStopWatch();
}

// Going to the background closes the session and coming back opens a new one. A sandbox game of 60
// seconds, a break and 30 more seconds gives two mode_sand_end events, 60 and 30, without the
// break. SandModeCount does not rise, so both carry the same game_count.
void GameplayController::OnAppStateChange(AppState state) {
    // The mode starts out as Sandbox, so before Construct it is the _pixelWorld check that keeps
    // an early pause event out.
    if (_gameMode != GameMode::Sandbox || !_pixelWorld) return;
    if (state == AppState::Background)
        EndSandSimulationSession();
    else
        StartSandSimulationSession();
}

}  // namespace Tessark
