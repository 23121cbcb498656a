/*
 * Drives the boot as one coroutine and keeps the save-file dates behind the day counts. The
 * coroutine and the loading screen work through shared fields: the boot raises the cap to 0.25,
 * 0.75 and 1, the screen moves its bar up to it, and the boot waits for the progress and finally
 * for isCanvasLoadDone. The scene load starts first, so it runs alongside the consent and ad
 * steps.
 */
#include "world/Boot/GameManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/LocalTime.h"
#include "sdk/Consent/GDPRScript.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/AdManager.h"
#include "sdk/Runtime/FirebaseServices/RemoteConfig.h"
#include "world/Boot/SplashCanvasController.h"

namespace Tessark {
using namespace Engine;
using CorvaneSDK::Ads::Core::FirebaseService;
using CorvaneSDK::Ads::Runtime::AdManager;
using Util::SplashCanvasController;

bool GameManager::IsFirstOpen() const { return SaveFileStore::Default().Load<bool>(kIsFirstOpenKey, true); }

void GameManager::SetIsFirstOpen(bool value) { SaveFileStore::Default().Save(kIsFirstOpenKey, value); }

GameManager::TimePoint GameManager::FirstOpenDate() {
    auto& store = SaveFileStore::Default();
    if (!store.KeyExists(kFirstOpenDateKey)) {
        TimePoint now = Time::WallNow();
        store.SaveDate(kFirstOpenDateKey, now);
        return now;
    }
    return store.LoadDate(kFirstOpenDateKey, Time::WallNow());
}

int GameManager::GetDayDiff() {
    // The lower bound matters when the device clock is set back: a first open on the 10th read on
    // the 8th gives -2, returned as 0.
    return static_cast<int>(std::max<int64_t>(0, LocalDaysBetween(FirstOpenDate(), Time::WallNow())));
}

void GameManager::MarkActionDate(const std::string& action) { SaveFileStore::Default().SaveDate(action, Time::WallNow()); }

GameManager::TimePoint GameManager::LoadActionDate(const std::string& action) {
    // The default lets an action with no stored date differ from one done today: on the day of the
    // first open the former counts 1 day, the latter 0.
    return SaveFileStore::Default().LoadDate(action, FirstOpenDate() - std::chrono::hours(24));
}

int GameManager::GetActionDayDiff(const std::string& action) {
    return static_cast<int>(std::max<int64_t>(0, LocalDaysBetween(LoadActionDate(action), Time::WallNow())));
}

int GameManager::GetActionDayDiffToFirstOpenDate(const std::string& action) {
    TimePoint actionDate = LoadActionDate(action);
    // An action with no stored date falls a day before the first open, so its -1 becomes 0, the
    // same as an action done on that first day.
    return static_cast<int>(std::max<int64_t>(0, LocalDaysBetween(FirstOpenDate(), actionDate)));
}

void GameManager::Start() {
    // A duplicate waits for its deferred destruction; only the published one boots.
    if (Instance() != this) return;
    if (_gdprScript)
        _gdprScript->CallGDPR();
    else
        Log::Error("GameManager has no consent component; the boot goes on without the consent step");
    StartSequence().Forget();
}

bool GameManager::AoaReady() const {
    if (appOpenAds.isReady) return appOpenAds.isReady();
    return AdManager::Instance && AdManager::Instance->IsAoaReady();
}

void GameManager::ShowAoa() const {
    if (appOpenAds.show)
        appOpenAds.show();
    else if (AdManager::Instance)
        AdManager::Instance->ShowAoa();
}

Task<void> GameManager::StartSequence() {
    CancellationToken token = GetCancellationTokenOnDestroy();
    SplashCanvasController* splash = SplashCanvasController::Instance();
    if (splash)
        StartRoutine([splash](CancellationToken t) { return splash->StartLoading(std::move(t)); });
    else
        Log::Error("No loading screen: the boot goes on without its bar");
    // Without a loading screen there is no bar to wait for.
    auto barAtLeast = [](float value) {
        // The screen is looked up at every poll instead of being captured, so the wait also ends
        // if there is no longer a screen.
        SplashCanvasController* s = SplashCanvasController::Instance();
        return !s || s->currentProgress >= value;
    };
    auto setCap = [](float cap) {
        if (SplashCanvasController* s = SplashCanvasController::Instance()) s->SetMaxProgress(cap);
    };

    auto load = SceneManager::Current()->LoadSceneAsync(kGameplayScene);
    // Must be set before the first co_await; otherwise the gameplay scene could take over while
    // consent is still open.
    load->allowSceneActivation = false;
    setCap(0.25f);

    Game::GDPRScript* gdpr = _gdprScript;
    auto consentDone = WaitUntil([gdpr] { return !gdpr || gdpr->ShowGDPRPopupDone; }, token);
    co_await consentDone;

    setCap(0.75f);
    RemoteConfig* remote = FirebaseService::Instance ? FirebaseService::Instance->GetRemoteConfig<RemoteConfig>() : nullptr;
    // The built-in defaults stand in when no analytics service published its record.
    RemoteConfig defaults;
    if (!remote) {
        Log::Error("No remote-configuration record at boot; using the built-in defaults");
        // The local record lives in the coroutine's frame, so this pointer stays valid across the
        // waits below.
        remote = &defaults;
    }

    auto barAtThreeQuarters = WaitUntil([barAtLeast] { return barAtLeast(0.75f); }, token);
    co_await barAtThreeQuarters;

    bool offerAd = remote->open_ad_on;
    // The first open has its own switch. With open_ad_on true and first_open_ad_on false, the
    // first boot skips the ad and the second offers it. While open_ad_on is false the flag is left
    // untouched.
    if (offerAd && IsFirstOpen()) {
        SetIsFirstOpen(false);
        offerAd = remote->first_open_ad_on;
    }
    if (offerAd) {
        float timer = 0;
        // Polls once a frame until an ad is ready or the summed frame times pass 2 seconds;
        // ShowAoa is called in both cases.
        while (!AoaReady() && timer <= 2.0f) {
            auto frame = Yield(FramePhase::LateUpdate, token);
            co_await frame;
            timer += Time::deltaTime();
        }
        ShowAoa();
    }

    // Raised after the ad step, so the bar cannot fill and release the scene before it.
    setCap(1.f);
    auto full = WaitUntil(
        [] {
            SplashCanvasController* s = SplashCanvasController::Instance();
            return !s || s->isCanvasLoadDone;
        },
        token);
    co_await full;
    load->allowSceneActivation = true;
}

}  // namespace Tessark
