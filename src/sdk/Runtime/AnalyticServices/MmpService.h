/*
 * Separates the reporting of ad revenue and custom events from the attribution back end that
 * receives it. The dummy accepts each call and drops it, so it can stand where a non-null service
 * is needed.
 */
#pragma once
// The abstract attribution-service slot and its do-nothing implementation. Nothing fills
// the slot; the attribution calls go through AppsFlyerManager instead.
#include <map>
#include <optional>
#include <string>

#include "sdk/Core/AdService.h"

namespace CorvaneSDK::Ads::Runtime::AnalyticServices {

class MmpService {
public:
    virtual ~MmpService() = default;
    virtual void Init() = 0;
    virtual std::string GetUserID() = 0;
    virtual void TrackAdEvent(const Core::AdValue& adValue) = 0;
    virtual void TrackAdNonDetermineEvent(const Core::AdValueNonDetermine& adValue) = 0;
    // The map is optional so that an event sent without values differs from one with an empty map.
    virtual void TrackCustomEvent(const std::string& eventKey,
                                  const std::optional<std::map<std::string, std::string>>& eventValues) = 0;
};

class MmpServiceDummy final : public MmpService {
public:
    void Init() override {}
    // Returns an empty ID, so a caller has to cope with having no attribution user.
    std::string GetUserID() override { return {}; }
    void TrackAdEvent(const Core::AdValue&) override {}
    void TrackAdNonDetermineEvent(const Core::AdValueNonDetermine&) override {}
    void TrackCustomEvent(const std::string&, const std::optional<std::map<std::string, std::string>>&) override {}
};

}  // namespace CorvaneSDK::Ads::Runtime::AnalyticServices
