/*
 * Pins down the exact cells produced by the line rasteriser, the picture stamps for weapons and
 * the line brush. Expected paths and positions are written out in full, order included, so a
 * change in rounding or walking direction shows up. The brush test runs the same stroke in two
 * identical worlds, one without worker threads and one with four, and requires equal results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/jobs/JobSystem.h"
#include "sim/TestTables.h"
#include "world/Brushes/LineBrush.h"
#include "world/Brushes/LineUtil.h"
#include "world/Brushes/ShapeFactory.h"

using namespace Tessark::Brushes;
using Tessark::Simulator::Color32;
using Tessark::Simulator::int2;
using Path = std::vector<int2>;

namespace {

TEST(LineUtilTest, EqualEndsGiveOnePoint) { EXPECT_EQ(LineUtil::GetPath({4, 7}, {4, 7}), (Path{{4, 7}})); }

TEST(LineUtilTest, ShallowLineStepsAlongXWithBothEnds) {
    // y gains 0.5 per column, and an exact half stays on the nearer row to the start: 0.5 gives 0
    // and 1.5 gives 1.
    EXPECT_EQ(LineUtil::GetPath({0, 0}, {4, 2}), (Path{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
}

TEST(LineUtilTest, SteepLineStepsAlongY) {
    // x gains 0.4 per row and goes to the nearest cell: 0.4 gives 0, 0.8 gives 1, 1.6 gives 2.
    EXPECT_EQ(LineUtil::GetPath({0, 0}, {2, 5}), (Path{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}));
}

TEST(LineUtilTest, NegativeDirectionWalksBackwards) {
    EXPECT_EQ(LineUtil::GetPath({5, 5}, {0, 3}), (Path{{5, 5}, {4, 5}, {3, 4}, {2, 4}, {1, 3}, {0, 3}}));
    EXPECT_EQ(LineUtil::GetPath({0, 0}, {0, -3}), (Path{{0, 0}, {0, -1}, {0, -2}, {0, -3}}));
}

TEST(LineUtilTest, DiagonalTieGoesToX) {
    EXPECT_EQ(LineUtil::GetPath({0, 0}, {-3, 3}), (Path{{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}}));
}

TEST(LineUtilTest, EndThousandCellsAwayGivesNothing) {
    EXPECT_TRUE(LineUtil::GetPath({0, 0}, {1000, 0}).empty());
    EXPECT_TRUE(LineUtil::GetPath({0, 0}, {5, -1000}).empty());
    // 999 is the last end accepted on an axis, and both ends count, which makes 1000 points.
    EXPECT_EQ(LineUtil::GetPath({0, 0}, {999, 0}).size(), 1000u);
    // Only the end is tested.
    EXPECT_EQ(LineUtil::GetPath({1500, 0}, {998, 0}).size(), 503u);
}

// Makes an opaque picture whose red value is the texel's index, counted along rows, so a test can
// tell which texel a cell came from. The index wraps past 255, which the small pictures here never
// reach.
Tessark::Simulator::RgbaImage Picture(int w, int h) {
    Tessark::Simulator::RgbaImage img{w, h, {}};
    for (int k = 0; k < w * h; ++k) img.pixels.push_back({static_cast<uint8_t>(k), 0, 0, 255});
    return img;
}

TEST(ShapeFactoryTest, TexelsMapRowsFromTheBottomAroundTheOrigin) {
    ShapeFactory shapes;
    shapes.weaponTextures[Tessark::Simulator::PixelMaterialId::Bomb] = Picture(3, 2);
    shapes.Construct();
    const auto cells = shapes.GetWeaponMapData(static_cast<int>(Tessark::Simulator::PixelMaterialId::Bomb), {10, 20});
    ASSERT_EQ(cells.size(), 6u);
    // Origin minus ceil(3 / 2) = 2 columns and ceil(2 / 2) = 1 row.
    EXPECT_EQ(cells[0].pos, (int2{8, 19}));
    EXPECT_EQ(cells[0].color.r, 0);
    EXPECT_EQ(cells[2].pos, (int2{10, 19}));
    // Index 3 is the first texel of the second row in a picture 3 wide; it lands one cell higher
    // than index 0, at y 20.
    EXPECT_EQ(cells[3].pos, (int2{8, 20}));
    EXPECT_EQ(cells[3].color.r, 3);
    EXPECT_EQ(cells[5].color.r, 5);
}

TEST(ShapeFactoryTest, FaintTexelsAreDroppedAndOthersUseTheRedDefault) {
    ShapeFactory shapes;
    auto img = Picture(2, 2);
    // Alpha 10 is dropped and 11 kept, which fixes the threshold between them and leaves three of
    // the four texels.
    img.pixels[1].a = 10;
    img.pixels[2].a = 11;
    shapes._defaultTexture = img;
    shapes.Construct();
    // No picture was set for this weapon, so the default texture supplies the shape. Its own
    // colours are ignored in favour of full red.
    const auto cells = shapes.GetWeaponMapData(static_cast<int>(Tessark::Simulator::PixelMaterialId::Supernova), {0, 0});
    ASSERT_EQ(cells.size(), 3u);
    for (const auto& c : cells) EXPECT_EQ(c.color, (Color32{255, 0, 0, 255}));
    // The nuke does not fall back to the default picture and yields no cells.
    EXPECT_TRUE(shapes.GetNukeMapData({0, 0}).empty());
}

TEST(ShapeFactoryTest, ShippedPicturesLoadForEveryWeapon) {
    ShapeFactory shapes;
    shapes.LoadPictures(TESSARK_CONTENT_DIR);
    shapes.Construct();
    for (auto id : ShapeFactory::PictureWeapons()) {
        SCOPED_TRACE(std::string(Tessark::Simulator::ToString(id)));
        const auto cells = shapes.GetWeaponMapData(static_cast<int>(id), {96, 150});
        // Loose bounds: they catch an empty or badly oversized picture without fixing its exact
        // shape.
        EXPECT_GT(cells.size(), 4u);
        EXPECT_LT(cells.size(), 40u * 40u);
    }
    EXPECT_GT(shapes.GetNukeMapData({96, 150}).size(), 4u);
    EXPECT_GT(shapes.GetWeaponMapData(static_cast<int>(Tessark::Simulator::PixelMaterialId::PartyPopper), {0, 0}).size(), 0u);
}

TEST(LineBrushTest, FillsEmptyCellsNearTheSegmentAndIsThreadCountFree) {
    auto assets = Tessark::Simulator::Testing::InertAssets();
    Tessark::Simulator::Testing::TestWorld a(20, 10, assets), b(20, 10, assets);
    a.Put(5, 5, Tessark::Simulator::PixelMaterialId::Rock);
    b.Put(5, 5, Tessark::Simulator::PixelMaterialId::Rock);
    Tessark::Engine::Jobs::JobSystem sequential(0), parallel(4);
    // Equal seeds give both runs the same random sequence, so a colour difference can only come
    // from how the work was split.
    Tessark::Simulator::SimRandom ra(77), rb(77);
    const int sand = static_cast<int>(Tessark::Simulator::PixelMaterialId::Sand);
    LineBrush::Execute({2, 5}, {12, 5}, 20, 10, 1.0f, sand, a.cells, a.factory, ra, sequential);
    LineBrush::Execute({2, 5}, {12, 5}, 20, 10, 1.0f, sand, b.cells, b.factory, rb, parallel);
    // Columns 2 to 12 give 11 x 3 cells within radius 1, the round ends add (1, 5) and (13, 5),
    // and the rock takes one away: 34.
    EXPECT_EQ(a.Count(Tessark::Simulator::PixelMaterialId::Sand), 11 * 3 + 2 - 1);
    EXPECT_EQ(a.At(5, 5).materialId, static_cast<int>(Tessark::Simulator::PixelMaterialId::Rock));
    EXPECT_EQ(a.At(2, 5).requireSimulation, 0);
    // Colours involve random draws, so this fails if the draws depend on which thread handles a
    // cell first.
    for (size_t i = 0; i < a.cells.size(); ++i) EXPECT_EQ(a.cells[i].GetColor(), b.cells[i].GetColor());
}

}  // namespace
