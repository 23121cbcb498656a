/*
 * Counts play time and, once it reaches the configured cap with an interstitial ready, runs a
 * break: a panel counts down, the ad is requested and a money bonus follows. AdBreakCoroutine owns
 * the loop and awaits ShowInterSequence, so one break ends before counting resumes. _inAdBreak is
 * shared with the stopping paths, which use it to decide whether a panel must be taken down.
 * Callbacks that may arrive late hold a weak copy of _alive and leave the controller alone once it
 * has expired.
 */
#include "world/AdBreak/AdBreakController.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "world/PixelWorld.h"

namespace Tessark {

using CorvaneSDK::Ads::Core::EventParameters;

AdBreakController::AdBreakController() = default;

AdBreakController::~AdBreakController() = default;

void AdBreakController::Construct(PixelWorld* pixelWorld, IAdBreakPalette* elementOptionPanel, IAdBreakAds* ads,
                                  IAdBreakConfig* config, IAdBreakAnalytics* analytics, Engine::PrefsStore* prefs) {
    _pixelWorld = pixelWorld;
    _elementOptionPanel = elementOptionPanel;
    // A null ads, config or analytics falls back to the controller's own member, so these pointers
    // are set after this call. A null prefs is kept and resolved in Prefs().
    IAdBreakAds* newAds = ads != nullptr ? ads : &_facadeAds;
    // Given after waking, the subscription moves to the new facade.
    if (_awake && newAds != _subscribedAds) {
        Unsubscribe();
        // Assigned before Subscribe, which reads _ads. Unsubscribe goes through _subscribedAds,
        // the facade that issued the id.
        _ads = newAds;
        Subscribe();
    }
    _ads = newAds;
    _config = config != nullptr ? config : &_remoteConfig;
    _analytics = analytics != nullptr ? analytics : &_firebaseAnalytics;
    _prefs = prefs;
}

void AdBreakController::Awake() {
    _awake = true;
    Subscribe();
}

void AdBreakController::OnDisable() {
    // Deactivation stops the loop's routine; the break it was running ends with it.
    if (_inAdBreak) EndPanel();
    _inAdBreak = false;
}

void AdBreakController::OnDestroy() {
    StopSequence();
    Unsubscribe();
    // Expires the weak pointers held by the ad and coin callbacks, which may still fire after
    // this.
    _alive.reset();
}

void AdBreakController::Subscribe() {
    // A second call does nothing, so one displayed ad cannot trigger two resets.
    if (_subscribedAds != nullptr) return;
    std::weak_ptr<int> alive = _alive;
    _interDisplayedId = _ads->SubscribeInterDisplayed([this, alive] {
        if (!alive.expired()) ResetTimer();
    });
    _subscribedAds = _ads;
}

void AdBreakController::Unsubscribe() {
    if (_subscribedAds == nullptr) return;
    _subscribedAds->UnsubscribeInterDisplayed(_interDisplayedId);
    _subscribedAds = nullptr;
    _interDisplayedId = 0;
}

Engine::PrefsStore& AdBreakController::Prefs() const {
    return _prefs != nullptr ? *_prefs : Engine::PrefsStore::Default();
}

void AdBreakController::StartSequence() {
    // The old loop is stopped first, so two loops never share the timer.
    StopSequence();
    _adBreakCoroutine =
        StartRoutine([this](Engine::CancellationToken token) { return AdBreakCoroutine(token); });
}

void AdBreakController::StopSequence() {
    _adBreakCoroutine.Stop();
    _adBreakCoroutine = {};
    // A break cut short must not leave its panel over the next screen.
    if (_inAdBreak) EndPanel();
    _inAdBreak = false;
}

// Time stands still, but is not lost, while interstitials are blocked or the palette is open.
bool AdBreakController::CanCount() const {
    const bool paletteOpen = _elementOptionPanel != nullptr && _elementOptionPanel->IsDisplay();
    return !_ads->IsBlockInter() && !paletteOpen;
}

bool AdBreakController::IsDrawing() const { return _pixelWorld != nullptr && _pixelWorld->IsDrawing; }

Engine::Task<void> AdBreakController::AdBreakCoroutine(Engine::CancellationToken token) {
    _timer = 0;
    for (;;) {
        {
            // The wait opens the loop body so that the continue below still yields a frame instead
            // of spinning.
            auto frame = Engine::EndOfFrame(token);
            co_await frame;
        }
        if (!CanCount()) continue;
        _timer += Engine::Time::deltaTime();
        // The timer may run past the cap while the player draws. With a cap of 60 and a stroke
        // lasting until 63, the break starts in the first free frame after it, not a full cap
        // later.
        if (_ads->IsInterstitialReady() && _timer >= _config->AdBreakCapping() && !IsDrawing() && CanCount()) {
            Engine::Task<void> adBreak = ShowInterSequence(token);
            co_await adBreak;
            // Reset after the break, so time spent in it does not count towards the next one.
            _timer = 0;
        }
    }
}

void AdBreakController::LogEvent(const char* eventName) { _analytics->LogEvent(eventName, {}); }

Engine::UI::CanvasGroup* AdBreakController::MoneyViewGroup() const {
    return _moneyView != nullptr ? _moneyView->GetComponent<Engine::UI::CanvasGroup>() : nullptr;
}

Engine::Task<void> AdBreakController::ShowInterSequence(Engine::CancellationToken token) {
    // Set before the panel appears, so that a stop at any later wait finds the flag and closes the
    // panel.
    _inAdBreak = true;
    _ads->LoadAndShowCollapsibleBanner();
    LogEvent("ad_break_call_show");
    if (_ads->IsInterstitialPassCapping()) LogEvent("ad_break_capping_time");

    if (_canvasGroup) {
        // A fade left over from the previous break would work against the new one, so it is
        // stopped before alpha is set.
        Engine::Tweens::Kill(_canvasGroup);
        _canvasGroup->alpha = 0;
    }
    if (_countdownImage) {
        Engine::Tweens::Kill(_countdownImage);
        _countdownImage->SetFillAmount(1);
    }
    if (_adBreakPanel) _adBreakPanel->SetActive(true);
    if (_canvasGroup) Engine::UI::DOFade(*_canvasGroup, 1, PanelFadeSeconds)->SetUpdate(Engine::TimeKind::Game);
    if (_countdownImage)
        Engine::UI::DOFillAmount(*_countdownImage, 0, CountdownSeconds)->SetUpdate(Engine::TimeKind::Game);
    {
        // Waits as long as the fill animation runs and on the same clock, so the image empties as
        // the wait ends.
        auto countdown = Engine::Delay(CountdownSeconds, Engine::TimeKind::Game, token);
        co_await countdown;
    }

    // Shared ownership lets the ad callback set the flag even after this coroutine or the
    // controller is gone. It may also fire before ShowInterstitial returns, and the wait below
    // then passes at once.
    auto finished = std::make_shared<bool>(false);
    std::weak_ptr<int> alive = _alive;
    auto onFinished = [this, alive, finished] {
        *finished = true;
        if (!alive.expired()) LogEvent("ad_break_displayed");
    };
    if (_ads->ShowInterstitial(onFinished, Placement)) {
        LogEvent("ad_break_available");
        _ads->ShiftLastShowInterCapping(CappingShiftSeconds);
    } else {
        *finished = true;
    }
    {
        auto adDone = Engine::WaitUntil([finished] { return *finished; }, token);
        co_await adDone;
    }

    if (_canvasGroup) {
        // The completion handler captures the panel pointer and not the controller, so it does not
        // depend on the controller still existing.
        Engine::GameObject* panel = _adBreakPanel;
        Engine::UI::DOFade(*_canvasGroup, 0, PanelFadeSeconds)->SetUpdate(Engine::TimeKind::Game).OnComplete([panel] {
            if (panel) panel->SetActive(false);
        });
    } else if (_adBreakPanel) {
        _adBreakPanel->SetActive(false);
    }
    // Cleared while the fade-out may still be running; a stop from here on lets that fade finish
    // by itself.
    _inAdBreak = false;
    PayBonus();
}

// Closes the panel at once, without the fade of a normal ending, for breaks that are cut short.
void AdBreakController::EndPanel() {
    if (_canvasGroup) {
        Engine::Tweens::Kill(_canvasGroup);
        _canvasGroup->alpha = 0;
    }
    if (_countdownImage) Engine::Tweens::Kill(_countdownImage);
    if (_adBreakPanel) _adBreakPanel->SetActive(false);
}

void AdBreakController::PayBonus() {
    Engine::UI::CanvasGroup* moneyGroup = MoneyViewGroup();
    if (moneyGroup) {
        Engine::Tweens::Kill(moneyGroup);
        Engine::UI::DOFade(*moneyGroup, 1, MoneyViewShowSeconds)->SetUpdate(Engine::TimeKind::Game);
    }
    if (_moneyParticleHandler) {
        std::weak_ptr<int> alive = _alive;
        _moneyParticleHandler->SpawnReward(BonusMoney, _moneyBonusTextRect, [this, alive] {
            if (alive.expired()) return;
            // The group is looked up again when the coins land, because the one found above may no
            // longer exist by then.
            if (Engine::UI::CanvasGroup* group = MoneyViewGroup()) {
                Engine::Tweens::Kill(group);
                Engine::UI::DOFade(*group, 0, MoneyViewHideSeconds)->SetUpdate(Engine::TimeKind::Game);
            }
        });
    } else {
        Engine::Log::Error("AdBreakController has no coin flight; the ad-break bonus is not paid");
    }

    _analytics->LogEvent("cash_income", EventParameters{{"amount", std::to_string(static_cast<int>(BonusMoney))},
                                                        {"location", "ad_break"},
                                                        {"type", "free"}});
    Engine::PrefsStore& prefs = Prefs();
    // Added in 64 bits and then clamped, so a total at the int limit of 2147483647 stays there
    // instead of wrapping to a negative number.
    const int64_t sum = static_cast<int64_t>(prefs.GetInt(TotalCashIncomeKey, 0)) + static_cast<int64_t>(BonusMoney);
    const int total = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    prefs.SetInt(TotalCashIncomeKey, total);
    _analytics->SetUserProperty("total_cash_income", std::to_string(total));
}

}  // namespace Tessark
