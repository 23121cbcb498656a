/*
 * Settles the first-run switches and reports the fetch outcome as a user property. The current
 * remote record, or built-in defaults when there is none, only supplies values for keys the store
 * lacks, and the fields are then read back from the store. A value written on the first run
 * therefore wins over any later remote change.
 */
#include "sdk/RemoteConfigStaticValueHandler.h"

#include "engine/store/KeyValueStore.h"
#include "sdk/Runtime/AnalyticController.h"
#include "sdk/local/LocalFirebase.h"

namespace Tessark {
using CorvaneSDK::Ads::Core::FirebaseService;
using CorvaneSDK::Ads::Runtime::AnalyticController;
using CorvaneSDK::Ads::Runtime::FirebaseServices::RemoteConfig;

RemoteConfigStaticValueHandler::RemoteConfigStaticValueHandler() {
    static const RemoteConfig defaults;
    const RemoteConfig* rc = AnalyticController::Current();
    if (!rc) rc = &defaults;
    bool fetched = FirebaseService::Instance && FirebaseService::Instance->HasFetchedRemoteConfigs;
    auto& prefs = Engine::PrefsStore::Default();
    // The presence of the key marks the outcome as settled: 1 means remote values had arrived, 2
    // means they had not. A fetch that succeeds on a later run does not turn a stored 2 into 1.
    if (!prefs.HasKey("UserRemoteValidate")) {
        if (FirebaseService::Instance)
            FirebaseService::Instance->LogEventFTUE(fetched ? "FTUE_remote_success" : "FTUE_remote_fail");
        prefs.SetInt("UserRemoteValidate", fetched ? 1 : 2);
    }
    CorvaneSDK::Local::LocalFirebase::Instance().SetUserProperty(
        "UserRemote", prefs.GetInt("UserRemoteValidate", 2) == 2 ? "Fail" : "Success");
    const std::pair<const char*, bool> switches[] = {{"rm_tutorial_new_on", rc->tutorial_new_on},
                                                     {"rm_category_new_on", rc->category_new_on},
                                                     {"rm_daily_reward_on", rc->daily_reward_on},
                                                     {"rm_lucky_spin_on", rc->lucky_spin_on}};
    // If 0 is stored and the record now says true, the switch stays off.
    for (auto& [key, value] : switches)
        if (!prefs.HasKey(key)) prefs.SetInt(key, value ? 1 : 0);
    _tutorialNewOn = prefs.GetInt("rm_tutorial_new_on", 1) == 1;
    _categoryNewOn = prefs.GetInt("rm_category_new_on", 1) == 1;
    _dailyRewardOn = prefs.GetInt("rm_daily_reward_on", 1) == 1;
    _luckySpinOn = prefs.GetInt("rm_lucky_spin_on", 1) == 1;
}

}  // namespace Tessark
