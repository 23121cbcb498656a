/*
 * Holds the player's state in memory and moves it to and from the save-file store as one JSON
 * object. Settings and wallet changes can raise events, while ownership and slot edits change
 * their containers silently; none of these writes to the store, so a change lasts only once Save
 * is called. Load hands the stored JSON to FromJson, which checks kinds first, then clamps the
 * numbers and fills a new record. ToJson and FromJson must agree on the key names.
 */
#include "shared/Models/UserData.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/Log.h"

namespace Tessark::Models {

void UserData::SetSound(float value) {
    // Stored before the event is raised, so a listener that reads Sound() already sees the new
    // value.
    _sound = value;
    onSoundChange.Invoke(value);
}
void UserData::SetMusic(float value) {
    _music = value;
    onMusicChange.Invoke(value);
}
void UserData::SetVibrate(float value) {
    _vibrate = value;
    onVibrateChange.Invoke(value);
}

void UserData::AddMoney(double value, bool shouldNotifyChange) {
    money += value;
    if (shouldNotifyChange) onMoneyChange.Invoke(money);
}
void UserData::AddSpin(double value, bool shouldNotifyChange) {
    spin += value;
    if (shouldNotifyChange) onSpinChange.Invoke(spin);
}

void UserData::AddOwnedElementItem(std::string_view itemName) { _elementShopItemOwnedHashSet.emplace(itemName); }

// A query that can also write: a free item is added on the first ask, so a later call with another
// price still returns true. For an item not yet owned, price 0 gives true and an insert, while
// price 50 gives false and no change.
bool UserData::HasOwnedElementItem(std::string_view itemName, double price) {
    if (HasOwnedElementItem(itemName)) return true;
    if (price == 0) {
        AddOwnedElementItem(itemName);
        return true;
    }
    return false;
}

bool UserData::HasOwnedElementItem(std::string_view itemName) const {
    return _elementShopItemOwnedHashSet.contains(std::string(itemName));
}

// Works like the palette check with a flag in place of the price: a map once granted as free stays
// owned even if a later call passes false.
bool UserData::HasOwnedDestructionMap(std::string_view key, bool isFreeByDefault) {
    if (_destructionMapOwnedHashSet.contains(std::string(key))) return true;
    if (!isFreeByDefault) return false;
    _destructionMapOwnedHashSet.emplace(key);
    return true;
}

void UserData::SetDestructionMapUnlock(std::string_view key) { _destructionMapOwnedHashSet.emplace(key); }

// Erasing a slot that does not exist does nothing; the thumbnail that iconPath points to is not
// touched here.
void UserData::DeleteSaveSlot(int key) { _saveDictionary.erase(key); }

nlohmann::json UserData::ToJson() const {
    nlohmann::json slots = nlohmann::json::object();
    // JSON object keys are text, so slot 3 is written under "3" and FromJson parses it back to a
    // number.
    for (const auto& [slot, data] : _saveDictionary) slots[std::to_string(slot)] = data;
    return {
        {"level", level},
        {"money", money},
        {"spin", spin},
        {"_sound", _sound},
        {"_music", _music},
        {"_vibrate", _vibrate},
        {"selectBackground", selectBackground},
        {"selectDrawVfx", selectDrawVfx},
        {"_elementShopItemOwnedHashSet", _elementShopItemOwnedHashSet},
        {"_destructionMapOwnedHashSet", _destructionMapOwnedHashSet},
        {"_saveDictionary", slots},
        {"IsCalledShowRate", IsCalledShowRate},
        {"IsCalledShowRateSecondTime", IsCalledShowRateSecondTime},
        {"IsRate", IsRate},
        {"UnblockInter", UnblockInter},
    };
}

namespace {

// Absent and null both leave out at its default; get_to throws when the stored kind does not fit,
// and FromJson lets that reach its caller.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    it->get_to(out);
}

// A number field brought into [lo, hi] before it is converted (1e10 or 2^40 for the level,
// a negative wallet), so that nothing overflows and the rest of the record is kept.
template <class T>
void ReadNumber(const nlohmann::json& j, const char* key, T& out, T lo, T hi) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    const double v = it->get<double>();
    // The comparison is made in double, which holds the int bounds exactly: a level of 1e10
    // becomes 1000000, while 2.7 is in range, logs nothing and is cut to 2 by the cast.
    const double clamped = std::clamp(v, static_cast<double>(lo), static_cast<double>(hi));
    if (clamped != v)
        Engine::Log::Warning(std::string("UserData: \"") + key + "\" = " + it->dump() + " is out of range; using " +
                             std::to_string(clamped));
    out = static_cast<T>(clamped);
}

