/*
 * Forwards the banner request to the current ad manager instance; without one it is dropped, not
 * queued.
 */
#include "puzzles/Tutorials/FirstRun/ITutorialAds.h"

#include "sdk/Runtime/AdManager.h"

namespace Tessark::Tutorials {

void AdManagerTutorialAds::ShowMaxBanner() {
    if (auto* ads = CorvaneSDK::Ads::Runtime::AdManager::Instance) ads->ShowMaxBanner();
}

}  // namespace Tessark::Tutorials
