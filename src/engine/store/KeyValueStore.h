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
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Tessark::Engine {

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

// ISO 8601 text of a moment in UTC ("2024-01-01T12:00:00.000Z") and back.
std::string FormatDate(std::chrono::system_clock::time_point when);
std::optional<std::chrono::system_clock::time_point> ParseDate(const std::string& text);

}  // namespace Tessark::Engine
