#pragma once
// The two key-value stores of the game, each one JSON object in one file of the data
// folder. The save-file store ("SaveFile.json") keeps typed values (records, numbers,
// flags, dates); the preferences store ("Prefs.json") keeps integers, floats and strings.
// Both are thread-safe and write the whole file atomically on every change. A file that
// cannot be parsed is logged, kept aside as name + ".corrupt", and the store starts empty.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Tessark::Engine {

// A stored number as T when it fits: no float-to-int overflow, no silent wrap or cut
// (1e10 or 2^40 for an int), no infinity for a float; a fraction is cut toward zero.
template <class T>
std::optional<T> StoredNumber(const nlohmann::json& j) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if constexpr (std::is_integral_v<T>) {
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        }
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if constexpr (std::is_integral_v<T>) {
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                return std::nullopt;
        }
        return static_cast<T>(v);
    }
    if (!j.is_number_float()) return std::nullopt;
    const double v = j.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        // Both bounds are exact doubles: min is a power of two, max + 1 is one.
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        const double hiExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
        if (!(v > lo - 1.0 && v < hiExclusive)) return std::nullopt;
        return static_cast<T>(v);
    } else {
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(v);
    }
}

// The shared part: a JSON object bound to a file.
class JsonFileStore {
public:
    explicit JsonFileStore(std::filesystem::path file);
    const std::filesystem::path& file() const { return _file; }
    bool HasKey(const std::string& key) const;
    std::optional<nlohmann::json> Get(const std::string& key) const;
    void Set(const std::string& key, nlohmann::json value);
    void Delete(const std::string& key);
    void DeleteAll();
    // Writes the file now (every change already does; kept for explicit flushes).
    bool Flush();

private:
    void LoadFromDisk();
    bool WriteLocked();
    std::filesystem::path _file;
    mutable std::mutex _mutex;
    nlohmann::json _data = nlohmann::json::object();
};

class SaveFileStore {
public:
    explicit SaveFileStore(std::filesystem::path file) : _store(std::move(file)) {}
    // The store in the data folder's "SaveFile.json".
    static SaveFileStore& Default();
    // Drops the default instances so the next use reopens them (after a data-folder change).
    static void ResetDefault();

    template <class T>
    void Save(const std::string& key, const T& value) {
        _store.Set(key, nlohmann::json(value));
    }
    // The stored value, or defaultValue when the key is missing or holds another type.
    template <class T>
    T Load(const std::string& key, T defaultValue = T{}) const {
        auto j = _store.Get(key);
        if (!j) return defaultValue;
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            if (!j->is_number()) {
                LogTypeMismatch(key, "not a number");
                return defaultValue;
            }
            if (auto v = StoredNumber<T>(*j)) return *v;
            LogTypeMismatch(key, "out of range");
            return defaultValue;
        }
        try {
            return j->get<T>();
        } catch (const std::exception& e) {
            LogTypeMismatch(key, e.what());
            return defaultValue;
        }
    }
    void SaveDate(const std::string& key, std::chrono::system_clock::time_point when);
    std::chrono::system_clock::time_point LoadDate(const std::string& key,
                                                   std::chrono::system_clock::time_point defaultValue) const;
    bool KeyExists(const std::string& key) const { return _store.HasKey(key); }
    void DeleteKey(const std::string& key) { _store.Delete(key); }
    void DeleteAll() { _store.DeleteAll(); }
    const std::filesystem::path& file() const { return _store.file(); }

private:
    static void LogTypeMismatch(const std::string& key, const char* what);
    JsonFileStore _store;
};

class PrefsStore {
public:
    explicit PrefsStore(std::filesystem::path file) : _store(std::move(file)) {}
    // The store in the data folder's "Prefs.json".
    static PrefsStore& Default();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value) { _store.Set(key, value); }
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    void SetFloat(const std::string& key, float value) { _store.Set(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetString(const std::string& key, const std::string& value) { _store.Set(key, value); }
    bool HasKey(const std::string& key) const { return _store.HasKey(key); }
    void DeleteKey(const std::string& key) { _store.Delete(key); }
    void DeleteAll() { _store.DeleteAll(); }
    void Save() { _store.Flush(); }

private:
    JsonFileStore _store;
};

// ISO 8601 text of a moment in UTC ("2024-01-01T12:00:00.000Z") and back; years outside
// MinDateYear..MaxDateYear are refused.
inline constexpr int MinDateYear = 1678;
inline constexpr int MaxDateYear = 2261;
std::string FormatDate(std::chrono::system_clock::time_point when);
std::optional<std::chrono::system_clock::time_point> ParseDate(const std::string& text);

}  // namespace Tessark::Engine
