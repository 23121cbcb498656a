/*
 * Copies named local settings into the two config structs, one keyed read per field, so an absent
 * key gives an empty id or a false switch. AppLovin settings always yield a struct, while AdMob
 * settings may yield none, which the caller has to test for.
 */
#include "sdk/Runtime/AdServices/AdConfigs.h"

#include "sdk/local/LocalServices.h"

namespace CorvaneSDK::Ads::Runtime::AdServices {

ApplovinConfig ApplovinConfig::Load() {
    auto j = Local::LoadSettings("applovin");
    ApplovinConfig c;
    c.appKey = j.value("appKey", "");
    c.interID = j.value("interID", "");
    c.rewardID = j.value("rewardID", "");
    c.bannerID = j.value("bannerID", "");
    c.aoaID = j.value("aoaID", "");
    c.mrecID = j.value("mrecID", "");
    // Only the exact text "TopCenter" gives true. An absent key falls back to "BottomCenter",
    // which compares false, as does a differently cased "topcenter".
    c.bannerPositionTop = j.value("bannerPosition", "BottomCenter") == "TopCenter";
    return c;
}

std::optional<AdmobConfig> AdmobConfig::Load() {
    auto loaded = Local::TryLoadSettings("admob");
    if (!loaded) return std::nullopt;
    const auto& j = *loaded;
    AdmobConfig c;
    c.interID = j.value("interID", "");
    c.rewardID = j.value("rewardID", "");
    c.mrecID = j.value("mrecID", "");
    c.aoaID = j.value("aoaID", "");
    c.bannerID = j.value("bannerID", "");
    c.mrecAdPositionTop = j.value("mrecAdPosition", "Bottom") == "Top";
    c.bannerIsCollapsible = j.value("bannerIsCollapsible", false);
    c.shouldDestroyBannerWhenLoad = j.value("shouldDestroyBannerWhenLoad", false);
    c.shouldReloadBannerIfLoadedFail = j.value("shouldReloadBannerIfLoadedFail", false);
    c.onlyShowAoaOnce = j.value("onlyShowAoaOnce", false);
    return c;
}

}  // namespace CorvaneSDK::Ads::Runtime::AdServices
