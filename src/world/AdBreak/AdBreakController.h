#pragma once
// The idle ad break of the sandbox and destruction modes: a timer counts play time while
// interstitials are allowed and the palette is closed; once it reaches the remote capping
// value, an interstitial is ready and no stroke is in progress, a panel counts down 2 s,
// the interstitial "inter_adBreak" is asked for, and 250 coins fly to the wallet whether
// an ad showed or not. Every interstitial shown anywhere restarts the count.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "shared/Rewards/MoneyParticleHandler.h"
#include "world/AdBreak/IAdBreakAds.h"
#include "world/AdBreak/IAdBreakAnalytics.h"
#include "world/AdBreak/IAdBreakConfig.h"
#include "world/AdBreak/IAdBreakPalette.h"

namespace Tessark {

class PixelWorld;

class AdBreakController : public Engine::Component {
public:
    static constexpr double BonusMoney = 250;
    static constexpr float CountdownSeconds = 2;
    static constexpr float PanelFadeSeconds = 0.2f;
    static constexpr float MoneyViewShowSeconds = 0.25f;
    static constexpr float MoneyViewHideSeconds = 0.2f;
    static constexpr float CappingShiftSeconds = -15;
    static constexpr const char* Placement = "inter_adBreak";
    static constexpr const char* TotalCashIncomeKey = "TotalCashIncome";

    // Editor data: the panel with its canvas group and countdown image, where the coins
    // start, the money counter's object (its canvas group is faded) and the coin flights.
    Engine::UI::CanvasGroup* _canvasGroup = nullptr;
    Engine::GameObject* _adBreakPanel = nullptr;
    Engine::UI::Image* _countdownImage = nullptr;
    Engine::GameObject* _moneyBonusTextRect = nullptr;
    Engine::GameObject* _moneyView = nullptr;
    Util::MoneyParticleHandler* _moneyParticleHandler = nullptr;

    AdBreakController();
    ~AdBreakController() override;

    // The world and palette of the gameplay scene; null services use the ad facade, the
    // remote record, the analytics service and the preferences store's default.
    void Construct(PixelWorld* pixelWorld, IAdBreakPalette* elementOptionPanel, IAdBreakAds* ads = nullptr,
                   IAdBreakConfig* config = nullptr, IAdBreakAnalytics* analytics = nullptr,
                   Engine::PrefsStore* prefs = nullptr);

    // Restarts the timer loop from zero.
    void StartSequence();
    // Ends the loop and any ad break in progress.
    void StopSequence();
    void ResetTimer() { _timer = 0; }

    // A hidden countdown panel with its canvas group, countdown ring and bonus label under
    // parent, wired to the given money counter and coin flights; Construct is still to be
    // called.
    static AdBreakController& Create(Engine::GameObject& parent, Engine::GameObject* moneyView,
                                     Util::MoneyParticleHandler* moneyParticleHandler);

    float Timer() const { return _timer; }
    bool IsCounting() const { return _adBreakCoroutine.IsRunning(); }
    bool IsInAdBreak() const { return _inAdBreak; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<void> AdBreakCoroutine(Engine::CancellationToken token);
    Engine::Task<void> ShowInterSequence(Engine::CancellationToken token);
    bool CanCount() const;
    bool IsDrawing() const;
    void Subscribe();
    void Unsubscribe();
    void EndPanel();
    void PayBonus();
    void LogEvent(const char* eventName);
    Engine::UI::CanvasGroup* MoneyViewGroup() const;
    Engine::PrefsStore& Prefs() const;

    PixelWorld* _pixelWorld = nullptr;
    IAdBreakPalette* _elementOptionPanel = nullptr;
    AdManagerAdBreakAds _facadeAds;
    RemoteAdBreakConfig _remoteConfig;
    FirebaseAdBreakAnalytics _firebaseAnalytics;
    IAdBreakAds* _ads = &_facadeAds;
    IAdBreakConfig* _config = &_remoteConfig;
    IAdBreakAnalytics* _analytics = &_firebaseAnalytics;
    Engine::PrefsStore* _prefs = nullptr;

    float _timer = 0;
    Engine::RoutineHandle _adBreakCoroutine;
    bool _inAdBreak = false;
    bool _awake = false;
    int _interDisplayedId = 0;
    IAdBreakAds* _subscribedAds = nullptr;
    // Lets an ad callback or a coin flight that outlives this component do nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tessark
