/*
 * Holds each store as a JSON object in memory, loaded when the store is built and written out
 * whole after a change. Saves and preferences both go through JsonFileStore, whose mutex covers
 * the change together with its write, so the file follows the order of the changes. The typed
 * reads shown here give the caller's default when a value is missing or does not fit. The shared
 * default stores are built on first use under a mutex of their own.
 */
#include "engine/store/KeyValueStore.h"

#include <cstdio>
#include <ctime>

#include "engine/Log.h"
#include "engine/store/Files.h"
#include "engine/store/JsonLimits.h"

namespace Tessark::Engine {
namespace fs = std::filesystem;
using nlohmann::json;

JsonFileStore::JsonFileStore(fs::path file) : _file(std::move(file)) { LoadFromDisk(); }

void JsonFileStore::LoadFromDisk() {
    std::error_code ec;
    // With no file yet, _data keeps its initial empty object.
    if (!fs::exists(_file, ec)) return;
    auto text = ReadWholeFile(_file);
    if (!text) {
        Log::Error("Store file unreadable, starting empty: " + text.error());
        return;
    }
    // Deeper nesting than any record needs is refused: writing it back would recurse once
    // per level on every later change.
    json parsed = ParseJsonLimited(*text);
    // Valid JSON that is not an object, such as [1,2], is handled as corrupt too, since keys need
    // an object to live in.
    if (parsed.is_discarded() || !parsed.is_object()) {
        fs::path aside = _file;
        aside += ".corrupt";
        // The copy is made now because the next change overwrites the original. An older .corrupt
        // file is replaced.
        fs::copy_file(_file, aside, fs::copy_options::overwrite_existing, ec);
        Log::Error("Store file " + _file.string() + " is corrupt; kept as " + aside.string() +
                   (ec ? " (copy failed: " + ec.message() + ")" : "") + " and starting empty");
        return;
    }
    _data = std::move(parsed);
}

// The caller must hold _mutex; locking it here again would deadlock, as std::mutex is not
// recursive.
bool JsonFileStore::WriteLocked() {
    auto result = WriteFileAtomically(_file, _data.dump(1));
    if (!result) Log::Error("Store not saved: " + result.error());
    return result.has_value();
}

bool JsonFileStore::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _data.contains(key);
}

std::optional<json> JsonFileStore::Get(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto it = _data.find(key);
    if (it == _data.end()) return std::nullopt;
    // Returns a copy, which stays usable after the lock is released.
    return *it;
}

void JsonFileStore::Set(const std::string& key, json value) {
    std::lock_guard lock(_mutex);
    _data[key] = std::move(value);
    // If the write fails, the value still stays in memory and goes out with the next write that
    // succeeds.
    WriteLocked();
}

void JsonFileStore::Delete(const std::string& key) {
    std::lock_guard lock(_mutex);
    // Erasing a missing key removes nothing, and the file is then left alone.
    if (_data.erase(key)) WriteLocked();
}

void JsonFileStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _data = json::object();
    WriteLocked();
}

bool JsonFileStore::Flush() {
    std::lock_guard lock(_mutex);
    return WriteLocked();
}

namespace {
std::mutex g_defaultsMutex;
std::unique_ptr<SaveFileStore> g_save;
std::unique_ptr<PrefsStore> g_prefs;
}  // namespace

SaveFileStore& SaveFileStore::Default() {
    std::lock_guard lock(g_defaultsMutex);
    if (!g_save) g_save = std::make_unique<SaveFileStore>(DataFolder::Path() / "SaveFile.json");
    return *g_save;
}

// Both stores go together because both take their path from the data folder. References obtained
// from either Default() before this call must not be used afterwards.
void SaveFileStore::ResetDefault() {
    std::lock_guard lock(g_defaultsMutex);
    g_save.reset();
    g_prefs.reset();
}

PrefsStore& PrefsStore::Default() {
    std::lock_guard lock(g_defaultsMutex);
    if (!g_prefs) g_prefs = std::make_unique<PrefsStore>(DataFolder::Path() / "Prefs.json");
    return *g_prefs;
}

void SaveFileStore::LogTypeMismatch(const std::string& key, const char* what) {
    Log::Warning("Save-file key " + key + " holds another type (" + what + "); using the default");
}

void SaveFileStore::SaveDate(const std::string& key, std::chrono::system_clock::time_point when) {
    _store.Set(key, FormatDate(when));
}

std::chrono::system_clock::time_point SaveFileStore::LoadDate(const std::string& key,
                                                              std::chrono::system_clock::time_point def) const {
    auto j = _store.Get(key);
    if (!j || !j->is_string()) return def;
    if (auto d = ParseDate(j->get<std::string>())) return *d;
    Log::Warning("Save-file key " + key + " holds no readable date; using the default");
    return def;
}

int PrefsStore::GetInt(const std::string& key, int def) const {
    auto j = _store.Get(key);
    // A stored 3.0 is a float and gives the default without a warning; 2^40 is an integer but does
    // not fit, so it is logged below.
    if (!j || !j->is_number_integer()) return def;
    if (auto v = StoredNumber<int>(*j)) return *v;
    Log::Warning("Preference " + key + " is out of range; using the default");
    return def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
    auto j = _store.Get(key);
    // Integers count as numbers here, so a 3 stored by SetInt reads back as 3.0.
    if (!j || !j->is_number()) return def;
    if (auto v = StoredNumber<float>(*j)) return *v;
    Log::Warning("Preference " + key + " is out of range; using the default");
    return def;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    auto j = _store.Get(key);
    return j && j->is_string() ? j->get<std::string>() : def;
}

std::string FormatDate(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // Rounding goes toward the past, so the milliseconds left over stay within 0..999 even before
    // 1970: a quarter second before the epoch splits into second -1 and 750 ms, printed as
    // 23:59:59.750.
    auto ms = floor<milliseconds>(when);
    auto secs = floor<seconds>(ms);
    std::time_t t = system_clock::to_time_t(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>((ms - secs).count()));
    return buf;
}

std::optional<std::chrono::system_clock::time_point> ParseDate(const std::string& text) {
    int y, mo, d, h, mi;
    double s;
    char z = 0;
    // The six numbers are required and the character after them is optional. Seconds are read as a
    // double, which takes in the fraction.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf%c", &y, &mo, &d, &h, &mi, &s, &z) < 6) return std::nullopt;
    // The years a system_clock time point (nanoseconds since 1970 in 64 bits) can hold.
    if (y < MinDateYear || y > MaxDateYear) return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses days the calendar lacks, such as 30 February. Seconds may reach just under 61
    // to admit a leap second: 23:59:60 becomes 00:00:00 of the next day in the sum below.
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s >= 61) return std::nullopt;
    auto tp = sys_days{ymd} + hours{h} + minutes{mi} +
              duration_cast<system_clock::duration>(duration<double>(s));
    return time_point_cast<system_clock::duration>(tp);
}

}  // namespace Tessark::Engine
