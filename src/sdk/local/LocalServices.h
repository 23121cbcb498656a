#pragma once
// Shared plumbing of the local stand-ins for the outside services: their own small store
// in the data folder ("LocalServices.json": generated ids, tokens, the consent answer),
// network reachability, how callbacks are delivered (main thread or a worker thread),
// and the settings files in content/config/.
#include <functional>
#include <optional>
#include <string>
#include <nlohmann/json.hpp>

namespace CorvaneSDK::Local {

enum class Delivery { MainThread, WorkerThread };

// Runs a callback the way an outside SDK would: on the calling (main) thread, or on a
// worker thread that has finished before this returns, so tests stay deterministic.
void Deliver(Delivery delivery, const std::function<void()>& callback);

// Reachability of the network as the engine reports it; settable by tests and the shell.
class Network {
public:
    static bool IsReachable();
    static void SetReachable(bool reachable);
};

// The stand-ins' own persistent values.
class LocalStore {
public:
    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    static bool Has(const std::string& key);
    static void Delete(const std::string& key);
    // A value kept under key, generated once (a random UUID-like text) when missing.
    static std::string GetOrCreateId(const std::string& key);
    // Reopens the file (after a data-folder change in tests).
    static void Reset();
};

// A settings object from content/config/<name>.json; an empty object when it is missing
// or unreadable (logged).
nlohmann::json LoadSettings(const std::string& name);
// The same, but none when the file is missing or unreadable (logged).
std::optional<nlohmann::json> TryLoadSettings(const std::string& name);

}  // namespace CorvaneSDK::Local
