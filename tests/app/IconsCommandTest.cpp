#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandRunner.h"
#include "app/Commands.h"
#include "engine/graphics/Png.h"

namespace {

namespace fs = std::filesystem;

int RunIcons(std::vector<std::string> args) { return RunCommand(Tessark::App::AddIconsCommand, "icons", std::move(args)); }

struct Rgba {
    int r, g, b, a;
};
Rgba At(const Tessark::Engine::PngImage& image, int x, int y) {
    const uint8_t* p = &image.rgba[static_cast<size_t>((x + y * image.width) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

// The icons are drawn from the shipped content: one per palette item, framed, with the
// material where the player expects it (a sand heap on the floor, water filling the bottom).
TEST(IconsCommandTest, DrawsOneFramedIconPerPaletteItemFromItsMaterial) {
    const fs::path out = fs::temp_directory_path() / ("tessark-icons-" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(RunIcons({"--out", out.string()}), 0);
    std::ifstream in(fs::path(TESSARK_CONTENT_DIR) / "palette" / "Palette.json");
    const auto palette = nlohmann::json::parse(in);
    size_t items = 0;
    for (const auto& item : palette.at("items")) {
        ++items;
        EXPECT_TRUE(fs::exists(out / (item.at("name").get<std::string>() + ".png"))) << item.at("name");
    }
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(out), fs::directory_iterator())), items);

    auto sand = Tessark::Engine::ReadPngFile(out / "Sand.png");
    ASSERT_TRUE(sand);
    ASSERT_EQ(sand->width, 72);
    ASSERT_EQ(sand->height, 72);
    EXPECT_EQ(At(*sand, 0, 0).a, 0) << "rounded corners are transparent";
    // Sand is a warm yellow heap: bottom centre sandy, top corner of the inside backdrop.
    const Rgba heap = At(*sand, 36, 64), sky = At(*sand, 10, 10);
    EXPECT_GT(heap.r, 150);
    EXPECT_GT(heap.r, heap.b + 30);
    EXPECT_LT(sky.r, 120);

    auto water = Tessark::Engine::ReadPngFile(out / "Water.png");
    ASSERT_TRUE(water);
    const Rgba pool = At(*water, 20, 64);
    EXPECT_GT(pool.b, pool.r + 40) << "water pools blue along the floor";
    fs::remove_all(out);
}

TEST(IconsCommandTest, AMissingContentFolderFailsWithAnError) {
    EXPECT_NE(RunIcons({"--out", (fs::temp_directory_path() / "tessark-icons-none").string(), "--content", "/nonexistent"}), 0);
}

}  // namespace
