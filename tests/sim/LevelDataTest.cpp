/*
 * Checks the level path from JSON text to a filled grid: parsing the id and temperature arrays,
 * loading by resource name, and writing both into cells. The writer tests share one helper, which
 * starts from a full grid, runs the writer and hands back the cells together with the writer's
 * count of rejected ids. Cells are stored row by row, so the tests can pick any of them by index
 * and work out its position.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TestTables.h"
#include "engine/Log.h"
#include "sim/LevelData.h"

namespace Tessark::Data {
namespace {

using namespace Simulator;

struct Written {
    std::vector<Pixel> cells;
    int invalid = 0;
};

std::vector<PixelMaterialSO> Assets() {
    auto assets = Simulator::Testing::InertAssets();
    // Three well separated colours leave room for the seed to show in a sand cell's colour.
    Simulator::Testing::Asset(assets, PixelMaterialId::Sand).colors = {{0.1f, 0.2f, 0.3f, 1}, {0.9f, 0.8f, 0.7f, 1},
                                                                      {0.5f, 0.5f, 0.1f, 1}};
    return assets;
}

Written Write(const LevelData& data, int w, int h, uint32_t seed, int threads = 0) {
    PixelFactory f(Assets(), w, h);
    Engine::Jobs::JobSystem jobs(threads);
    Written out;
    SimRandom rnd(1);
    // Every cell starts as iron, so a later hasValue of 0 proves that the writer cleared the cell
    // and did not just skip it. This fill has its own generator; `seed` reaches only the writer.
    out.cells.assign(static_cast<size_t>(w * h), f.CreatePixel(0, 0, PixelMaterialId::Iron, rnd));
    out.invalid = WriteLevelData(data, out.cells, w, h, f, seed, jobs);
    return out;
}

TEST(LevelDataTest, ParsesBothArraysAndIgnoresOtherKeys) {
    auto data = ParseLevelData(R"({"x": 1, "elementIdArray": [1, 0, 3], "elementTemperatureArray": [-20, 5]})");
    ASSERT_TRUE(data) << data.error();
    EXPECT_EQ(data->elementIdArray, (std::vector<int32_t>{1, 0, 3}));
    EXPECT_EQ(data->elementTemperatureArray, (std::vector<int32_t>{-20, 5}));
}

TEST(LevelDataTest, RejectsTextThatIsNotALevel) {
    // 4294967296 is 2^32, too large for the int32_t elements: it must be refused, since cutting it
    // to 32 bits would give a plausible id 0.
    for (const char* text : {"", "[1, 2]", "{\"elementIdArray\": [1]}", "{\"elementIdArray\": 3, \"elementTemperatureArray\": []}",
                             "{\"elementIdArray\": [1.5], \"elementTemperatureArray\": []}",
                             "{\"elementIdArray\": [\"1\"], \"elementTemperatureArray\": []}",
                             "{\"elementIdArray\": [4294967296], \"elementTemperatureArray\": []}", "{\"elementIdArray\": ["})
        EXPECT_FALSE(ParseLevelData(text)) << text;
}

TEST(LevelDataTest, ResourcePathsStayInsideTheContentFolder) {
    const std::filesystem::path dir = TESSARK_TEST_DATA_DIR;
    auto ok = LoadLevelData(dir, "levels/SmallLevel");
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(ok->elementIdArray.size(), 6u);
    Engine::Log::Capture log;
    // "levels/../levels/SmallLevel" names the same file that loaded above, so it is refused for
    // its ".." and not because the file is absent.
    for (const char* bad : {"/etc/passwd", "../data/levels/SmallLevel", "levels/../levels/SmallLevel", "", "levels/Missing"})
        EXPECT_FALSE(LoadLevelData(dir, bad)) << bad;
    EXPECT_TRUE(log.Contains("Level data"));
    EXPECT_EQ(LevelResourceName(7), "Levels/Models/Level7");
    EXPECT_EQ(IntroLevelResourceName, "IntroLevel");
}

TEST(LevelDataTest, WriterFillsIdsAndTemperaturesAndEmptiesTheRest) {
    auto data = LoadLevelDataFile(std::filesystem::path(TESSARK_TEST_DATA_DIR) / "levels/SmallLevel.json");
    ASSERT_TRUE(data) << data.error();
    const Written out = Write(*data, 4, 3, 77);
    const auto& c = out.cells;
    EXPECT_EQ(c[0].materialId, 1);
    EXPECT_EQ(c[0].temperature, 20.0f);
    EXPECT_EQ(c[1].temperature, 25.0f);
    EXPECT_EQ(c[2].hasValue, 0);  // id 0: the temperature 99 is ignored
    EXPECT_EQ(c[2].temperature, 0.0f);
    EXPECT_EQ(c[3].temperature, 300.0f);
    EXPECT_EQ(c[4].materialId, 2);
    EXPECT_EQ(c[4].temperature, 0.0f);  // past the temperature array
    for (int i = 6; i < 12; ++i) EXPECT_EQ(c[static_cast<size_t>(i)].hasValue, 0) << i;  // past the id array
    // Cleared cells must carry their coordinates too: cell 6 has no id but still reads x = 2, y =
    // 1.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(c[static_cast<size_t>(i)].x, i % 4);
        EXPECT_EQ(c[static_cast<size_t>(i)].y, i / 4);
    }
}

TEST(LevelDataTest, EmptyArraysClearTheWorldAndLongArraysAreCut) {
    for (const Pixel& p : Write(LevelData{}, 5, 5, 1).cells) EXPECT_EQ(p.hasValue, 0);
    // 200 entries meet 25 cells, so the last 175 must be dropped, not written past the end.
    LevelData tall{std::vector<int32_t>(200, 1), std::vector<int32_t>(200, 40)};
    const Written out = Write(tall, 5, 5, 1);
    for (const Pixel& p : out.cells) EXPECT_EQ(p.materialId, 1);
}

TEST(LevelDataTest, IdsOutsideTheTableStayEmptyAndAreReported) {
    Engine::Log::Capture log;
    // -4, 533 and 99999 make the count of 3. The valid id 2 behind them must still be written,
    // even with no temperatures at all.
    LevelData data{{1, -4, 533, 99999, 2}, {}};
    const Written out = Write(data, 5, 1, 1);
    EXPECT_EQ(out.invalid, 3);
    for (int i : {1, 2, 3}) EXPECT_EQ(out.cells[static_cast<size_t>(i)].hasValue, 0);
    EXPECT_EQ(out.cells[4].materialId, 2);
    EXPECT_TRUE(log.Contains("outside the table"));
}

TEST(LevelDataTest, SeedChangesOnlyTheColourJitterAndNotTheThreadCount) {
    LevelData data{std::vector<int32_t>(64 * 8, 1), std::vector<int32_t>(64 * 8, 33)};
    const Written a = Write(data, 64, 8, 1000, 0);
    // Each cell's generator depends on its index and the seed alone, so the split of work among
    // threads cannot alter a byte.
    const Written b = Write(data, 64, 8, 1000, 4);
    const Written c = Write(data, 64, 8, 2000, 0);
    int differ = 0;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        EXPECT_EQ(std::memcmp(&a.cells[i], &b.cells[i], sizeof(Pixel)), 0) << i;
        EXPECT_EQ(a.cells[i].materialId, c.cells[i].materialId);
        EXPECT_EQ(a.cells[i].temperature, c.cells[i].temperature);
        differ += a.cells[i].GetColor() == c.cells[i].GetColor() ? 0 : 1;
    }
    EXPECT_GT(differ, 0);
    // Cell i is made with the generator seeded from i + seed.
    PixelFactory f(Assets(), 64, 8);
    // Cell 70 in rows of 64 is x = 6, y = 1, and its generator index is 1070.
    SimRandom rnd = SimRandom::CreateFromIndex(70u + 1000u);
    const Pixel expected = f.CreatePixel(70 % 64, 70 / 64, 1, rnd);
    EXPECT_EQ(a.cells[70].GetColor(), expected.GetColor());
    EXPECT_EQ(LevelSeedFromUniform(0.0), 0u);
    EXPECT_EQ(LevelSeedFromUniform(0.5), 2147483648u);
    // The top of the range gives the largest uint32_t; scaling by 2^32 alone would not fit.
    EXPECT_EQ(LevelSeedFromUniform(1.0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace Tessark::Data
