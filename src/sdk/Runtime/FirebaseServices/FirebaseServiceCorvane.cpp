/*
 * Carries events, user properties and remote values between the game and Firebase. Start-up is a
 * chain: dependency check, collection switch, defaults, fetch, activation, then the copying of
 * server values into the record. From the defaults on, each answer may arrive on another thread,
 * so it passes through ActionUtility to the main thread, where the record is written. The token of
 * _lifetime travels with these hops, so work still queued when the service is destroyed is
 * dropped. A failed fetch can re-enter the chain through a delayed retry.
 */
#include "sdk/Runtime/FirebaseServices/FirebaseServiceCorvane.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/Attribution/AppsFlyerManager.h"
#include "sdk/Runtime/AdManager.h"
#include "sdk/Runtime/Utils/ActionUtility.h"
#include "sdk/local/LocalServices.h"

namespace CorvaneSDK::Ads::Runtime::FirebaseServices {
using namespace Tessark::Engine;
using Utils::ActionUtility;

namespace {
Local::LocalFirebase& Firebase() { return Local::LocalFirebase::Instance(); }

// Stream formatting drops trailing zeros: 20 gives "20", where std::to_string would give
// "20.000000".
std::string FloatText(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

FirebaseServiceCorvane::FirebaseServiceCorvane() {
    // Copies the built-in values into a map by key, so that SetDefaults later gives Firebase the
    // same values the record starts with. The generic visitor covers float, bool and string
    // members in one loop.
    _remoteFields = RemoteConfig::Fields();
    for (auto& f : _remoteFields)
        std::visit([&](auto member) { _remoteConfigMap[f.name] = nlohmann::json(_remoteConfig.*member); }, f.member);
}

// Cancelling makes queued actions and a waiting refetch give up instead of using the destroyed
// service.
FirebaseServiceCorvane::~FirebaseServiceCorvane() { _lifetime.Cancel(); }

void* FirebaseServiceCorvane::GetRemoteConfigRecord(const std::type_info& type) {
    // The pointer is returned untyped, so only an exact type match may receive it; another type
    // would misread the memory.
    if (type == typeid(RemoteConfig)) return &_remoteConfig;
    Log::Error("Incorrect remote config format");
    return nullptr;
}

void FirebaseServiceCorvane::Init() {
    Log::Info("Firebase Initializing");
    Firebase().CheckAndFixDependenciesAsync([this](Local::DependencyStatus status) {
        // A status other than Available ends start-up here: IsInit is not set and nothing is
        // fetched.
        if (status != Local::DependencyStatus::Available) {
            Log::Error("Could not resolve all Firebase dependencies: " + Local::ToString(status));
            return;
        }
        InitializeFirebase();
    });
}

void FirebaseServiceCorvane::InitializeFirebase() {
    // Runs where the dependency answer arrived: only the switch and the flag here.
    Firebase().SetAnalyticsCollectionEnabled(true);
    IsInit = true;
    auto token = _lifetime.Token();
    ActionUtility::StartActionOnMainThread(
        [this, token] {
            // The delayed event needs the token itself, because it fires one second after this
            // action has ended.
            ActionUtility::StartActionDelay([this] { LogEventFTUE("FTUE_loading_start"); }, 1.f, token);
            auto& prefs = PrefsStore::Default();
            // A count missing from the store is sent as 0.
            Firebase().SetUserProperty("total_watched_inter_ads", std::to_string(prefs.GetInt("TotalInters", 0)));
            Firebase().SetUserProperty("total_watched_reward_ads", std::to_string(prefs.GetInt("TotalRewards", 0)));
            if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->OnFirebaseReady();
            // The fetch starts from the answer to SetDefaults, so the defaults are registered
            // before server values can be activated over them.
            Firebase().SetDefaults(_remoteConfigMap, [this, token] {
                ActionUtility::StartActionOnMainThread([this] { FetchDataAsync(); }, token, true);
            });
            Log::Info("Firebase Initialized");
        },
        token, true);
}

void FirebaseServiceCorvane::FetchDataAsync() {
    Log::Info("Fetching data...");
    auto token = _lifetime.Token();
    Firebase().FetchAsync(0, [this, token](Local::FetchTaskState state) {
        // FetchComplete changes the refetch state and raises an event for the game, so it must not
        // run on the thread that delivers the answer.
        ActionUtility::StartActionOnMainThread([this, state] { FetchComplete(state); }, token, true);
    });
}

// The state passed in is only logged; what happens next depends on the status Firebase keeps for
// its last fetch.
void FirebaseServiceCorvane::FetchComplete(Local::FetchTaskState state) {
    if (state == Local::FetchTaskState::Canceled) Log::Info("Fetch canceled.");
    else if (state == Local::FetchTaskState::Faulted) Log::Info("Fetch encountered an error.");
    else Log::Info("Fetch completed successfully!");

    auto& fb = Firebase();
    switch (fb.lastFetchStatus()) {
        case Local::LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        case Local::LastFetchStatus::Failure:
            // Throttling and a plain error both lead to a retry; another failure reason ends the
            // attempt without one.
            if (fb.lastFailureReason() == Local::FetchFailureReason::Throttled) {
                SchedulingRefetchRemote().Forget();
                Log::Info("Fetch throttled until " + fb.throttledEndTime());
            } else if (fb.lastFailureReason() == Local::FetchFailureReason::Error) {
                SchedulingRefetchRemote().Forget();
                Log::Info("Error");
            }
            break;
        case Local::LastFetchStatus::Success: {
            auto token = _lifetime.Token();
            // The answer's bool is ignored: the values are copied whichever way it comes out.
            fb.ActivateAsync([this, token](bool) {
                ActionUtility::StartActionOnMainThread([this] { ApplyRemoteValues(); }, token, true);
            });
            break;
        }
    }
    // Raised for each outcome, failures included, and possibly before the new values are in the
    // record, since activation answers on its own. A listener that needs the values belongs on
    // onRemoteConfigUpdate.
    onRemoteFetchCompleted.Invoke();
}

void FirebaseServiceCorvane::ApplyRemoteValues() {
    auto& fb = Firebase();
    for (auto& field : _remoteFields) {
        auto value = fb.GetValue(field.name);
        // A key without a server value keeps what the record already holds.
        if (value.source != Local::ValueSource::RemoteValue) continue;
        // The try block sits inside the loop, so an unreadable value costs only its own field and
        // the rest are still applied.
        try {
            std::string text;
            std::visit(
                [&](auto member) {
                    using M = std::decay_t<decltype(_remoteConfig.*member)>;
                    // The type of the member, not of the server's value, picks the conversion. A
                    // server value of 30 for inter_ad_capping_time is read as a double, stored as
                    // the float 30 and logged as "30".
                    if constexpr (std::is_same_v<M, float>) {
                        _remoteConfig.*member = static_cast<float>(value.DoubleValue());
                        text = FloatText(_remoteConfig.*member);
                    } else if constexpr (std::is_same_v<M, bool>) {
                        _remoteConfig.*member = value.BooleanValue();
                        text = _remoteConfig.*member ? "True" : "False";
                    } else {
                        _remoteConfig.*member = value.StringValue();
                        text = _remoteConfig.*member;
                    }
                },
                field.member);
            Log::Info(std::string("Fetch Remote: ") + field.name + " " + text);
        } catch (const std::exception& e) {
            Log::Error(std::string("Remote value of ") + field.name + " cannot be read: " + e.what());
        }
    }
    // Set before the event, so handlers already see the flag.
    HasFetchedRemoteConfigs = true;
    onRemoteConfigUpdate.Invoke();
}

Task<void> FirebaseServiceCorvane::SchedulingRefetchRemote() {
    // While one retry is waiting, further calls return at once, so several failures lead to a
    // single new fetch.
    if (_isSchedulingRefetch) co_return;
    _isSchedulingRefetch = true;
    auto token = _lifetime.Token();
    // Waiting for the network first avoids a run of fetches that are bound to fail while offline;
    // the 2 s after it space out retries when the network is there.
    co_await WaitUntil([] { return Local::Network::IsReachable(); }, token);
    co_await Delay(2.f, TimeKind::Game, token);
    FetchDataAsync();
    _isSchedulingRefetch = false;
}

// Reduces the event value types to the three sent here: text, double and 64-bit integer. For
// example, true becomes 1, a float is widened to double, and a missing value becomes the text
// "empty".
std::vector<Local::AnalyticsParameter> FirebaseServiceCorvane::ToFirebaseParameters(
    const Core::EventParameters& parameters) {
    std::vector<Local::AnalyticsParameter> out;
    if (parameters.empty()) {
        // An event without parameters still carries one placeholder pair.
        out.push_back({"empty", std::string("empty")});
        return out;
    }
    for (auto& p : parameters) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) out.push_back({p.eventName, std::string("empty")});
                else if constexpr (std::is_same_v<V, std::string>) out.push_back({p.eventName, v});
                else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, float>)
                    out.push_back({p.eventName, static_cast<double>(v)});
                else out.push_back({p.eventName, static_cast<int64_t>(v)});  // int64, int32, bool
            },
            p.eventValue);
    }
    return out;
}

