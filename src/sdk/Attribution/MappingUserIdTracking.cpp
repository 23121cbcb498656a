/*
 * Collects the ids in fields shared by two coroutines and one callback. StartTracking loads or
 * requests the pseudo id and launches DelayedMapping, which reads the device id, launches
 * AttributionMapping and then sends the analytics event. The callback may fill _user_pseudo_id at
 * any point meanwhile, and AttributionMapping polls for it. The waits and the callback carry the
 * destroy token, so none of them goes on with a destroyed component.
 */
#include "sdk/Attribution/MappingUserIdTracking.h"

#include <cstdint>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/Attribution/AppsFlyerManager.h"
#include "sdk/local/AdNetwork.h"
#include "sdk/local/LocalAttribution.h"
#include "sdk/local/LocalFirebase.h"

using namespace Tessark::Engine;

void MappingUserIdTracking::Awake() { Instance = this; }

void MappingUserIdTracking::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string MappingUserIdTracking::GetIdfv() { return CorvaneSDK::Local::LocalDevice::DeviceUniqueIdentifier(); }

std::string MappingUserIdTracking::GetAndroidAdvertiserId() {
    // The stand-in answers for the Play services advertising-id client.
    return CorvaneSDK::Local::LocalDevice::AdvertisingId();
}

void MappingUserIdTracking::StartTracking() {
    _appsFlyerManager = AppsFlyerManager::Instance;
    // An id stored by an earlier run makes the asynchronous request unnecessary.
    _user_pseudo_id = PrefsStore::Default().GetString("_user_pseudo_id", "");
    if (_user_pseudo_id.empty()) {
        CorvaneSDK::Local::LocalFirebase::Instance().GetAnalyticsInstanceIdAsync(
            [this, token = GetCancellationTokenOnDestroy()](bool ok, std::string id) {
                // The token is held by value and tested before any member is touched, because the
                // answer can come after this component is gone.
                if (token.IsCancellationRequested()) return;
                if (ok) {
                    _user_pseudo_id = id;
                    PrefsStore::Default().SetString("_user_pseudo_id", id);
                } else {
                    Log::Error("[AppsFlyerManager] Firebase Get _pseudo_id Error");
                }
            });
    }
    auto token = GetCancellationTokenOnDestroy();
    DelayedMapping(token).Forget();
}

Task<void> MappingUserIdTracking::DelayedMapping(CancellationToken token) {
    co_await Delay(1.f, TimeKind::Game, token);
    _idfv = GetIdfv();
    if (!_idfv.empty()) CorvaneSDK::Local::AdNetwork::Max().SetUserId(_idfv);
    // Not awaited, since it can wait 30 s for the pseudo id and would hold back the analytics
    // event. It has to follow the _idfv assignment, as it puts that value into its own event.
    AttributionMapping(token).Forget();
    _idfa = GetAndroidAdvertiserId();
    double start = Time::timeAsDouble();
    co_await WaitUntil([this, start] { return !_idfa.empty() || Time::timeAsDouble() - start > 3.0; }, token);
    std::string appsFlyerId = CorvaneSDK::Local::LocalAppsFlyer::Instance().GetAppsFlyerId();
    // An empty advertising id goes in as an empty std::any, which matches no cast in LogEvent, so
    // the event leaves without an idfa parameter.
    LogEvent(EventNameMappingID, {{"appsflyer_id", appsFlyerId},
                                  {"idfa", _idfa.empty() ? std::any() : std::any(_idfa)},
                                  {"idfv", _idfv}});
}

// Sends one event when the pseudo id is already known. Otherwise it sends the device id alone at
// once, then a second event with both ids if the pseudo id arrives in time.
Task<void> MappingUserIdTracking::AttributionMapping(CancellationToken token) {
    std::map<std::string, std::string> values{{"idfv", _idfv}};
    bool known = !_user_pseudo_id.empty();
    if (known) values["user_pseudo_id"] = _user_pseudo_id;
    if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->TrackCustomEvent(EventNameMappingID, values);
    if (known) co_return;
    double start = Time::timeAsDouble();
    // An id arriving after 12 s ends the wait and triggers the second event. One arriving after
    // the 30 s limit is still stored by the callback, so the next run has it from the start.
    co_await WaitUntil([this, start] { return !_user_pseudo_id.empty() || Time::timeAsDouble() - start > 30.0; },
                       token);
    if (_user_pseudo_id.empty()) co_return;
    values["user_pseudo_id"] = _user_pseudo_id;
    // Instance is looked up again because the manager may have gone during the wait.
    if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->TrackCustomEvent(EventNameMappingID, values);
}

void MappingUserIdTracking::LogEvent(const std::string& eventName, const std::map<std::string, std::any>& parameters) {
    std::vector<CorvaneSDK::Local::AnalyticsParameter> out;
    for (auto& [key, value] : parameters) {
        // any_cast needs the exact type: a string literal stored as const char*, or a float,
        // matches no branch and is left out.
        if (auto* s = std::any_cast<std::string>(&value)) out.push_back({key, *s});
        else if (auto* i = std::any_cast<int>(&value)) out.push_back({key, static_cast<int64_t>(*i)});
        else if (auto* l = std::any_cast<int64_t>(&value)) out.push_back({key, *l});
        else if (auto* d = std::any_cast<double>(&value)) out.push_back({key, *d});
        else Log::Info("[AppsFlyerManager] Unsupported parameter type for key: " + key + ", value: ");
    }
    CorvaneSDK::Local::LocalFirebase::Instance().LogEvent(eventName, out);
}
