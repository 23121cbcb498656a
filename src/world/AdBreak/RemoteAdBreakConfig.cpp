/*
 * Looks up the current record on every call, so a newly published capping applies from the next
 * read.
 */
#include "sdk/Runtime/AnalyticController.h"
#include "world/AdBreak/IAdBreakConfig.h"

namespace Tessark {

float RemoteAdBreakConfig::AdBreakCapping() const {
    if (auto* config = CorvaneSDK::Ads::Runtime::AnalyticController::Current()) return config->ad_break_capping;
    return DefaultCapping;
}

}  // namespace Tessark
