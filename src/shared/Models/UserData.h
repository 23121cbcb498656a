#pragma once
// The player record: puzzle progress, wallet, sound/music/vibration settings, picked
// background and trail, owned palette items and destruction maps, the world save slots
// and the rating and interstitial flags. It is stored whole under "UserData" in the
// save-file store; the change events live only in the running instance.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "sdk/Core/Event.h"
#include "shared/Models/SaveData.h"

namespace Tessark::Models {

class UserData {
public:
    template <class... Args>
    using Event = CorvaneSDK::Ads::Core::Event<Args...>;

    // The save-file store key of the record.
    static constexpr const char* StoreKey = "UserData";
    // Where a stored record that could not be read is kept aside.
    static constexpr const char* CorruptStoreKey = "UserData.corrupt";

    // Bounds a stored record is brought into when read.
    static constexpr int MaxLevel = 1000000;
    static constexpr double MaxBalance = 1e15;

    int level = 0;
    double money = 0;
    double spin = 0;

    Event<float> onSoundChange;
    Event<float> onMusicChange;
    Event<float> onVibrateChange;
    Event<double> onMoneyChange;
    Event<double> onSpinChange;

    std::string selectBackground;
    std::string selectDrawVfx;

    bool IsCalledShowRate = false;
    bool IsCalledShowRateSecondTime = false;
    bool IsRate = false;
    bool UnblockInter = false;

    float Sound() const { return _sound; }
    float Music() const { return _music; }
    float Vibrate() const { return _vibrate; }
    // Each setter stores the value and raises its event, also when the value is unchanged.
    void SetSound(float value);
    void SetMusic(float value);
    void SetVibrate(float value);

    // Adds (a negative value spends) without any balance check; optionally raises the
    // change event with the new total.
    void AddMoney(double value, bool shouldNotifyChange);
    void AddSpin(double value, bool shouldNotifyChange);

    std::set<std::string>& ElementShopItemOwnedHashSet() { return _elementShopItemOwnedHashSet; }
    std::set<std::string>& DestructionMapOwnedHashSet() { return _destructionMapOwnedHashSet; }
    std::map<int, SaveData>& SaveDictionary() { return _saveDictionary; }

    // Palette items by asset name and price.
    void AddOwnedElementItem(std::string_view itemName);
    // Owned, or free (price 0) and so owned from now on.
    bool HasOwnedElementItem(std::string_view itemName, double price);
    // Owned already; no side effect.
    bool HasOwnedElementItem(std::string_view itemName) const;
    // Items with an asset name and a price (the palette's items).
    template <class Item>
        requires requires(const Item& i) {
            i.name;
            i.price;
        }
    bool HasOwnedElementItem(const Item& item) {
        return HasOwnedElementItem(item.name, static_cast<double>(item.price));
    }

    bool HasOwnedDestructionMap(std::string_view key, bool isFreeByDefault);
    void SetDestructionMapUnlock(std::string_view key);
    void DeleteSaveSlot(int key);

    // The stored fields by name; events are not stored.
    nlohmann::json ToJson() const;
    // Fields missing from the object keep their defaults; a field of the wrong type, a
    // slot key that is not a number, or a value that is not an object throws.
    static UserData FromJson(const nlohmann::json& j);

    // The record under "UserData": a fresh one when the key is absent; a record that cannot
    // be read is logged, kept aside under "UserData.corrupt" and replaced by a fresh one.
    static UserData Load(Engine::SaveFileStore& store);
    void Save(Engine::SaveFileStore& store) const;

private:
    float _sound = 1;
    float _music = 1;
    float _vibrate = 1;
    std::set<std::string> _elementShopItemOwnedHashSet;
    std::set<std::string> _destructionMapOwnedHashSet;
    std::map<int, SaveData> _saveDictionary;
};

}  // namespace Tessark::Models
