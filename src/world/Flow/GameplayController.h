#pragma once
// The orchestrator of the gameplay scene: the home screen with the intro world behind it,
// the switch into the sandbox, the puzzle levels and the destruction mode behind fades and
// their interstitials, the way back home, the HUD's pause, thermal and tilt toggles, the
// sandbox play sessions, and the puzzle level life cycle (load, once-a-second win and loss
// poll, game over, end cards, next level, replay, skip) with the rules that unblock
// interstitials and offer the rating popup.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "sim/PixelWorldSimulator.h"
#include "world/Flow/IAdBreakController.h"
#include "world/Flow/IElementOptionPanel.h"
#include "world/Flow/IFlowAds.h"
#include "world/Flow/IFlowAnalytics.h"
#include "world/Flow/IFlowScreen.h"
#include "world/Flow/IGameUI.h"
#include "world/Flow/ILevelController.h"
#include "world/Flow/ILevelOptionPage.h"
#include "world/Flow/ILoseEndCardController.h"
#include "world/Flow/IPuzzleMenuUI.h"
#include "world/Flow/ISimulationMenuUI.h"
#include "world/Flow/IWinEndCardController.h"
#include "world/Flow/Session.h"
#include "world/GameMode.h"
#include "shared/Models/UserData.h"
#include "world/PixelWorld.h"

class SceneFade;
class PanelRating;
namespace Project::Scripts::Setting {
class SettingHandler;
}
namespace Tessark::UI {
class PixelWorldSaveController;
}

namespace Tessark {

class FakePixelWorld;

enum class AppState { Background = 0, Foreground = 1 };

// The outside services of the controller; any left null is the scene's own (the ad
// manager, analytics, the injected fade and rating popup, the audio manager, Prefs.json).
struct GameplayServices {
    IFlowAds* ads = nullptr;
    IFlowAnalytics* analytics = nullptr;
    IFlowFade* fade = nullptr;
    IFlowSound* sound = nullptr;
    IRatingPopup* rating = nullptr;
    Engine::PrefsStore* prefs = nullptr;
};

class GameplayController : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr float PollInterval = 1.0f;
    static constexpr float GameOverDelay = 1.35f;

    // Scene data: one template per puzzle level (index 0 first), each carrying a component
    // that implements ILevelController on its root.
    std::vector<Engine::GameObject*> _levels;
    // Makes the live, injected level object of an index when set (levels built from their
    // content files); otherwise the level's template is copied.
    std::function<Engine::GameObject*(int index, Engine::DiContainer& container)> _levelFactory;
    ILevelOptionPage* _levelOptionPage = nullptr;
    Engine::GameObject* _pixelWorldContext = nullptr;
    Engine::GameObject* _introPixelWorldContext = nullptr;
    FakePixelWorld* _introWorld = nullptr;
    IWinEndCardController* _winEndCardController = nullptr;
    ILoseEndCardController* _loseEndCardController = nullptr;
    IAdBreakController* _adBreakController = nullptr;
    Project::Scripts::Setting::SettingHandler* _ingameSetting = nullptr;
    UI::PixelWorldSaveController* _saveController = nullptr;

    // Injected before Construct.
    IElementOptionPanel* _elementOptionPanel = nullptr;
    SceneFade* _sceneFade = nullptr;
    PanelRating* _panelRating = nullptr;

    // Resolves the injected fields and the Construct arguments, then constructs.
    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(IGameUI& gameUI, PixelWorld& pixelWorld, ISimulationMenuUI& simulationMenuUI,
                   IPuzzleMenuUI& puzzleMenuUI, Engine::DiContainer& diContainer, Models::UserData& userData,
                   RemoteConfigStaticValueHandler& remoteConfigStaticValue);
    // Replaces the outside services; call before Construct.
    void SetServices(const GameplayServices& services);

