// The shipped level content, when present: every puzzle level and the intro world parse,
// hold only known material ids and fit a world 192 cells wide.
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/LevelData.h"
#include "sim/PixelTypes.h"

namespace Tessark::Data {
namespace {

TEST(LevelContentTest, ShippedLevelsParseAndHoldKnownIds) {
    const std::filesystem::path content = TESSARK_CONTENT_DIR;
    std::vector<std::string> names{std::string(IntroLevelResourceName)};
    for (int i = 0; i < 20; ++i) names.push_back(LevelResourceName(i));
    int found = 0;
    for (const std::string& name : names) {
        if (!std::filesystem::exists(content / (name + ".json"))) continue;
        ++found;
        auto level = LoadLevelData(content, name);
        ASSERT_TRUE(level) << level.error();
        EXPECT_FALSE(level->elementIdArray.empty()) << name;
        EXPECT_LE(level->elementIdArray.size(), 192u * 4096u) << name;
        for (size_t i = 0; i < level->elementIdArray.size(); ++i)
            ASSERT_TRUE(Simulator::IsValidMaterialId(level->elementIdArray[i])) << name << " cell " << i;
    }
    if (found == 0) GTEST_SKIP() << "no level content yet";
}

}  // namespace
}  // namespace Tessark::Data
