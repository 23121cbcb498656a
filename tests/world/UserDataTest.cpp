/*
 * Checks the player's record: its defaults, the events its setters raise, its ownership rules, and
 * its way to disk and back. The plain tests work on a record in memory; those on the fixture save
 * and load it through a SaveFileStore in a temporary folder. Loading distinguishes three
 * situations: missing data falls back to defaults, numbers out of range are clamped, and data of
 * the wrong type is set aside under a second key while a fresh record takes its place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/Log.h"
#include "shared/Models/UserData.h"

using Tessark::Models::SaveData;
using Tessark::Models::UserData;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder named after it, so tests running at the same time do not share a save
// file. The folder is also cleared on the way in, in case an earlier run ended before its
// TearDown.
struct StoreFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tessark_userdata_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The path alone; the file does not exist until a store saves or a test writes it.
    fs::path File() const { return dir / "SaveFile.json"; }
};

TEST(UserDataTest, FreshRecordHasDefaults) {
    UserData d;
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.money, 0);
    EXPECT_EQ(d.spin, 0);
    EXPECT_EQ(d.Sound(), 1);
    EXPECT_EQ(d.Music(), 1);
    EXPECT_EQ(d.Vibrate(), 1);
    EXPECT_TRUE(d.selectBackground.empty());
    EXPECT_TRUE(d.selectDrawVfx.empty());
    EXPECT_TRUE(d.ElementShopItemOwnedHashSet().empty());
    EXPECT_TRUE(d.DestructionMapOwnedHashSet().empty());
    EXPECT_TRUE(d.SaveDictionary().empty());
    // The four flags are joined with "or", so a single one that starts out true fails the check.
    EXPECT_FALSE(d.IsCalledShowRate || d.IsCalledShowRateSecondTime || d.IsRate || d.UnblockInter);
}

TEST(UserDataTest, SettersRaiseTheirEventEvenWhenUnchanged) {
    UserData d;
    std::vector<float> sounds, music, vibrate;
    d.onSoundChange += [&](float v) { sounds.push_back(v); };
    d.onMusicChange += [&](float v) { music.push_back(v); };
    d.onVibrateChange += [&](float v) { vibrate.push_back(v); };
    // Sound is already 1 on a fresh record, and the event is still expected; listeners can rely on
    // a call for every set.
    d.SetSound(1);
    d.SetSound(0);
    d.SetMusic(0.5f);
    d.SetVibrate(0);
    EXPECT_EQ(sounds, (std::vector<float>{1, 0}));
    EXPECT_EQ(music, (std::vector<float>{0.5f}));
    EXPECT_EQ(vibrate, (std::vector<float>{0}));
    EXPECT_EQ(d.Sound(), 0);
}

TEST(UserDataTest, AddMoneyNotifiesTheNewTotalOnlyWhenAsked) {
    UserData d;
    std::vector<double> money, spins;
    d.onMoneyChange += [&](double v) { money.push_back(v); };
    d.onSpinChange += [&](double v) { spins.push_back(v); };
    // This change is silent, but the next notification includes it: 500 - 200 = 300 is reported,
    // the total and not the step.
    d.AddMoney(500, false);
    d.AddMoney(-200, true);
    d.AddSpin(2, true);
    d.AddSpin(-5, false);  // no balance check
    EXPECT_EQ(money, (std::vector<double>{300}));
    EXPECT_EQ(spins, (std::vector<double>{2}));
    EXPECT_EQ(d.money, 300);
    EXPECT_EQ(d.spin, -3);
}

TEST(UserDataTest, FreeItemBecomesOwnedWhenAskedAbout) {
    // A type local to the test can be passed because the function accepts any item type; nothing
    // here converts to the shop's own class.
    struct Item {
        std::string name;
        int price;
    };
    UserData d;
    EXPECT_FALSE(d.HasOwnedElementItem(Item{"Lava", 300}));
    // Asking by name carries no price, so it cannot grant the item. Asking with a price of 0 on
    // the next line does, and from then on the name alone is enough. The order of these checks is
    // therefore part of the test.
    EXPECT_FALSE(d.HasOwnedElementItem("Sand"));
    EXPECT_TRUE(d.HasOwnedElementItem(Item{"Sand", 0}));
    EXPECT_TRUE(d.HasOwnedElementItem("Sand"));
    EXPECT_FALSE(d.HasOwnedElementItem("Lava"));
    d.AddOwnedElementItem("Lava");
    EXPECT_TRUE(d.HasOwnedElementItem(Item{"Lava", 300}));
}

TEST(UserDataTest, DestructionMapsFreeByDefaultBecomeOwned) {
    UserData d;
    EXPECT_FALSE(d.HasOwnedDestructionMap("City", false));
    // A question with a false default must leave the set untouched.
    EXPECT_FALSE(d.DestructionMapOwnedHashSet().contains("City"));
    EXPECT_TRUE(d.HasOwnedDestructionMap("Farm", true));
    // The default is false this time, so the answer can come only from the ownership recorded by
    // the call before.
    EXPECT_TRUE(d.HasOwnedDestructionMap("Farm", false));
    d.SetDestructionMapUnlock("City");
    EXPECT_TRUE(d.HasOwnedDestructionMap("City", false));
}

TEST_F(StoreFixture, RoundTripKeepsEveryStoredField) {
    {
        // The inner block destroys this store before the file is opened again, so the values
        // checked below have to come from disk.
        Tessark::Engine::SaveFileStore store(File());
        UserData d;
        d.level = 7;
        // The fractions used here, 1234.5 and 0.25, are exact in binary, which allows comparison
        // without a tolerance.
        d.money = 1234.5;
        d.spin = 3;
        d.SetSound(0);
        d.SetMusic(0.25f);
        d.SetVibrate(0);
        d.selectBackground = "Night";
        d.selectDrawVfx = "Sparkle";
        d.AddOwnedElementItem("Lava");
        d.AddOwnedElementItem("Acid");
        d.SetDestructionMapUnlock("City");
        d.SaveDictionary()[3] = SaveData{"Slot3", "/data/Saves/SaveSlot3/icon.png"};
        d.SaveDictionary()[9] = SaveData{"Slot9", "/data/Saves/SaveSlot9/icon.png"};
        // One of the four flags is left false on purpose, so that two flags swapped in the stored
        // form would show up.
        d.IsCalledShowRate = true;
        d.IsRate = true;
        d.UnblockInter = true;
        d.Save(store);
    }
    Tessark::Engine::SaveFileStore reopened(File());
    UserData d = UserData::Load(reopened);
    EXPECT_EQ(d.level, 7);
    EXPECT_EQ(d.money, 1234.5);
    EXPECT_EQ(d.spin, 3);
    EXPECT_EQ(d.Sound(), 0);
    EXPECT_EQ(d.Music(), 0.25f);
    EXPECT_EQ(d.Vibrate(), 0);
    EXPECT_EQ(d.selectBackground, "Night");
    EXPECT_EQ(d.selectDrawVfx, "Sparkle");
    EXPECT_EQ(d.ElementShopItemOwnedHashSet(), (std::set<std::string>{"Acid", "Lava"}));
    EXPECT_EQ(d.DestructionMapOwnedHashSet(), (std::set<std::string>{"City"}));
    ASSERT_EQ(d.SaveDictionary().size(), 2u);
    EXPECT_EQ(d.SaveDictionary().at(3), (SaveData{"Slot3", "/data/Saves/SaveSlot3/icon.png"}));
    EXPECT_EQ(d.SaveDictionary().at(9).saveName, "Slot9");
    EXPECT_TRUE(d.IsCalledShowRate);
    EXPECT_FALSE(d.IsCalledShowRateSecondTime);
    EXPECT_TRUE(d.IsRate);
    EXPECT_TRUE(d.UnblockInter);
    d.DeleteSaveSlot(3);
    EXPECT_FALSE(d.SaveDictionary().contains(3));
}

TEST_F(StoreFixture, MissingKeyGivesFreshRecord) {
    Tessark::Engine::SaveFileStore store(File());
    UserData d = UserData::Load(store);
    EXPECT_EQ(d.Sound(), 1);
    // Loading must not write: a store without the key still has none afterwards.
    EXPECT_FALSE(store.KeyExists(UserData::StoreKey));
}

TEST_F(StoreFixture, RecordWithoutCollectionsYieldsEmptyOnes) {
    Tessark::Engine::SaveFileStore store(File());
    // A record with two fields stands for a partial save. What it lacks takes the default, such as
    // 1 for music, and it is not treated as corrupt.
    store.Save(UserData::StoreKey, nlohmann::json{{"level", 4}, {"money", 10}});
    UserData d = UserData::Load(store);
    EXPECT_EQ(d.level, 4);
    EXPECT_EQ(d.money, 10);
    EXPECT_EQ(d.Music(), 1);
    EXPECT_TRUE(d.ElementShopItemOwnedHashSet().empty());
    EXPECT_TRUE(d.SaveDictionary().empty());
}

TEST_F(StoreFixture, CorruptRecordIsKeptAsideAndReplacedByFreshOne) {
    // One sample for each kind of wrong type: a record that is no object, text for a number, a
    // boolean for a level, a slot key that is no number, and a number in place of a set. The
    // boolean needs its own check, as the JSON library would readily convert true to 1.
    const std::vector<nlohmann::json> corrupt = {
        nlohmann::json("not a record"),
        nlohmann::json{{"money", "lots"}},
        nlohmann::json{{"level", true}},
        nlohmann::json{{"_saveDictionary", {{"three", {{"saveName", "Slot3"}}}}}},
        nlohmann::json{{"_elementShopItemOwnedHashSet", 5}},
    };
    for (const auto& stored : corrupt) {
        SCOPED_TRACE(stored.dump());
        Tessark::Engine::SaveFileStore store(File());
        // Clears the file shared by the rounds, so that a copy set aside in the previous round
        // cannot satisfy this one.
        store.DeleteAll();
        store.Save(UserData::StoreKey, stored);
        // Has to exist before Load, since the message is logged during that call.
        Tessark::Engine::Log::Capture capture;
        UserData d = UserData::Load(store);
        EXPECT_TRUE(capture.Contains("UserData"));
        EXPECT_EQ(d.level, 0);
        EXPECT_EQ(d.money, 0);
        // The damaged value survives unchanged under the second key, so nothing the player had is
        // lost.
        EXPECT_EQ(store.Load<nlohmann::json>(UserData::CorruptStoreKey), stored);
        // The next launch reads the fresh record without complaint.
        UserData again = UserData::Load(store);
        EXPECT_EQ(again.Sound(), 1);
        // The fresh record was written back under the main key, not just returned.
        EXPECT_EQ(store.Load<nlohmann::json>(UserData::StoreKey), UserData{}.ToJson());
    }
}

}  // namespace

namespace {

// A number of the right type but the wrong size is pulled to the nearest limit, and the record is
// not set aside as corrupt. For instance, level -4 becomes 0 and sound 7 becomes 1, while the
// background "Sky" is kept. The level 1099511627776 is 2^40, whose low 32 bits are all zero, so
// plain truncation would give 0 and not the maximum.
TEST_F(StoreFixture, StoredNumbersOutOfRangeAreBroughtIntoItAndTheRestIsKept) {
    struct Case {
        const char* record;
        int level;
        double money;
        float sound;
    };
    for (const Case& c : {Case{R"({"level":1e10,"money":5,"_sound":0.5,"selectBackground":"Sky"})", UserData::MaxLevel, 5, 0.5f},
                          Case{R"({"level":1099511627776,"money":-20,"_sound":7,"selectBackground":"Sky"})", UserData::MaxLevel, 0, 1},
                          Case{R"({"level":-4,"money":1e300,"_sound":-1,"selectBackground":"Sky"})", 0, UserData::MaxBalance, 0},
                          Case{R"({"level":12,"money":250.5,"_sound":0.25,"selectBackground":"Sky"})", 12, 250.5, 0.25f}}) {
        SCOPED_TRACE(c.record);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the store opens it. It also replaces the previous case's content.
        std::ofstream(File()) << "{\"UserData\":" << c.record << "}";
        Tessark::Engine::SaveFileStore store(File());
        UserData d = UserData::Load(store);
        EXPECT_EQ(d.level, c.level);
        EXPECT_EQ(d.money, c.money);
        EXPECT_EQ(d.Sound(), c.sound);
        EXPECT_EQ(d.selectBackground, "Sky");
        EXPECT_FALSE(store.KeyExists(UserData::CorruptStoreKey));
    }
}

}  // namespace
