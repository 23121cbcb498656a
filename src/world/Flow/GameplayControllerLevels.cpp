// The puzzle half of the game flow: level life cycle, game over, level page, replay and
// skip, and the rules that unblock interstitials and offer the rating popup.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/Log.h"
#include "world/Flow/GameplayController.h"

namespace Tessark {

namespace {
constexpr float FadeShort = 0.2f;
constexpr float FadeLong = 0.35f;
constexpr float FadeOutPuzzle = 0.25f;
// Levels above this index leave LastLevelPlay untouched, so the stored value stops at 14 and
// last_level at "15".
constexpr int LastStoredLevelIndex = 14;

// True when value is a whole multiple of divisor; a zero divisor gives NaN and never fires.
bool IsMultiple(double value, float divisor) { return std::fmod(value, static_cast<double>(divisor)) == 0.0; }
}  // namespace

// Pulls an index into the range of _levels: with three levels, 5 becomes 2 and -1 becomes 0. With
// no levels it still returns 0, which is not a valid index, so callers must check for an empty
// list first.
int GameplayController::ClampLevelIndex(int index) const {
    const int count = static_cast<int>(_levels.size());
    if (index >= count) index = count - 1;
    return std::max(index, 0);
}

// One-based number for events; 0 means that no level is loaded.
int GameplayController::LevelNumber() const { return _currentLevel ? _currentLevel->LevelIndex() + 1 : 0; }

// Two event families with different limits. Index 3 logs FTUE_level_play_4 and level_play_4, index
// 7 logs only level_play_8, and from index 10 on nothing is logged.
void GameplayController::LogLevelPlay(int index) {
    const std::string number = std::to_string(index + 1);
    if (index <= 4) _analytics->LogEventFTUE("FTUE_level_play_" + number);
    if (index <= 9) _analytics->LogEvent("level_play_" + number);
}

// Swaps the screens, removes the old level, then makes and starts the new one. It does no fading,
// so callers run it inside a fade callback. ClearLevel sets _isGameOver, and the flag is lowered
// only after the new level is in place; every early return therefore leaves Update idle with no
// current level.
void GameplayController::LoadPuzzleLevel(int index) {
    ShowMainWorld();
    if (_levelOptionPage) _levelOptionPage->Display(false);
    _gameUI->DisplayHomeUI(false);
    _gameUI->DisplayGameplayUI(true);
    SetGyroGravity(false);
    SwitchGameMode(GameMode::Puzzle);
    ClearLevel();
    _pixelWorld->SetPaused(false);

    if (_levels.empty()) {
        Engine::Log::Error("GameplayController: no level templates");
        return;
    }
    // An index past the end replays the last level, which is what happens when the next level is
    // requested after the final one.
    index = ClampLevelIndex(index);
    Engine::GameObject* levelTemplate = _levels[static_cast<size_t>(index)];
    if (!levelTemplate) {
        Engine::Log::Error("GameplayController: level template " + std::to_string(index) + " is missing");
        return;
    }
    Engine::GameObject* made = nullptr;
    // The factory has to return an object that is already injected, while the template copy gets
    // the container passed along. Instantiate returns a reference, so the null check below
    // concerns the factory.
    if (_levelFactory && _diContainer) made = _levelFactory(index, *_diContainer);
    else made = &Engine::Instantiate(*levelTemplate, nullptr, _diContainer);
    if (!made) {
        Engine::Log::Error("GameplayController: level " + std::to_string(index) + " could not be made");
        return;
    }
    Engine::GameObject& copy = *made;
    auto* level = copy.GetComponent<ILevelController>();
    if (!level) {
        Engine::Log::Error("GameplayController: level template " + std::to_string(index) +
                           " has no level component");
        // The object was already created, so it is destroyed here; nothing else holds it yet.
        Engine::Destroy(&copy);
        return;
    }
    // A template may be stored inactive; its copy is activated before CreateMap is called on it.
    if (!copy.activeSelf()) copy.SetActive(true);
    _currentLevel = level;
    _currentLevelObject = &copy;
    if (!_currentLevel->CreateMap(*_pixelWorld))
        Engine::Log::Error("GameplayController: level " + std::to_string(index) + " could not build its world");

    _pixelWorld->SetThermalView(false);
    _isGameOver = false;

    if (index <= LastStoredLevelIndex) {
        Prefs().SetInt("LastLevelPlay", index);
        _analytics->SetUserProperty("last_level", std::to_string(index + 1));
    }
}

// Can be called repeatedly and without a level. Both pointers are emptied before Dispose, so code
// that calls back into the controller meanwhile finds no level. Dispose comes before Destroy
// because the level is a component of that object and must not be used once it is gone.
void GameplayController::ClearLevel() {
    _isGameOver = true;
    if (!_currentLevel) return;
    ILevelController* level = std::exchange(_currentLevel, nullptr);
    Engine::GameObject* object = std::exchange(_currentLevelObject, nullptr);
    level->Dispose();
    Engine::Destroy(object);
}

void GameplayController::Update() {
    if (_gameMode != GameMode::Puzzle || _isGameOver || !_currentLevel) return;
    // Counts every frame of a running level, also those that leave at the interval check below. A
    // poll at 9.2 makes the frame at 10.0 return early, but its time is still added.
    _levelTimer += Engine::Time::deltaTime();
    const float now = Engine::Time::time();
    if (now - _lastCheckPixelFinish <= PollInterval) return;
    _lastCheckPixelFinish = now;
    // A loss wins over a win found in the same poll.
    if (_currentLevel->CheckLoseCondition())
        OnGameOver(false);
    else if (_currentLevel->CheckWinCondition(_pixelWorld->GetSimulator().SteppedCells()))
        OnGameOver(true);
}

// Ends the running level for a win, a loss or a rewarded skip. _isGameOver stops further polls,
// while _currentLevel stays set because the end cards' next and restart requests still read its
// index.
void GameplayController::OnGameOver(bool isWin) {
    if (!_currentLevel) {
        Engine::Log::Error("GameplayController: game over without a level");
        return;
    }
    ++_playCount;
    _isGameOver = true;
    _currentLevel->TurnOffHintUI();
    // Seconds to whole milliseconds: 12.5 becomes 12500. The timer is read here before it is
    // zeroed at the end.
    const auto time = static_cast<int64_t>(_levelTimer * 1000);
    const int index = _currentLevel->LevelIndex();
    const int number = index + 1;
    const std::string numberText = std::to_string(number);
    if (isWin) {
        _analytics->LogEvent("level_complete", {{"index", number}, {"location", _levelStartLocation}, {"time", time}});
        if (index <= 4) _analytics->LogEventFTUE("FTUE_level_win_" + numberText);
        if (number <= 10) _analytics->LogEvent("level_win_" + numberText);
    } else {
        _analytics->LogEvent("level_fail", {{"index", number}});
    }
    StartRoutine([this, isWin, index](Engine::CancellationToken token) -> Engine::Task<void> {
        return GameOverRoutine(isWin, index, std::move(token));
    });
    _levelTimer = 0;
}

// Works with the index passed in, not with _currentLevel, because the level may be gone when the
// delay is over. Progress is stored before the delay, so leaving during it does not lose the win.
Engine::Task<void> GameplayController::GameOverRoutine(bool isWin, int index, Engine::CancellationToken token) {
    _ads->LoadAndShowCollapsibleBanner();
    if (isWin) {
        if (_levelOptionPage) _levelOptionPage->SetCompleteLevel(index);
        const int next = index + 1;
        // level is the highest unlocked index. Winning index 3 raises it from 3 to 4, while
        // winning an old level again leaves it alone. After the last level it equals the number of
        // levels, and there is no entry to activate.
        if (next > _userData->level) {
            _userData->level = next;
            if (_levelOptionPage && next < static_cast<int>(_levels.size())) _levelOptionPage->SetActiveLevel(next);
        }
        _sound->PlaySFX(SFXKey::PuzzleWin);
        _gameUI->BlockUI(true);
        _gameUI->PlayConfetti();
    } else {
        _sound->PlaySFX(SFXKey::PuzzleLose);
        _gameUI->BlockUI(true);
    }

    auto pause = Engine::Delay(GameOverDelay, Engine::TimeKind::Game, token);
    co_await pause;

    // The count returns to zero only when the ad call reports true. The first game over shows
    // none, the second tries, and if that fails the third tries again.
    if (_playCount >= 2 && _ads->ShowInterstitial("inter_gameOver", {})) _playCount = 0;

    _gameUI->BlockUI(false);
    if (isWin) {
        if (_winEndCardController) _winEndCardController->InitEndCard(index);
    } else if (_loseEndCardController) {
        _loseEndCardController->InitEndCard(index);
    }
}

void GameplayController::OnNextLevel() {
    if (!_currentLevel) {
        Engine::Log::Error("GameplayController: next level without a finished level");
        return;
    }
    // Read now, because the load in the fade callback destroys the finished level.
    const int finishedIndex = _currentLevel->LevelIndex();
    const int finishedNumber = finishedIndex + 1;
    _levelStartLocation = "next_level";
    _analytics->LogEvent("level_start", {{"index", std::to_string(finishedNumber + 1)}, {"location", "next_level"}});
    LogLevelPlay(finishedIndex + 1);
    // Tests the finished level's number: with a remote value of 3, finishing number 6 unblocks
    // interstitials and number 5 does not.
    if (IsMultiple(finishedNumber, _analytics->RemoteValues().puzzle_level_show_inter)) UnblockInterstitials();
    _fade->Fade(true, FadeLong, [this, finishedIndex] {
        LoadPuzzleLevel(finishedIndex + 1);
        // Tests the level just loaded, not the finished one: with a remote value of 5, the offer
        // comes when number 5 opens after number 4. A failed load leaves _currentLevel null and
        // skips the check.
        if (_currentLevel && IsMultiple(_currentLevel->LevelIndex() + 1, _analytics->RemoteValues().level_show_rate))
            CheckForRating();
        _fade->Fade(false, FadeShort, {});
    });
}

void GameplayController::OnNextLevelClick() {
    if (!_currentLevel) return;
    LoadPuzzleLevel(_currentLevel->LevelIndex() + 1);
}

void GameplayController::OnLevelSelect(int index) {
    // Levels above the unlocked index are ignored without a message.
    if (index > _userData->level) return;
    // Stops the polls during the fade, so the level being left cannot be won or lost on its way
    // out.
    _isGameOver = true;
    _fade->Fade(true, FadeLong, [this, index] {
        LoadPuzzleLevel(index);
        _fade->Fade(false, FadeOutPuzzle, {});
    });
    _levelStartLocation = "level_list";
    _analytics->LogEvent("level_start", {{"index", std::to_string(index + 1)}, {"location", "level_list"}});
    LogLevelPlay(index);
}

void GameplayController::OnSelectLevelClick() {
    _puzzleMenuUI->Display(false);
    if (!_levelOptionPage) return;
    _levelOptionPage->Display(true);
    if (_userData->level < static_cast<int>(_levels.size())) _levelOptionPage->SetActiveLevel(_userData->level);
}

void GameplayController::OnPuzzleReplayClick() {
    if (IConfirmPopup* popup = _gameUI->puzzleReplayConfirmPopup()) popup->Display(true);
    if (_currentLevel && _currentLevel->LevelIndex() <= 4)
        _analytics->LogEventFTUE("FTUE_level_replay_" + std::to_string(LevelNumber()));
}

void GameplayController::OnPuzzleReplayConfirm(bool yes) {
    if (!yes) return;
    _ads->ShowInterstitial("inter_puzzleReplay", [this] {
        _fade->Fade(true, FadeLong, [this] {
            ReloadCurrentLevel();
            _puzzleMenuUI->Display(false);
            _fade->Fade(false, FadeShort, {});
        });
    });
    // The reload brings back the same index, so these events carry the right number whether or not
    // the callbacks above have already run.
    if (!_currentLevel) return;
    const int number = LevelNumber();
    if (number <= 10) _analytics->LogEvent("level_replay_" + std::to_string(number));
    _analytics->LogEvent("level_replay", {{"index", number}, {"location", _levelStartLocation}});
}

// The same reload as a replay, but without an interstitial of its own, since GameOverRoutine may
// just have shown one.
void GameplayController::OnRestartLevelRequest() {
    _fade->Fade(true, FadeLong, [this] {
        ReloadCurrentLevel();
        _fade->Fade(false, FadeShort, {});
    });
}

void GameplayController::ReloadCurrentLevel() {
    if (!_currentLevel) {
        Engine::Log::Error("GameplayController: replay without a level");
        return;
    }
    // ClearLevel empties _currentLevel, so the index has to be taken first.
    const int index = _currentLevel->LevelIndex();
    ClearLevel();
    LoadPuzzleLevel(index);
}

void GameplayController::OnSkipLevelClick() {
    const int number = LevelNumber();
    _analytics->LogEvent("btn_skip_level", {{"index", number}});
    if (_currentLevel && _currentLevel->LevelIndex() <= 4)
        _analytics->LogEventFTUE("FTUE_level_skip_" + std::to_string(number), {{"index", number}});
    _ads->ShowReward("reward_skipLevel", "skip_level", [this] {
        // The reward may arrive after the level ended or was left; it only ends a running one.
        if (!_currentLevel || _isGameOver) return;
        _puzzleMenuUI->Display(false);
        // A skip counts as a full win: it logs level_complete, unlocks the next level and leads to
        // the win card.
        OnGameOver(true);
    });
}

void GameplayController::ToggleLevelUI() {
    if (_currentLevel) _currentLevel->ToggleUI();
}

// Changes the user's flag and the live ad service together. Construct reads the flag, so setting
// only the service would bring the block back the next time it runs with the same user data.
void GameplayController::UnblockInterstitials() {
    _userData->UnblockInter = true;
    _ads->SetBlockInter(false);
}

void GameplayController::OnPlayNewElement() {
    if (_gameMode == GameMode::Sandbox || _gameMode == GameMode::Destruction) {
        ++_simulationPlayNewElementCount;
        const auto& remote = _analytics->RemoteValues();
        // The interstitial check comes before the rating check, which may set the count back to
        // zero. If both limits are 20, the twentieth element triggers both.
        if (_simulationPlayNewElementCount >= remote.element_count_show_inter) UnblockInterstitials();
        if (_simulationPlayNewElementCount >= remote.element_count_show_rate) CheckForRatingPlayNewElement();
    }
    // Holds the number of the next event, starting at 1, and runs in puzzle mode too. The events
    // go from 1 to 5; then 6 is stored and the block is skipped from there on.
    const int n = Prefs().GetInt("ElementDropCount", 1);
    if (n <= 5) {
        const std::string name = _remoteConfigStaticValue->IsTutorialNewOn()
                                     ? "FTUE_element_drop_" + std::to_string(n) + "_new"
                                     : "FTUE_element_drop_" + std::to_string(n);
        const std::string element = _elementOptionPanel ? _elementOptionPanel->GetCurrentSelectElementName() : "Empty";
        _analytics->LogEventFTUEAndAppslfyer(name, {{"name", element}});
        Prefs().SetInt("ElementDropCount", n + 1);
    }
}

// Decides from three user flags and returns whether the popup was requested. IsRate blocks it in
// every case. Without IsCalledShowRate it is shown; with that flag set it is shown once more, and
// IsCalledShowRateSecondTime then blocks the next try. Only that last flag is written here.
bool GameplayController::ShowRatingUnderRule() {
    if (_userData->IsCalledShowRate) {
        if (_userData->IsCalledShowRateSecondTime || _userData->IsRate) return false;
        _userData->IsCalledShowRateSecondTime = true;
    } else if (_userData->IsRate) {
        return false;
    }
    _rating->Show();
    return true;
}

void GameplayController::CheckForRating() { ShowRatingUnderRule(); }

void GameplayController::CheckForRatingPlayNewElement() {
    // Counting starts over only after an offer. With a limit of 20, a second offer needs 20 more
    // elements; a refused one leaves the count above the limit, so each further element asks
    // again.
    if (ShowRatingUnderRule()) _simulationPlayNewElementCount = 0;
}

}  // namespace Tessark