    // Modes and the home screen.
    void SwitchGameMode(GameMode mode);
    void PlayMap(const Simulator::RgbaImage& mapTexture);
    void ReturnHome();
    void OnReturnHome();
    void OnPlaySimulationClick();
    void OnPlayPuzzleClick();
    void OnMenuClick();
    void DoPause();
    void DoThermal();
    void OnGyroGravityBtnClick();
    void SetGyroGravity(bool isOn);
    void StartSandSimulationSession();
    void EndSandSimulationSession();
    void OnAppStateChange(AppState state);

    // Puzzle levels.
    void LoadPuzzleLevel(int index);
    void ClearLevel();
    void OnLevelSelect(int index);
    void OnNextLevel();
    void OnNextLevelClick();
    void OnSkipLevelClick();
    void OnGameOver(bool isWin);
    void ToggleLevelUI();
    void OnPlayNewElement();
    void CheckForRating();
    void CheckForRatingPlayNewElement();
    void OnSelectLevelClick();
    void OnPuzzleReplayClick();
    void OnPuzzleReplayConfirm(bool yes);
    void OnRestartLevelRequest();

    // Inspection.
    GameMode CurrentGameMode() const { return _gameMode; }
    ILevelController* CurrentLevel() const { return _currentLevel; }
    bool IsGameOver() const { return _isGameOver; }
    const std::string& LevelStartLocation() const { return _levelStartLocation; }
    int PlayCount() const { return _playCount; }
    int SimulationPlayNewElementCount() const { return _simulationPlayNewElementCount; }
    float LevelTimer() const { return _levelTimer; }
    const Session& SandSimulationSession() const { return _sandSimulationSession; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void WireButton(Engine::UI::Button* button, const char* name, std::function<void()> handler);
    void ShowIntroWorld();
    void ShowMainWorld();
    Engine::Task<void> ShowIntroAtEndOfFrame(Engine::CancellationToken token);
    int ClampLevelIndex(int index) const;
    void EnterSimulationMode(GameMode mode);
    void UnblockInterstitials();
    bool ShowRatingUnderRule();
    void ReloadCurrentLevel();
    Engine::Task<void> GameOverRoutine(bool isWin, int index, Engine::CancellationToken token);
    Engine::Task<void> StartSessionTask();
    Engine::Task<void> EndSessionTask();
    // The first-plays events of level index (numbers are index + 1).
    void LogLevelPlay(int index);
    int LevelNumber() const;
    Engine::PrefsStore& Prefs() const { return *_prefs; }

    IGameUI* _gameUI = nullptr;
    PixelWorld* _pixelWorld = nullptr;
    ISimulationMenuUI* _simulationMenuUI = nullptr;
    IPuzzleMenuUI* _puzzleMenuUI = nullptr;
    Engine::DiContainer* _diContainer = nullptr;
    Models::UserData* _userData = nullptr;
    RemoteConfigStaticValueHandler* _remoteConfigStaticValue = nullptr;

    GameMode _gameMode = GameMode::Sandbox;
    ILevelController* _currentLevel = nullptr;
    Engine::GameObject* _currentLevelObject = nullptr;
    float _lastCheckPixelFinish = 0;
    bool _isGameOver = false;
    std::string _levelStartLocation;
    int _playCount = 0;
    int _simulationPlayNewElementCount = 0;
    float _levelTimer = 0;
    Session _sandSimulationSession;

    SdkFlowAds _sdkAds;
    SdkFlowAnalytics _sdkAnalytics;
    SceneFadeFlow _sceneFadeFlow;
    AudioManagerSound _audioSound;
    PanelRatingPopup _panelRatingPopup;
    IFlowAds* _ads = &_sdkAds;
    IFlowAnalytics* _analytics = &_sdkAnalytics;
    IFlowFade* _fade = &_sceneFadeFlow;
    IFlowSound* _sound = &_audioSound;
    IRatingPopup* _rating = &_panelRatingPopup;
    Engine::PrefsStore* _prefs = nullptr;
};

}  // namespace Tessark
