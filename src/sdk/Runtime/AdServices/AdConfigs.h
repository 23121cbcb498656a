#pragma once
// Settings of the two ad networks: ad unit ids and the SDK key, read from
// content/config/applovin.json and admob.json (placeholders there; an empty id switches
// that ad kind off).
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace CorvaneSDK::Ads::Runtime::AdServices {

struct ApplovinConfig {
    std::string appKey;
    std::string interID, rewardID, bannerID, aoaID, mrecID;
    bool bannerPositionTop = false;  // MAX banner position: bottom centre by default
    static ApplovinConfig Load();
};

struct AdmobConfig {
    std::string interID, rewardID, mrecID, aoaID, bannerID;
    bool mrecAdPositionTop = false;  // default bottom
    bool bannerIsCollapsible = false;
    bool shouldDestroyBannerWhenLoad = false;
    bool shouldReloadBannerIfLoadedFail = false;
    bool onlyShowAoaOnce = false;
    // None when admob.json is missing or unreadable: the adapter then stays switched off.
    static std::optional<AdmobConfig> Load();
};

// A never-filled editor asset of the third network.
struct IronSourceCorvaneConfig {
    std::string appKey;
};

}  // namespace CorvaneSDK::Ads::Runtime::AdServices
