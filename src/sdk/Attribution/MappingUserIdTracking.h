#pragma once
// Ties the identifiers of the outside services together once analytics is ready: the
// analytics pseudo id (stored as "_user_pseudo_id"), the device id and the advertising
// id; sets the device id as the ad network's user id and reports the ids as "mapping_id"
// to attribution and to analytics. The ids are data for those services, never logged.
#include <any>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

class AppsFlyerManager;

class MappingUserIdTracking : public Tessark::Engine::Component {
public:
    static constexpr const char* EventNameMappingID = "mapping_id";
    static inline MappingUserIdTracking* Instance = nullptr;

    void StartTracking();
    static std::string GetIdfv();
    std::string GetAndroidAdvertiserId();
    // A direct analytics event; values: std::string, int, int64_t or double (others skipped).
    static void LogEvent(const std::string& eventName, const std::map<std::string, std::any>& parameters);

    const std::string& idfa() const { return _idfa; }
    const std::string& idfv() const { return _idfv; }
    const std::string& pseudoId() const { return _user_pseudo_id; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Tessark::Engine::Task<void> DelayedMapping(Tessark::Engine::CancellationToken token);
    Tessark::Engine::Task<void> AttributionMapping(Tessark::Engine::CancellationToken token);

    std::string _idfa;
    std::string _idfv;
    std::string _adid;
    std::string _user_pseudo_id;
    bool _is_trigged_pseudo_id = false;
    AppsFlyerManager* _appsFlyerManager = nullptr;
};
