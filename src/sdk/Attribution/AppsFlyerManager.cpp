/*
 * Turns calls from the ad layer into calls on the local attribution object, holding nothing itself
 * beyond the settings and the Instance pointer. Awake publishes the component, Init configures and
 * starts the SDK, and the Track methods then build one record or event each and pass it straight
 * on. OnFirebaseReady is a second entry point, for when messaging is up: it registers for the
 * token and starts MappingUserIdTracking, which sends its events back through TrackCustomEvent.
 */
#include "sdk/Attribution/AppsFlyerManager.h"

#include "engine/Log.h"
#include "sdk/Attribution/MappingUserIdTracking.h"
#include "sdk/local/LocalAttribution.h"
#include "sdk/local/LocalFirebase.h"
#include "sdk/local/LocalServices.h"
#include "sdk/local/Privacy.h"

using namespace Tessark::Engine;
using namespace CorvaneSDK::Ads::Core;

// A key absent from the settings falls back to an empty string or false, so a partial file still
// loads.
AppsFlyerManager::Settings AppsFlyerManager::LoadSettings() {
    auto j = CorvaneSDK::Local::LoadSettings("appsflyer");
    Settings s;
    s.appsFlyerKey = j.value("appsFlyerKey", "");
    s.isDebug = j.value("isDebug", false);
    s.iosAppId = j.value("iosAppId", "");
    return s;
}

AppsFlyerManager::AppsFlyerManager() : AppsFlyerManager(LoadSettings()) {}
// Takes the settings as given, without reading the file; the default constructor delegates here
// with the loaded ones.
AppsFlyerManager::AppsFlyerManager(Settings settings)
    : appsFlyerKey(std::move(settings.appsFlyerKey)), isDebug(settings.isDebug), iosAppId(std::move(settings.iosAppId)) {}

void AppsFlyerManager::Awake() {
    gameObject().DontDestroyOnLoad();
    Instance = this;
}

void AppsFlyerManager::OnDestroy() {
    // If a second component has taken over Instance, destroying the first must not clear the newer
    // pointer.
    if (Instance == this) Instance = nullptr;
}

void AppsFlyerManager::Init() {
    auto& sdk = CorvaneSDK::Local::LocalAppsFlyer::Instance();
    if (isDebug) {
        Log::Info("[AppsFlyerManager] Remember to call OnFirebaseReady when Firebase has started");
        Log::Info("[AppsFlyerManager] Remember to forward paid impressions through TrackAdEvent");
        sdk.SetIsDebug(true);
    }
    // The iOS build would pass iosAppId; this is the Android-style build.
    std::string appId = CorvaneSDK::Local::LocalDevice::ApplicationIdentifier();
    // Debug mode is set before this call, and StartSDK comes last, once the key, app id and TCF
    // collection are in place.
    sdk.InitSDK(appsFlyerKey, appId);
    sdk.EnableTCFDataCollection(true);
    if (isDebug && (appId.empty() || appsFlyerKey.empty()))
        Log::Error("[AppsFlyerManager] Kiểm tra lại các giá trị iosAppId/appsFlyerKey/appId/");
    sdk.StartSDK();
}

// The codes differ from the enum's own values (Applovin is 1 in the enum but 3 here), so a cast
// cannot replace this switch.
int AppsFlyerManager::GetMediationType(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::Admob: return 1;
        case MediationNetwork::Applovin: return 3;
        case MediationNetwork::IronSource: return 2;
    }
    // Reached by a value outside the three enumerators, such as an integer 7 cast to the enum.
    return 11;
}

void AppsFlyerManager::TrackAdEvent(const AdValue& adValue) {
    CorvaneSDK::Local::AdRevenueRecord r;
    // The extras are text, so the enum goes through ToString: AdType::mrec is sent as "mrec".
    r.extra = {{"ad_unit", adValue.adIdentifier}, {"ad_type", ToString(adValue.adType)}, {"placement", adValue.placement}};
    r.monetizationNetwork = adValue.adNetwork;
    r.mediationCode = GetMediationType(adValue.adPlatform);
    r.currency = adValue.adCurrency;
    r.revenue = adValue.value;
    CorvaneSDK::Local::LocalAppsFlyer::Instance().LogAdRevenue(std::move(r));
}

void AppsFlyerManager::TrackAdNonDetermineEvent(const AdValueNonDetermine& adValue) {
    CorvaneSDK::Local::AdRevenueRecord r;
    // Here the ad type is already text and passes unchanged. The source struct has no placement,
    // so an empty one keeps the same three keys as TrackAdEvent.
    r.extra = {{"ad_unit", adValue.adIdentifier}, {"ad_type", adValue.adType}, {"placement", ""}};
    r.monetizationNetwork = adValue.adNetwork;
    r.mediationCode = GetMediationType(adValue.adPlatform);
    r.currency = adValue.adCurrency;
    r.revenue = adValue.value;
    CorvaneSDK::Local::LocalAppsFlyer::Instance().LogAdRevenue(std::move(r));
}

void AppsFlyerManager::TrackCustomEvent(const std::string& eventKey,
                                        const std::optional<std::map<std::string, std::string>>& eventValues) {
    // A missing map is handed on as nullopt, not turned into an empty map.
    CorvaneSDK::Local::LocalAppsFlyer::Instance().SendEvent(eventKey, eventValues);
}

void AppsFlyerManager::OnFirebaseReady() {
    bool debug = isDebug;
    // The callback captures a copy of the flag instead of this, so it stays valid after the
    // component is destroyed. A later change to isDebug does not reach it.
    CorvaneSDK::Local::LocalFirebase::Instance().SubscribeTokenReceived([debug](const std::string& token) {
        CorvaneSDK::Local::LocalAppsFlyer::Instance().UpdateServerUninstallToken(token);
        if (debug)
            Log::Info("[AppsFlyerManager] Uninstall measurement Tracking Token " + CorvaneSDK::Local::MaskId(token));
    });
    if (MappingUserIdTracking::Instance) MappingUserIdTracking::Instance->StartTracking();
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& data) {
    if (isDebug) Log::Info("[AppsFlyerManager] onConversionDataSuccess " + data);
}
void AppsFlyerManager::onConversionDataFail(const std::string& error) {
    if (isDebug) Log::Info("[AppsFlyerManager] onConversionDataFail" + error);
}
void AppsFlyerManager::onAppOpenAttribution(const std::string& data) {
    if (isDebug) Log::Info("[AppsFlyerManager] onAppOpenAttribution" + data);
}
void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
    if (isDebug) Log::Info("[AppsFlyerManager] onAppOpenAttributionFailure" + error);
}
