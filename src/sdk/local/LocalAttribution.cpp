/*
 * Keeps attribution calls in memory and mirrors events and ad revenue as JSON lines through
 * LocalFirebase, while identifiers come from LocalStore. One lazily created instance holds the
 * records until Reset drops it. The advertising id switch lives outside that instance, so Reset
 * leaves it unchanged.
 */
#include "sdk/local/LocalAttribution.h"

#include <atomic>
#include <memory>

#include "sdk/local/LocalFirebase.h"
#include "sdk/local/LocalServices.h"

namespace CorvaneSDK::Local {
namespace {
std::unique_ptr<LocalAppsFlyer> g_appsFlyer;
std::atomic<bool> g_adIdAvailable{true};
}  // namespace

LocalAppsFlyer& LocalAppsFlyer::Instance() {
    if (!g_appsFlyer) g_appsFlyer = std::make_unique<LocalAppsFlyer>();
    return *g_appsFlyer;
}
// References taken from Instance() dangle after this; the next Instance() call starts with empty
// records.
void LocalAppsFlyer::Reset() { g_appsFlyer.reset(); }

void LocalAppsFlyer::InitSDK(const std::string& key, const std::string& id) {
    devKey = key;
    appId = id;
    initialised = true;
}

void LocalAppsFlyer::SendEvent(const std::string& name, std::optional<std::map<std::string, std::string>> values) {
    events.push_back({name, values});
    nlohmann::json line{{"kind", "attribution_event"}, {"name", name}};
    // A missing map leaves the "values" key out, whereas an empty map is written as {}.
    if (values) line["values"] = *values;
    LocalFirebase::Instance().WriteLine(line);
}

void LocalAppsFlyer::LogAdRevenue(AdRevenueRecord record) {
    LocalFirebase::Instance().WriteLine({{"kind", "attribution_revenue"},
                                         {"network", record.monetizationNetwork},
                                         {"mediation", record.mediationCode},
                                         {"currency", record.currency},
                                         {"revenue", record.revenue},
                                         {"extra", record.extra}});
    // Moving comes last because the line written above still reads the record's fields.
    revenues.push_back(std::move(record));
}

std::string LocalAppsFlyer::GetAppsFlyerId() const { return LocalStore::GetOrCreateId("appsflyer_id"); }

std::string LocalDevice::DeviceUniqueIdentifier() { return LocalStore::GetOrCreateId("device_unique_identifier"); }
std::string LocalDevice::AdvertisingId() {
    // While switched off, the store is not asked, so this call creates no id.
    if (!g_adIdAvailable) return {};
    return LocalStore::GetOrCreateId("advertising_id");
}
void LocalDevice::SetAdvertisingIdAvailable(bool available) { g_adIdAvailable = available; }

}  // namespace CorvaneSDK::Local
