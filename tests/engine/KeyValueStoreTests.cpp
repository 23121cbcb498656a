/*
 * Checks the JSON-backed stores against real files in a temporary directory that the fixture
 * creates and deletes around each of its tests. Tests write through a store object or put raw text
 * on disk, then usually open a store on the same path, so the file's content is checked and not
 * only memory. Loads take a default, and the tests pin when it comes back: a missing key, a wrong
 * type, or a number or date outside the range. Text that cannot serve as a store must end up
 * beside the original with a .corrupt suffix while the store starts empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"

using namespace Tessark::Engine;
namespace fs = std::filesystem;

namespace {
struct Record {
    int money = 0;
    std::string name;
    std::vector<int> owned;
    bool operator==(const Record&) const = default;
};
// A field absent from the JSON takes its value from a default-constructed Record instead of
// throwing, so the member initialisers above are also the loading defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, money, name, owned)

struct StoreFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // Naming the directory after the running test keeps differently named tests apart. A
        // parameterised name contains a slash, as in Name/0, so the path can be two levels deep
        // and needs create_directories.
        dir = fs::temp_directory_path() /
              ("tessark-store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left, which a store would
        // otherwise load as its starting content.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // store opens the file.
    void WriteRaw(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
};
}  // namespace

TEST_F(StoreFixture, SaveFileValuesSurviveReopening) {
    auto file = dir / "SaveFile.json";
    auto when = std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} + std::chrono::hours{7};
    {
        // The inner scope destroys this store before the second one opens, so the values checked
        // below cannot come from its memory.
        SaveFileStore store(file);
        store.Save("UserData", Record{120, "me", {1, 4}});
        store.Save("IsFirstOpen", false);
        store.Save("TimePlay", 12.5);
        store.SaveDate("FirstOpenDate", when);
    }
    SaveFileStore store(file);
    EXPECT_EQ(store.Load<Record>("UserData"), (Record{120, "me", {1, 4}}));
    // The default is the opposite of the stored value, so a load that failed would show.
    EXPECT_FALSE(store.Load("IsFirstOpen", true));
    EXPECT_DOUBLE_EQ(store.Load("TimePlay", 0.0), 12.5);
    EXPECT_EQ(store.LoadDate("FirstOpenDate", {}), when);
    EXPECT_TRUE(store.KeyExists("UserData"));
    EXPECT_FALSE(store.KeyExists("Missing"));
    EXPECT_EQ(store.Load("Missing", 7), 7);
}

TEST_F(StoreFixture, WrongTypeGivesTheDefaultAndALogLine) {
    SaveFileStore store(dir / "s.json");
    store.Save("IsShowTutorial", std::string("yes"));
    Log::Capture capture;
    // The default is also true, so it is the log line naming the key that shows the string was
    // refused and not read as true.
    EXPECT_TRUE(store.Load("IsShowTutorial", true));
    EXPECT_TRUE(capture.Contains("IsShowTutorial"));
}

TEST_F(StoreFixture, PrefsRoundTripIntegersFloatsAndStrings) {
    auto file = dir / "Prefs.json";
    {
        PrefsStore prefs(file);
        prefs.SetInt("TotalInters", 3);
        prefs.SetString("_user_pseudo_id", "abc");
        prefs.SetFloat("x", 0.25f);
        prefs.SetInt("gone", 1);
        // Deleting has to reach the file too: the key is looked up again after reopening.
        prefs.DeleteKey("gone");
    }
    PrefsStore prefs(file);
    EXPECT_EQ(prefs.GetInt("TotalInters"), 3);
    EXPECT_EQ(prefs.GetString("_user_pseudo_id"), "abc");
    EXPECT_FLOAT_EQ(prefs.GetFloat("x"), 0.25f);
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_EQ(prefs.GetInt("TotalRewards", -1), -1);
}

TEST_F(StoreFixture, WritesReplaceTheFileAtomicallyAndLeaveNoTemporaries) {
    auto file = dir / "SaveFile.json";
    SaveFileStore store(file);
    for (int i = 0; i < 20; ++i) store.Save("k" + std::to_string(i), i);
    // Counts directory entries after twenty saves; a temporary left by even one of them would make
    // it more than one.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    // Parsed while the store is still open, so the last save must already be on disk without
    // waiting for the destructor.
    auto parsed = nlohmann::json::parse(*ReadWholeFile(file));
    EXPECT_EQ(parsed["k19"], 19);
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one from StoreFixture.
class CorruptStoreFile : public StoreFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorruptStoreFile, IsLoggedKeptAsideAndReplacedByAnEmptyStore) {
    auto file = dir / "SaveFile.json";
    WriteRaw(file, GetParam());
    // The capture has to exist before the store, because the file is read and the problem logged
    // during construction.
    Log::Capture capture;
    SaveFileStore store(file);
    EXPECT_TRUE(capture.Contains("corrupt"));
    EXPECT_FALSE(store.KeyExists("a"));
    ASSERT_TRUE(fs::exists(dir / "SaveFile.json.corrupt"));
    EXPECT_EQ(*ReadWholeFile(dir / "SaveFile.json.corrupt"), GetParam());
    // The store must be usable after the replacement: the saved key is read back through a second
    // store on the same path.
    store.Save("a", 1);
    EXPECT_EQ(SaveFileStore(file).Load("a", 0), 1);
}

// The cases fail in different ways: an object cut off before its closing brace, valid JSON whose
// top level is an array, and bytes that are not JSON.
INSTANTIATE_TEST_SUITE_P(Texts, CorruptStoreFile,
                         ::testing::Values(std::string("{\"a\": 1"), std::string("[1, 2]"), std::string("\x01\x02garbage"),
                                           std::string("")));

TEST(Dates, FormatAndParseAreInverse) {
    // Two seconds before a new year, so a slip in any field or a wrong carry would change the date
    // as well.
    auto when = std::chrono::sys_days{std::chrono::year{2023} / 12 / 31} + std::chrono::hours{23} +
                std::chrono::minutes{59} + std::chrono::seconds{58};
    EXPECT_EQ(FormatDate(when), "2023-12-31T23:59:58.000Z");
    EXPECT_EQ(ParseDate(FormatDate(when)), when);
    EXPECT_FALSE(ParseDate("not a date").has_value());
    // Month 13 has the right shape but names no date; it must be refused, not rolled over into
    // January 2024.
    EXPECT_FALSE(ParseDate("2023-13-01T00:00:00Z").has_value());
}

namespace {

TEST_F(StoreFixture, TextNestedDeeperThanAnyRecordIsKeptAsideAndTheStoreStartsEmpty) {
    // The brackets balance, so this is well-formed JSON, and it is the depth of 100000 arrays that
    // has to be refused.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    WriteRaw(dir / "SaveFile.json", deep);
    Log::Capture log;
    SaveFileStore store(dir / "SaveFile.json");
    EXPECT_FALSE(store.KeyExists("a"));
    EXPECT_TRUE(log.Contains("corrupt"));
    EXPECT_EQ(ReadWholeFile(dir / "SaveFile.json.corrupt").value_or(""), deep);
    store.Save("b", 1);  // writing must not recurse through the old text
    // The old text is over 200000 bytes long, so a size under 100 shows that none of it was
    // carried into the new file.
    EXPECT_LT(fs::file_size(dir / "SaveFile.json"), 100u);
    // Nesting that records do use still reads.
    WriteRaw(dir / "Prefs.json", "{\"x\":[[[[1]]]]}");
    JsonFileStore shallow(dir / "Prefs.json");
    EXPECT_TRUE(shallow.HasKey("x"));
}

TEST_F(StoreFixture, NumbersThatDoNotFitTheirTypeGiveTheDefault) {
    // An int ends at 2147483647, so 3000000000 and 1e10 do not fit; 1e300 is beyond float but not
    // double. A fraction is no misfit: 2.75 read as int is cut to 2.
    WriteRaw(dir / "SaveFile.json",
             "{\"big\":1e10,\"huge\":1e300,\"wide\":3000000000,\"neg\":-1,\"frac\":2.75,\"ok\":41}");
    SaveFileStore store(dir / "SaveFile.json");
    EXPECT_EQ(store.Load<int>("big", 7), 7);
    EXPECT_EQ(store.Load<int>("wide", 7), 7);
    EXPECT_EQ(store.Load<float>("huge", 0.5f), 0.5f);
    EXPECT_EQ(store.Load<unsigned>("neg", 3u), 3u);
    EXPECT_EQ(store.Load<int>("frac", 0), 2);
    // The same stored number that gave the default as int is returned when the requested type can
    // hold it.
    EXPECT_EQ(store.Load<int64_t>("wide", 0), 3000000000);
    EXPECT_EQ(store.Load<int>("ok", 0), 41);
    EXPECT_EQ(store.Load<double>("huge", 0), 1e300);

    WriteRaw(dir / "Prefs.json", "{\"count\":3000000000,\"f\":1e300,\"g\":2.5,\"n\":-4}");
    PrefsStore prefs(dir / "Prefs.json");
    EXPECT_EQ(prefs.GetInt("count", 9), 9);
    EXPECT_EQ(prefs.GetFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetFloat("g", 0), 2.5f);
    EXPECT_EQ(prefs.GetInt("n", 0), -4);
}

TEST(Dates, YearsATimePointCannotHoldAreRefused) {
    // Where system_clock counts nanoseconds in 64 bits, it reaches from September 1677 to April
    // 2262. Acceptance goes by whole years, so 1677-12-31 is refused although that instant would
    // fit.
    for (const char* text : {"5-2-7T1:0:0", "1677-12-31T00:00:00.000Z", "2262-06-01T00:00:00.000Z", "99999-1-1T0:0:0"})
        EXPECT_FALSE(ParseDate(text).has_value()) << text;
    EXPECT_TRUE(ParseDate("1678-01-01T00:00:00.000Z").has_value());
    EXPECT_TRUE(ParseDate("2261-12-31T23:59:59.000Z").has_value());
}

TEST_F(StoreFixture, AStoredDateOutsideThoseYearsGivesTheDefault) {
    WriteRaw(dir / "SaveFile.json", "{\"\":\"5-2-7T1:0:0\"}");
    SaveFileStore store(dir / "SaveFile.json");
    // Five hours past the epoch, so that a zero time point returned by mistake cannot pass for the
    // default.
    const auto def = std::chrono::system_clock::time_point{} + std::chrono::hours(5);
    EXPECT_EQ(store.LoadDate("", def), def);
}

}  // namespace
