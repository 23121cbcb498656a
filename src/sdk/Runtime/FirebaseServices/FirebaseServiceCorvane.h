#pragma once
// The live analytics and remote-configuration service on Firebase (here its local
// stand-in): typed event parameters, the play-time user properties on every event, the
// revenue event, and the remote record: defaults handed over, one fetch at start with no
// cache age, activation, server values written into their fields, single-flight refetch.
#include <map>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/tasks/Task.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/Runtime/FirebaseServices/RemoteConfig.h"
#include "sdk/local/LocalFirebase.h"

namespace CorvaneSDK::Ads::Runtime::FirebaseServices {

class FirebaseServiceCorvane : public Core::FirebaseService {
public:
    FirebaseServiceCorvane();
    ~FirebaseServiceCorvane() override;

    void Init() override;
    void LogEvent(const std::string& eventName, const Core::EventParameters& parameters = {}) override;
    void LogAdPaidEvent(const Core::AdValue& adValue) override;
    void LogAdNonDeterminePaidEvent(const Core::AdValueNonDetermine& adValue) override;

    // Firebase parameters of an event, as LogEvent sends them.
    static std::vector<Local::AnalyticsParameter> ToFirebaseParameters(const Core::EventParameters& parameters);

    bool isSchedulingRefetch() const { return _isSchedulingRefetch; }

protected:
    void* GetRemoteConfigRecord(const std::type_info& type) override;

private:
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(Local::FetchTaskState state);
    void ApplyRemoteValues();
    Tessark::Engine::Task<void> SchedulingRefetchRemote();

    RemoteConfig _remoteConfig;
    std::vector<RemoteConfig::Field> _remoteFields;
    std::map<std::string, nlohmann::json> _remoteConfigMap;
    bool _isSchedulingRefetch = false;
    Tessark::Engine::CancellationTokenSource _lifetime;
};

// The offline service: logs what it is given; nothing creates it in the game.
class FirebaseServiceDummy : public Core::FirebaseService {
public:
    void Init() override;
    void LogEvent(const std::string& eventName, const Core::EventParameters& parameters = {}) override;
    void LogAdPaidEvent(const Core::AdValue& adValue) override;
    void LogAdNonDeterminePaidEvent(const Core::AdValueNonDetermine& adValue) override;

protected:
    void* GetRemoteConfigRecord(const std::type_info& type) override;

private:
    RemoteConfig _remoteConfig;
};

}  // namespace CorvaneSDK::Ads::Runtime::FirebaseServices