void FirebaseServiceCorvane::LogEvent(const std::string& eventName, const Core::EventParameters& parameters) {
    // A standard exception is logged and dropped here, so a failure in analytics does not reach
    // the game code that raised the event.
    try {
        Firebase().LogEvent(eventName, ToFirebaseParameters(parameters));
        int64_t inApp = 0, noAds = 0;
        // Both play times are sent as 0 while there is no ad manager.
        if (AdManager::Instance) {
            inApp = AdManager::Instance->IngameTimeElapsedMillisecond();
            noAds = AdManager::Instance->IngameNoAdTimeElapsedMillisecond();
        }
        Firebase().SetUserProperty("time_in_app", std::to_string(inApp));
        Firebase().SetUserProperty("time_in_app_no_ads", std::to_string(noAds));
    } catch (const std::exception& e) {
        Log::Error(std::string("LogEvent ") + eventName + " failed: " + e.what());
    }
}

void FirebaseServiceCorvane::LogAdPaidEvent(const Core::AdValue& adValue) {
    try {
        Firebase().LogEvent("ad_impression_new", {{"ad_platform", Core::ToString(adValue.adPlatform)},
                                                  {"ad_source", adValue.adNetwork},
                                                  {"ad_unit_name", adValue.adIdentifier},
                                                  {"ad_format", Core::ToString(adValue.adType)},
                                                  {"placement", adValue.placement},
                                                  {"value", adValue.value},
                                                  {"currency", std::string("USD")}});
    } catch (const std::exception& e) {
        Log::Error(std::string("LogAdPaidEvent failed: ") + e.what());
    }
}

