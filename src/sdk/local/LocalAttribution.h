#pragma once
// Stand-ins for the attribution SDK (AppsFlyer) and the device identifiers: the SDK
// records every call for tests and writes its events to "analytics.jsonl" beside the
// analytics events; the device and advertising ids are generated once and stored.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CorvaneSDK::Local {

struct AttributionEvent {
    std::string name;
    std::optional<std::map<std::string, std::string>> values;  // none: sent without values
};

struct AdRevenueRecord {
    std::string monetizationNetwork;
    int mediationCode = 0;
    std::string currency;
    double revenue = 0;
    std::map<std::string, std::string> extra;
};

class LocalAppsFlyer {
public:
    static LocalAppsFlyer& Instance();
    static void Reset();

    void SetIsDebug(bool debug) { isDebug = debug; }
    void InitSDK(const std::string& devKey, const std::string& appId);
    void EnableTCFDataCollection(bool enable) { tcfEnabled = enable; }
    void StartSDK() { started = true; }
    void SendEvent(const std::string& name, std::optional<std::map<std::string, std::string>> values);
    void LogAdRevenue(AdRevenueRecord record);
    void UpdateServerUninstallToken(const std::string& token) { uninstallToken = token; }
    std::string GetAppsFlyerId() const;

    bool isDebug = false, tcfEnabled = false, started = false, initialised = false;
    std::string devKey, appId, uninstallToken;
    std::vector<AttributionEvent> events;
    std::vector<AdRevenueRecord> revenues;
};

class LocalDevice {
public:
    // The device's unique identifier, generated at first use and kept.
    static std::string DeviceUniqueIdentifier();
    // The advertising id; empty when scripted as unavailable.
    static std::string AdvertisingId();
    static void SetAdvertisingIdAvailable(bool available);
    // The application's identifier (package name).
    static std::string ApplicationIdentifier() { return "com.tessark.sandbox"; }
};

}  // namespace CorvaneSDK::Local