// nlohmann converts between number kinds and from bools; a stored record must hold the
// kinds it was written with.
void RequireNumber(const nlohmann::json& j, const char* key) {
    if (auto it = j.find(key); it != j.end() && !it->is_null() && !it->is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
}
void RequireBool(const nlohmann::json& j, const char* key) {
    if (auto it = j.find(key); it != j.end() && !it->is_null() && !it->is_boolean())
        throw std::invalid_argument(std::string("\"") + key + "\" is not true or false");
}

}  // namespace

UserData UserData::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("the record is not an object");
    // Kinds are checked in one pass before any field is read, so a refusal names the offending
    // key.
    for (const char* key : {"level", "money", "spin", "_sound", "_music", "_vibrate"}) RequireNumber(j, key);
    for (const char* key : {"IsCalledShowRate", "IsCalledShowRateSecondTime", "IsRate", "UnblockInter"})
        RequireBool(j, key);
    UserData d;
    ReadNumber(j, "level", d.level, 0, MaxLevel);
    ReadNumber(j, "money", d.money, 0.0, MaxBalance);
    ReadNumber(j, "spin", d.spin, 0.0, MaxBalance);
    // The three settings are held to 0..1 only on reading; the setters store what they get, so 1.5
    // set at run time comes back as 1 after a save and a load.
    ReadNumber(j, "_sound", d._sound, 0.0f, 1.0f);
    ReadNumber(j, "_music", d._music, 0.0f, 1.0f);
    ReadNumber(j, "_vibrate", d._vibrate, 0.0f, 1.0f);
    Read(j, "selectBackground", d.selectBackground);
    Read(j, "selectDrawVfx", d.selectDrawVfx);
    Read(j, "_elementShopItemOwnedHashSet", d._elementShopItemOwnedHashSet);
    Read(j, "_destructionMapOwnedHashSet", d._destructionMapOwnedHashSet);
    if (auto it = j.find("_saveDictionary"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) throw std::invalid_argument("\"_saveDictionary\" is not an object");
        for (const auto& [key, value] : it->items()) {
            int slot = 0;
            // The whole key has to be consumed: "12" gives slot 12, while "12a" stops early, an
            // empty key has no digits and a number too big for int sets ec. One such key rejects
            // the whole record, not just its slot.
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), slot);
            if (ec != std::errc{} || end != key.data() + key.size())
                throw std::invalid_argument("save slot key \"" + key + "\" is not a number");
            // Keys that parse to the same number, such as "1" and "01", share one slot, and the
            // later one read wins.
            d._saveDictionary[slot] = value.get<SaveData>();
        }
    }
    Read(j, "IsCalledShowRate", d.IsCalledShowRate);
    Read(j, "IsCalledShowRateSecondTime", d.IsCalledShowRateSecondTime);
    Read(j, "IsRate", d.IsRate);
    Read(j, "UnblockInter", d.UnblockInter);
    return d;
}

UserData UserData::Load(Engine::SaveFileStore& store) {
    if (!store.KeyExists(StoreKey)) return UserData{};
    // Fetched as raw JSON outside the try, so the catch block still has the original content to
    // keep aside.
    const nlohmann::json stored = store.Load<nlohmann::json>(StoreKey, nlohmann::json());
    try {
        return FromJson(stored);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("UserData: the stored record cannot be read (") + e.what() +
                           "); it is kept as \"" + CorruptStoreKey + "\" and a fresh record replaces it");
        // Set aside before fresh.Save writes to StoreKey, so the unreadable content has its copy
        // before it is replaced.
        store.Save(CorruptStoreKey, stored);
        UserData fresh;
        fresh.Save(store);
        return fresh;
    }
}

void UserData::Save(Engine::SaveFileStore& store) const { store.Save(StoreKey, ToJson()); }

}  // namespace Tessark::Models
