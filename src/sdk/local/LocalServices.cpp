/*
 * Supplies what the local services share: callback delivery, a reachability flag, a small
 * persistent store and settings read from JSON files. The store is opened on first use, and access
 * to it goes through one mutex. Missing or malformed settings are logged and turned into an absent
 * or empty result instead of an exception.
 */
#include "sdk/local/LocalServices.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "engine/Log.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Resources.h"

namespace CorvaneSDK::Local {
namespace {
std::atomic<bool> g_reachable{true};
std::mutex g_storeMutex;
std::unique_ptr<Tessark::Engine::JsonFileStore> g_store;

// Call with g_storeMutex held. The folder is read only when the store is opened, so a changed data
// folder takes effect after LocalStore::Reset.
Tessark::Engine::JsonFileStore& Store() {
    if (!g_store)
        g_store = std::make_unique<Tessark::Engine::JsonFileStore>(Tessark::Engine::DataFolder::Path() /
                                                                   "LocalServices.json");
    return *g_store;
}
}  // namespace

void Deliver(Delivery delivery, const std::function<void()>& callback) {
    if (!callback) return;
    if (delivery == Delivery::MainThread) {
        callback();
        return;
    }
    // The reference capture holds because join() comes before the return. The caller is blocked
    // meanwhile, so a callback must not wait for a lock the caller holds.
    std::thread worker([&callback] {
        // An exception leaving a thread function would end the program.
        try {
            callback();
        } catch (const std::exception& e) {
            Tessark::Engine::Log::Error(std::string("Service callback failed on a worker thread: ") + e.what());
        }
    });
    worker.join();
}

bool Network::IsReachable() { return g_reachable.load(); }
void Network::SetReachable(bool reachable) { g_reachable.store(reachable); }

std::string LocalStore::GetString(const std::string& key) {
    std::lock_guard lock(g_storeMutex);
    auto v = Store().Get(key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

void LocalStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_storeMutex);
    Store().Set(key, value);
}

bool LocalStore::Has(const std::string& key) {
    std::lock_guard lock(g_storeMutex);
    return Store().HasKey(key);
}

void LocalStore::Delete(const std::string& key) {
    std::lock_guard lock(g_storeMutex);
    Store().Delete(key);
}

// Holds no lock here, since GetString and SetString each take the non-recursive mutex.
std::string LocalStore::GetOrCreateId(const std::string& key) {
    std::string id = GetString(key);
    if (!id.empty()) return id;
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        // Dashes before digits 8, 12, 16 and 20 give groups of 8-4-4-4-12, 36 characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += hex[gen() & 15];
    }
    SetString(key, id);
    return id;
}

void LocalStore::Reset() {
    std::lock_guard lock(g_storeMutex);
    g_store.reset();
}

std::optional<nlohmann::json> TryLoadSettings(const std::string& name) {
    auto text = Tessark::Engine::Resources::LoadText("config/" + name + ".json");
    if (!text) {
        Tessark::Engine::Log::Warning("Settings config/" + name + ".json not found: " + text.error());
        return std::nullopt;
    }
    try {
        auto j = nlohmann::json::parse(*text);
        // Valid JSON such as [1] is refused too, so callers can look up keys directly.
        if (j.is_object()) return j;
        Tessark::Engine::Log::Error("Settings config/" + name + ".json is not an object");
    } catch (const std::exception& e) {
        Tessark::Engine::Log::Error("Settings config/" + name + ".json cannot be read: " + e.what());
    }
    return std::nullopt;
}

nlohmann::json LoadSettings(const std::string& name) {
    return TryLoadSettings(name).value_or(nlohmann::json::object());
}

}  // namespace CorvaneSDK::Local
