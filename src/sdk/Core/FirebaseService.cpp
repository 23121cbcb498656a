/*
 * Builds once-only and throttled events on top of LogEvent, and flattens typed parameters into
 * text for attribution. The once-only guard is a stored key named after the event itself, shared
 * by LogEventFTUE and LogEventFTUEAndAppslfyer, so an event sent by one is skipped by the other.
 * An event name must therefore not match any other key in the store, such as
 * "unique_element_select".
 */
#include "sdk/Core/FirebaseService.h"

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/Attribution/AppsFlyerManager.h"
#include "sdk/local/LocalFirebase.h"
#include "sdk/local/LocalServices.h"

namespace CorvaneSDK::Ads::Core {
using namespace Tessark::Engine;

EventParameter EventParameter::Default() {
    Log::Info("EventParameter Default");
    return {"default_event", "defaultEvent"};
}

std::string EventParameter::ValueText() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Each branch is chosen at compile time. Bool needs its own, because std::to_string
            // would turn true into "1".
            if constexpr (std::is_same_v<V, std::monostate>) return "";
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else return std::to_string(v);
        },
        eventValue);
}

std::string ConnectionState() { return Local::Network::IsReachable() ? "online" : "offline"; }

void FirebaseService::LogEventFTUE(const std::string& eventName, const EventParameters& parameters) {
    auto& prefs = PrefsStore::Default();
    if (prefs.HasKey(eventName)) return;
    LogEvent(eventName, parameters);
    // Marked after logging, so an interruption in between repeats the event instead of losing it.
    prefs.SetInt(eventName, 1);
}

void FirebaseService::LogOneTimeEvent(const std::string& eventName, const EventParameters& parameters) {
    LogEventFTUE(eventName, parameters);
}

void FirebaseService::LogEventFTUEAndAppslfyer(const std::string& eventName, const EventParameters& parameters) {
    auto& prefs = PrefsStore::Default();
    if (prefs.HasKey(eventName)) return;
    LogEvent(eventName, parameters);
    // Analytics gets the typed parameters, while attribution gets their text form.
    if (AppsFlyerManager::Instance) AppsFlyerManager::Instance->TrackCustomEvent(eventName, ToDictionary(parameters));
    prefs.SetInt(eventName, 1);
}

std::optional<std::map<std::string, std::string>> FirebaseService::ToDictionary(const EventParameters& parameters) {
    // No parameters gives nullopt, not an empty map.
    if (parameters.empty()) return std::nullopt;
    std::map<std::string, std::string> out;
    for (auto& p : parameters) {
        std::string key = p.eventName;
        if (key.empty() || !p.HasValue()) {
            Log::Info("Key or Value is null, use Empty instead");
            if (key.empty()) key = "empty";
        }
        // A nameless parameter with the integer 5 becomes "empty": "5", and a named one without a
        // value becomes name: "empty".
        std::string value = p.HasValue() ? p.ValueText() : "empty";
        // emplace keeps the first entry, so a repeated key is logged and its later value dropped.
        // Two nameless parameters collide this way.
        if (!out.emplace(key, value).second)
            Log::Error("An item with the same key has already been added. Key: " + key);
    }
    return out;
}

void FirebaseService::LogUniqueButtonElementSelect(const std::string& elementName, const std::string& location,
                                                   const std::string& type, const std::string& size,
                                                   const std::string& intensive, const std::string& gravity,
                                                   const std::string& time) {
    float now = Time::realtimeSinceStartup();
    // A selection within 2 s of the last logged one is dropped before the counter is read, so it
    // does not use up a number. The clock is real time, not game time.
    if (now - _lastLogButtonSelect < 2.f) return;
    _lastLogButtonSelect = now;
    auto& prefs = PrefsStore::Default();
    int n = prefs.GetInt("unique_element_select", 1);
    Local::LocalFirebase::Instance().SetUserProperty("element_max", std::to_string(n));
    // Outside "sandbox", playtime has no value, which ToDictionary reports as "empty".
    EventParameters parameters{
        {"name", elementName},     {"location", location}, {"item_type", type},
        {"size", size},            {"intensive", intensive}, {"gravity", gravity},
        {"playtime", location == "sandbox" ? EventParameter::Value(time) : EventParameter::Value()}};
    // The third counted selection sends both btn_item_select_3 and btn_item_select, then stores 4.
    // From the ninth on, just the general event goes out.
    if (n <= 8) LogEventFTUEAndAppslfyer("btn_item_select_" + std::to_string(n), parameters);
    LogEvent("btn_item_select", parameters);
    prefs.SetInt("unique_element_select", n + 1);
}

}  // namespace CorvaneSDK::Ads::Core