// Uses the same event name and keys as LogAdPaidEvent, so both kinds of revenue can be read
// together. The ad format is already text in this record and needs no conversion.
void FirebaseServiceCorvane::LogAdNonDeterminePaidEvent(const Core::AdValueNonDetermine& adValue) {
    try {
        Firebase().LogEvent("ad_impression_new", {{"ad_platform", Core::ToString(adValue.adPlatform)},
                                                  {"ad_source", adValue.adNetwork},
                                                  {"ad_unit_name", adValue.adIdentifier},
                                                  {"ad_format", adValue.adType},
                                                  {"placement", std::string()},
                                                  {"value", adValue.value},
                                                  {"currency", std::string("USD")}});
    } catch (const std::exception& e) {
        Log::Error(std::string("LogAdNonDeterminePaidEvent failed: ") + e.what());
    }
}

// Nothing is fetched, and both events are raised inside this call, so listeners have to subscribe
// before it.
void FirebaseServiceDummy::Init() {
    IsInit = true;
    onRemoteConfigUpdate.Invoke();
    onRemoteFetchCompleted.Invoke();
    HasFetchedRemoteConfigs = true;
}

void FirebaseServiceDummy::LogEvent(const std::string& eventName, const Core::EventParameters& parameters) {
    Log::Info(eventName);
    for (auto& p : parameters) Log::Info(p.eventName + ": " + p.ValueText());
}

void FirebaseServiceDummy::LogAdPaidEvent(const Core::AdValue& adValue) {
    Log::Info(Core::ToString(adValue.adType) + " " + std::to_string(adValue.value));
}

void FirebaseServiceDummy::LogAdNonDeterminePaidEvent(const Core::AdValueNonDetermine& adValue) {
    Log::Info(adValue.adType + " " + std::to_string(adValue.value));
}

void* FirebaseServiceDummy::GetRemoteConfigRecord(const std::type_info& type) {
    if (type == typeid(RemoteConfig)) return &_remoteConfig;
    Log::Info("Incorrect remote config format");
    return nullptr;
}

}  // namespace CorvaneSDK::Ads::Runtime::FirebaseServices
