/*
 * Names the ad enums and runs the reload back-off shared by the adapters. A Schedule call moves
 * itself to the main thread, returns if that ad kind already has a reload pending, and otherwise
 * starts a coroutine that waits and then calls the adapter's own Load method. The attempt counters
 * only rise here, so an adapter that wants short waits again after a successful load must reset
 * them.
 */
#include "sdk/Core/AdService.h"

#include <cmath>

#include "engine/tasks/MainThread.h"

namespace CorvaneSDK::Ads::Core {
using namespace Tessark::Engine;

std::string ToString(AdType type) {
    switch (type) {
        case AdType::reward: return "reward";
        case AdType::interstitial: return "interstitial";
        case AdType::banner: return "banner";
        case AdType::banner_collapsible: return "banner_collapsible";
        case AdType::mrec: return "mrec";
        case AdType::aoa: return "aoa";
    }
    // A value outside the enum is written as its number, so a cast 9 gives "9".
    return std::to_string(static_cast<int>(type));
}

std::string ToString(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::Admob: return "Admob";
        case MediationNetwork::Applovin: return "Applovin";
        case MediationNetwork::IronSource: return "IronSource";
    }
    return std::to_string(static_cast<int>(network));
}

AdService::~AdService() { _lifetime.Cancel(); }

namespace {
// Attempts 0 to 3 step up by one, and from 4 on the result stays 5, which caps the wait at 2^5 =
// 32 s.
int NextExponent(int attempt) { return attempt >= 4 ? 5 : attempt + 1; }
}  // namespace

void AdService::ScheduleReloadInterstitial() {
    // The flags and counters are plain fields without a lock, so they are changed on the main
    // thread alone. The token guards against the adapter being destroyed before the posted call
    // runs.
    if (!MainThread::IsMainThread()) {
        MainThread::Post([this, alive = Lifetime()] {
            if (!alive.IsCancellationRequested()) ScheduleReloadInterstitial();
        });
        return;
    }
    if (_isScheduleReloadInter) return;
    ReloadInterstitialAfterBackOff().Forget();
}

void AdService::ScheduleReloadReward() {
    if (!MainThread::IsMainThread()) {
        MainThread::Post([this, alive = Lifetime()] {
            if (!alive.IsCancellationRequested()) ScheduleReloadReward();
        });
        return;
    }
    if (_isScheduleReloadReward) return;
    ReloadRewardAfterBackOff().Forget();
}

Task<void> AdService::ReloadInterstitialAfterBackOff() {
    _isScheduleReloadInter = true;
    _interRetryAttempt = NextExponent(_interRetryAttempt);
    co_await Delay(static_cast<float>(std::pow(2.0, _interRetryAttempt)), TimeKind::Game, Lifetime());
    // Cleared before loading, so a load that fails at once can schedule the next attempt.
    _isScheduleReloadInter = false;
    if (!IsInterstitialReady()) LoadInterstitial();
}

// Uses its own flag and counter, so failing rewards do not lengthen the wait for interstitials.
Task<void> AdService::ReloadRewardAfterBackOff() {
    _isScheduleReloadReward = true;
    _rewardRetryAttempt = NextExponent(_rewardRetryAttempt);
    co_await Delay(static_cast<float>(std::pow(2.0, _rewardRetryAttempt)), TimeKind::Game, Lifetime());
    _isScheduleReloadReward = false;
    if (!IsRewardReady()) LoadReward();
}

}  // namespace CorvaneSDK::Ads::Core
