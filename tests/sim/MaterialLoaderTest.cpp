/*
 * Tests the loading of materials from JSON, from single fields up to the whole content folder. The
 * failure tests copy the shipped materials to a temporary folder, damage one file and check that
 * the error names the file and the cause; the intact copy must load, so the damage is what the
 * loader complains about. Another test parses a document in memory and follows it on to the
 * runtime material. The last one loads the real content into a factory and checks its entries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "sim/MaterialLoader.h"

namespace Tessark::Simulator {
namespace {

namespace fs = std::filesystem;

// A scratch content folder holding a copy of the shipped materials.
class BrokenContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps the tests of this fixture apart when they run at the
        // same time.
        dir = fs::temp_directory_path() / ("tessark-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left the folder behind, and its damaged files would
        // spoil the copy.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(TESSARK_CONTENT_DIR) / "materials", dir / "materials");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream replaces the old content and closes at the end of the statement, so the
    // text is written out before the next load.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / "materials" / file) << text; }
    // A load that succeeds by mistake is recorded as a failure and gives an empty string, so the
    // caller's search fails too instead of reading an error that is not there.
    std::string Error() {
        auto r = LoadMaterialAssets(dir);
        EXPECT_FALSE(r.has_value());
        return r ? std::string() : r.error();
    }
    fs::path dir;
};

TEST_F(BrokenContentTest, IntactCopyLoads) { EXPECT_TRUE(LoadMaterialAssets(dir).has_value()); }

TEST_F(BrokenContentTest, MissingMaterialNamesItsFile) {
    fs::remove(dir / "materials" / "Water.json");
    EXPECT_NE(Error().find("Water.json: missing"), std::string::npos);
}

TEST_F(BrokenContentTest, FileWithAnUnknownNameIsRejected) {
    // The text is valid JSON, so the file name is the fault.
    Write("Sandd.json", "{}");
    EXPECT_NE(Error().find("\"Sandd\" is not a material name"), std::string::npos);
}

TEST_F(BrokenContentTest, ContentFaultsNameTheFileAndField) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"{ not json", "Sand.json: not valid JSON"},
        {R"({"pixelState": "Plasma"})", "field \"pixelState\": unknown state \"Plasma\""},
        {R"({"density": "heavy"})", "field \"density\": expected a number"},
        {R"({"hotMaterials": [533]})", "field \"hotMaterials\": material id 533 out of range"},
        {R"({"hotMaterials": ["Lava"]})", "unknown material id \"Lava\""},
        {R"({"densty": 5})", "field \"densty\": unknown field"},
        {R"({"customBehaviourArray": [[[], [], []]]})", "exactly 3 rows"},
        {R"({"reactions": [{"elem1": "Rock"}]})", "a reaction needs a target"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so the damage of one case does not reach the next.
        Write("Sand.json", c.text);
        const std::string e = Error();
        EXPECT_NE(e.find("Sand.json"), std::string::npos) << e;
        EXPECT_NE(e.find(c.expected), std::string::npos) << e;
    }
}

// Mixes the accepted spellings: enums by name or number, colours as arrays or objects, rows with
// or without "cols" and cells with or without "actions".
TEST(MaterialAssetTest, FieldsParseByNameWithDefaults) {
    auto j = nlohmann::json::parse(R"({
        "concreteBehaviourType": "Liquid", "pixelState": 1, "density": 1000,
        "colors": [[0, 0.5, 1, 1], {"r": 1, "g": 0, "b": 0}],
        "hotMaterials": ["Steam"], "upperAggregateTemperature": 100,
        "customBehaviourArray": [
            {"cols": [{"actions": [{"type": "MovePrimary"}]}, [], []]},
            [[], [{"type": "Create", "biProductArray": ["Smoke"], "chance": 0.25}], []],
            [[], [], []]],
        "reactions": [{"target": "Magma", "elem1": "Steam", "elem2": "Rock", "chance": 0.5}]
    })");
    auto so = ParseMaterialAsset("Water", j);
    ASSERT_TRUE(so.has_value()) << so.error();
    EXPECT_EQ(so->concreteBehaviourType, ConcreteBehaviourType::Liquid);
    EXPECT_EQ(so->pixelState, PixelState::Liquid);
    // The JSON leaves out this field and the next two, so these are the defaults.
    EXPECT_EQ(so->maxBurnTime, 200);
    EXPECT_TRUE(so->isMovable);
    EXPECT_EQ(so->fluidResistance, 1);
    ASSERT_EQ(so->colors.size(), 2u);
    EXPECT_FLOAT_EQ(so->colors[1].a, 1.0f);
    ASSERT_EQ(so->customBehaviourArray.size(), 3u);
    EXPECT_EQ(so->customBehaviourArray[1].cols[1].actions[0].type, CustomBehaviourType::Create);
    ASSERT_EQ(so->reactions.size(), 1u);
    EXPECT_EQ(so->reactions[0].elem2, PixelMaterialId::Rock);
    PixelMaterial m = ToPixelMaterial(*so);
    EXPECT_EQ(m.id, Id(PixelMaterialId::Water));
    EXPECT_EQ(m.hasHotState, 1);
    // 0.5 * 255 is 127.5, which must round up to 128 and not be cut to 127.
    EXPECT_EQ(m.colors[0], (Color32{0, 128, 255, 255}));
}

TEST(ShippedContentTest, EveryMaterialLoadsWithAStateADensityAndColours) {
    auto factory = LoadPixelFactory(TESSARK_CONTENT_DIR, 192, 342);
    ASSERT_TRUE(factory.has_value()) << factory.error();
    // Stops here if the table is short, as the look-ups by id below need their entries.
    ASSERT_EQ(factory->TotalElement(), PixelMaterialIdCount);
    for (const PixelMaterial& m : factory->MaterialMap()) {
        if (m.id == 0) continue;
        EXPECT_GT(m.density, 0) << ToString(static_cast<PixelMaterialId>(m.id));
        EXPECT_FALSE(m.colors.empty()) << ToString(static_cast<PixelMaterialId>(m.id));
    }
    const auto& sand = factory->Material(Id(PixelMaterialId::Sand));
    const auto& water = factory->Material(Id(PixelMaterialId::Water));
    EXPECT_EQ(sand.state, PixelState::Powder);
    EXPECT_EQ(water.state, PixelState::Liquid);
    EXPECT_EQ(water.density, 1000);
    EXPECT_GT(sand.density, water.density);
    EXPECT_EQ(factory->Material(Id(PixelMaterialId::Ant)).concreteBehaviourType, ConcreteBehaviourType::Ant);
    EXPECT_EQ(factory->Material(Id(PixelMaterialId::Tornado)).concreteBehaviourType, ConcreteBehaviourType::Tornado);
    EXPECT_EQ(factory->Material(Id(PixelMaterialId::Tornado)).streamPass, 0);
}

}  // namespace
}  // namespace Tessark::Simulator
