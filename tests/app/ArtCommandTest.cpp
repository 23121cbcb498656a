/*
 * Runs the art command in-process and judges it by its exit code and by the PNG files it leaves in
 * a temporary folder, which are read back and checked mainly by their alpha.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CommandRunner.h"
#include "app/Commands.h"
#include "engine/graphics/Png.h"

namespace {

namespace fs = std::filesystem;

int RunArt(std::vector<std::string> args) { return RunCommand(Tessark::App::AddArtCommand, "art", std::move(args)); }

// Four bytes a pixel, alpha last: in a picture 96 wide, (48, 48) is byte (48 + 48 * 96) * 4 + 3 =
// 18627. The coordinates must lie inside the picture, as nothing here checks them.
int Alpha(const Tessark::Engine::PngImage& image, int x, int y) {
    return image.rgba[static_cast<size_t>((x + y * image.width) * 4 + 3)];
}

// The glyphs are white shapes on clear squares (tinted where they are used), the same
// pictures the game ships; the title is wider than tall and opaque at its letters.
TEST(ArtCommandTest, DrawsTheShippedGlyphsAndTitleFromTheSystemFonts) {
    const fs::path out = fs::temp_directory_path() / ("tessark-art-" + std::to_string(::getpid()));
    // Leftover glyphs would be counted and checked as if this run had drawn them.
    fs::remove_all(out);
    ASSERT_EQ(RunArt({"--out", out.string()}), 0);
    const fs::path shipped = fs::path(TESSARK_CONTENT_DIR) / "images" / "glyphs";
    size_t glyphs = 0;
    for (const auto& entry : fs::directory_iterator(out / "glyphs")) {
        ++glyphs;
        auto png = Tessark::Engine::ReadPngFile(entry.path());
        ASSERT_TRUE(png) << entry.path();
        ASSERT_EQ(png->width, 96);
        EXPECT_EQ(Alpha(*png, 0, 0), 0) << entry.path().filename() << " has a clear corner";
        int opaque = 0;
        // Starts at the first alpha byte and steps a pixel at a time, adding 1 for each that is
        // more than half opaque.
        for (size_t i = 3; i < png->rgba.size(); i += 4) opaque += png->rgba[i] > 128;
        EXPECT_GT(opaque, 400) << entry.path().filename() << " shows a shape";
        EXPECT_TRUE(fs::exists(shipped / entry.path().filename())) << entry.path().filename() << " is not shipped";
    }
    // With an empty folder the loop would pass without checking anything; this count rules that
    // out.
    EXPECT_GE(glyphs, 20u);
    auto close = Tessark::Engine::ReadPngFile(out / "glyphs" / "close.png");
    ASSERT_TRUE(close);
    EXPECT_GT(Alpha(*close, 48, 48), 200) << "the cross meets in the middle";

    auto title = Tessark::Engine::ReadPngFile(out / "Title.png");
    ASSERT_TRUE(title);
    EXPECT_GT(title->width, 2 * title->height);
    fs::remove_all(out);
}

TEST(ArtCommandTest, AMissingFontIsAnError) {
    EXPECT_NE(RunArt({"--out", (fs::temp_directory_path() / "tessark-art-none").string(), "--icon-font", "/nonexistent.ttf"}), 0);
}

}  // namespace
