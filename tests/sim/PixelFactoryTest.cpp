/*
 * Checks the table PixelFactory builds from material assets and the cells it makes from that
 * table, then the lookup of reactions by key and the clearing of grow records. Tests that need a
 * factory start from InertAssets, change the few fields they are about, and only then build it.
 * Random use is judged through SimRandom's state: two generators with the same seed end equal
 * after the same number of draws. Where messages matter, a log Capture is opened before the object
 * that reports is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TestTables.h"
#include "engine/Log.h"

namespace Tessark::Simulator {
namespace {

using Testing::Asset;
using Testing::InertAssets;

TEST(PixelFactoryTest, AssetsInAnyOrderGiveATableInIdOrder) {
    auto assets = InertAssets();
    std::mt19937 shuffler(3);
    // The fixed seed repeats the same order on each run of a build. The loop below passes only if
    // the factory places assets by id and not by their position in the list.
    std::shuffle(assets.begin(), assets.end(), shuffler);
    PixelFactory f(assets, 192, 342);
    ASSERT_EQ(f.TotalElement(), PixelMaterialIdCount);
    for (int i = 0; i < f.TotalElement(); ++i) ASSERT_EQ(f.Material(i).id, i);
}

TEST(PixelFactoryTest, FirstReactionOfATargetWinsTheMap) {
    auto assets = InertAssets();
    ReactionInfo a, b;
    a.target = b.target = PixelMaterialId::Water;
    a.elem1 = PixelMaterialId::Steam;
    b.elem1 = PixelMaterialId::Ice;
    // Both reactions name Water, so they compete for one entry. The list keeps the two of them,
    // while the map answers with index 0, the one giving Steam.
    Asset(assets, PixelMaterialId::Magma).reactions = {a, b};
    PixelFactory f(assets, 8, 8);
    const auto& m = f.Material(Id(PixelMaterialId::Magma));
    ASSERT_EQ(m.reactions.size(), 2u);
    EXPECT_EQ(m.FindReaction(Id(PixelMaterialId::Water)), 0);
    EXPECT_EQ(m.FindReaction(Id(PixelMaterialId::Sand)), -1);
}

TEST(PixelFactoryTest, CreatePixelClampsTheId) {
    PixelFactory f(InertAssets(), 8, 8);
    SimRandom rnd(5);
    Pixel hi = f.CreatePixel(1, 2, 600, rnd);
    // 600 lies past the end of the table and is pulled back to Immolation; the -4 further down is
    // pulled up to 0.
    EXPECT_EQ(hi.materialId, Id(PixelMaterialId::Immolation));
    // Below the table is material 0, which is no cell: a truly empty one, with no draw.
    const uint32_t before = rnd.state;
    Pixel lo = f.CreatePixel(1, 2, -4, rnd);
    EXPECT_EQ(lo.materialId, 0);
    EXPECT_EQ(lo.hasValue, 0);
    EXPECT_EQ(lo.x, 1);
    EXPECT_EQ(lo.y, 2);
    EXPECT_EQ(rnd.state, before);
    Pixel empty = f.CreatePixel(3, 4, PixelMaterialId::Empty, rnd);
    EXPECT_EQ(empty.hasValue, 0);
    EXPECT_EQ(empty.isBorder, 0);
}

TEST(PixelFactoryTest, CreatePixelDrawCount) {
    // Palette pick + three jitter draws, plus one per flip flag that is set.
    struct Case {
        bool flipX, flipY;
        size_t colors;
        int draws;
    };
    // For example, three colours with both flips set take 1 + 3 + 2 = 6 draws. With no colours the
    // palette pick falls away and the three jitter draws remain.
    const Case cases[] = {{false, false, 3, 4}, {true, false, 3, 5}, {true, true, 3, 6}, {false, false, 0, 3}};
    for (const Case& c : cases) {
        auto assets = InertAssets();
        auto& sand = Asset(assets, PixelMaterialId::Sand);
        sand.flipX = c.flipX;
        sand.flipY = c.flipY;
        sand.colors.assign(c.colors, ColorF{0.2f, 0.4f, 0.6f, 1.0f});
        PixelFactory f(assets, 8, 8);
        SimRandom rnd(777), expected(777);
        f.CreatePixel(0, 0, PixelMaterialId::Sand, rnd);
        // The twin generator is advanced by the expected count alone. A missing or extra draw
        // would shift every random result that follows it, and shows here as a different state.
        for (int i = 0; i < c.draws; ++i) expected.NextState();
        EXPECT_EQ(rnd.state, expected.state) << "flipX " << c.flipX << " flipY " << c.flipY << " colors " << c.colors;
    }
}

TEST(PixelFactoryTest, NoColoursGiveJitteredBlackWithFullAlpha) {
    auto assets = InertAssets();
    Asset(assets, PixelMaterialId::Sand).colors.clear();
    PixelFactory f(assets, 8, 8);
    SimRandom rnd(42);
    for (int i = 0; i < 50; ++i) {
        Pixel p = f.CreatePixel(0, 0, PixelMaterialId::Sand, rnd);
        EXPECT_EQ(p.a, 255);
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.g, p.b);
        // One offset is shared by the three channels and negative results stop at 0, so black
        // turns into a grey from 0 to 14.
        EXPECT_LE(p.r, 14);
    }
}

TEST(PixelFactoryTest, JitterIsTheSameOffsetOnEveryChannel) {
    SimRandom rnd(1234);
    for (int i = 0; i < 200; ++i) {
        // Channels from 100 to 200 stay clear of 0 and 255 under an offset of at most 14. No
        // channel is cut off, so the three differences can be compared exactly.
        Color32 c = PixelFactory::GetColor(Color32{100, 150, 200, 77}, rnd);
        EXPECT_EQ(c.g - 150, c.r - 100);
        EXPECT_EQ(c.b - 200, c.r - 100);
        EXPECT_LE(std::abs(c.r - 100), 14);
        EXPECT_EQ(c.a, 77);
    }
}

TEST(PixelFactoryTest, ColourConversionRoundsHalfToEven) {
    // 0.5 * 255 = 127.5 goes to the even neighbour 128; 1.5 and -1 are clamped to 255 and 0 first.
    EXPECT_EQ(ToColor32({0.5f, 1.5f, -1.0f, 1.0f}), (Color32{128, 255, 0, 255}));
    EXPECT_EQ(ToColor32({0.2f, 0.0f, 1.0f, 0.0f}), (Color32{51, 0, 255, 0}));
}

TEST(PixelFactoryTest, DirectionHelpers) {
    EXPECT_EQ(PixelFactory::DirectionToSignature({1, 1}), 0);
    EXPECT_EQ(PixelFactory::DirectionToSignature({-1, 0}), 3);
    EXPECT_EQ(PixelFactory::SignatureToDirection(7), (int2{0, 1}));
    EXPECT_EQ(PixelFactory::SignatureToDirection(2), (int2{0, -1}));
    EXPECT_EQ(PixelFactory::RotateRight90({0, 1}), (int2{1, 0}));
    EXPECT_EQ(PixelFactory::RotateLeft90({0, 1}), (int2{-1, 0}));
    // A diagonal comes back unchanged; the quarter turns above are for directions along an axis.
    EXPECT_EQ(PixelFactory::RotateLeft90({1, 1}), (int2{1, 1}));
}

TEST(PixelFactoryTest, HslToColor) {
    EXPECT_EQ(PixelFactory::HSLToColor32(0, 1, 0.5f, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(PixelFactory::HSLToColor32(1.0f / 3.0f, 1, 0.5f, 1).g, 255);
    // An alpha of 0.5 becomes 127 here but 128 in ToColor32, so swapping one conversion for the
    // other can change a channel by one.
    EXPECT_EQ(PixelFactory::HSLToColor32(0, 0, 1, 0.5f), (Color32{255, 255, 255, 127}));
}

TEST(PixelFactoryTest, FixedLookups) {
    EXPECT_EQ(PixelFactory::GetElementBirthEntity(Id(PixelMaterialId::Bee)), Id(PixelMaterialId::Honey));
    EXPECT_EQ(PixelFactory::GetElementBirthEntity(Id(PixelMaterialId::Fly)), Id(PixelMaterialId::Fly));
    EXPECT_TRUE(PixelFactory::IsSoil(Id(PixelMaterialId::Mycelium)));
    EXPECT_FALSE(PixelFactory::IsSoil(Id(PixelMaterialId::Rock)));
    EXPECT_TRUE(PixelFactory::IsNeedFood(Id(PixelMaterialId::Fish)));
    EXPECT_EQ(PixelFactory::RandomCollection().back(), PixelMaterialId::FlowerSeed);
    // A material without a conducting colour yields a null pointer, as Water does below, so the
    // pointer is asserted before it is dereferenced.
    ASSERT_NE(PixelFactory::ColorOnConductElectric(Id(PixelMaterialId::LedG)), nullptr);
    EXPECT_EQ(*PixelFactory::ColorOnConductElectric(Id(PixelMaterialId::LedG)), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(PixelFactory::ColorOnConductElectric(Id(PixelMaterialId::Water)), nullptr);
    EXPECT_TRUE(PixelFactory::CanSinkThrough(PixelState::Powder, PixelState::Liquid));
    EXPECT_FALSE(PixelFactory::CanSinkThrough(PixelState::Gas, PixelState::Liquid));
    EXPECT_FALSE(PixelFactory::CanSinkThrough(PixelState::Solid, PixelState::Gas));
}

TEST(PixelFactoryTest, StreamPassAndContentFaultsAreReported) {
    Engine::Log::Capture log;
    auto assets = InertAssets();
    // The two explosion strengths land on different passes: 40 gives the Nuke pass 0, while 20
    // leaves Tnt on pass 1 and is reported.
    Asset(assets, PixelMaterialId::Tnt).explosion = 20;
    Asset(assets, PixelMaterialId::Nuke).explosion = 40;
    Asset(assets, PixelMaterialId::Sand).density = 0;
    BehaviourActionSO create;
    create.type = CustomBehaviourType::Create;
    Row row;
    row.cols[0].actions.push_back(create);
    Asset(assets, PixelMaterialId::Water).customBehaviourArray = {row, Row{}, Row{}};
    PixelFactory f(assets, 8, 8);
    EXPECT_EQ(f.Material(Id(PixelMaterialId::Nuke)).streamPass, 0);
    EXPECT_EQ(f.Material(Id(PixelMaterialId::Tnt)).streamPass, 1);
    EXPECT_TRUE(log.Contains("Wrong Stream Pass Tnt"));
    EXPECT_FALSE(log.Contains("Wrong Stream Pass Nuke"));
    EXPECT_TRUE(log.Contains("Sand: Density should not be zero"));
    EXPECT_TRUE(log.Contains("Water: Action is create but no bi product"));
    // The map has 9 entries although a single cell of the three rows holds an action.
    EXPECT_EQ(f.Material(Id(PixelMaterialId::Water)).methodMap.size(), 9u);
}

}  // namespace
}  // namespace Tessark::Simulator

#include "sim/MetaDataManager.h"
#include "sim/ReactionManager.h"

namespace Tessark::Simulator {
namespace {

TEST(ReactionManagerTest, KeysOrderCombineInputsAndReportDuplicates) {
    Engine::Log::Capture log;
    ReactionSO combine{{ReactType::Combine, PixelMaterialId::Water, PixelMaterialId::Sand, PixelMaterialId::WetSand,
                        PixelMaterialId::Empty, 0.5f}};
    ReactionSO oneWay{{ReactType::OneWay, PixelMaterialId::Water, PixelMaterialId::Sand, PixelMaterialId::Mud,
                       PixelMaterialId::Empty, 0.5f}};
    ReactionSO twin = combine;
    twin.reaction.outputTarget = PixelMaterialId::Rock;
    // twin has the same inputs as combine and so the same key. The clash is logged and the first
    // entry stays, which is why the lookup gives WetSand and not Rock.
    ReactionManager manager({combine, oneWay, twin});
    // Both reactions list Water, then Sand. The combine's inputs are put in ascending order, so
    // either order finds it, while the one-way key keeps them as given.
    EXPECT_EQ(ReactionManager::Key(combine.reaction), "12");
    EXPECT_EQ(ReactionManager::Key(oneWay.reaction), "21");
    EXPECT_TRUE(log.Contains("Reaction key already Exist"));
    Reaction found;
    ASSERT_TRUE(manager.TryGetReaction("12", found));
    EXPECT_EQ(found.outputTarget, PixelMaterialId::WetSand);
    EXPECT_FALSE(manager.TryGetReaction("99", found));
}

TEST(MetaDataManagerTest, ClearsOneOrAllRecords) {
    MetaDataManager meta(300);
    for (auto& m : meta.GrowMetaData) m.growStep = 5;
    // Record 8 is checked as well, to show that clearing one record leaves its neighbour alone.
    meta.ClearGrowDataAt(7);
    EXPECT_EQ(meta.GrowMetaData[7].growStep, 0);
    EXPECT_EQ(meta.GrowMetaData[8].growStep, 5);
    meta.ClearGrowMetaData();
    for (const auto& m : meta.GrowMetaData) ASSERT_EQ(m.growStep, 0);
}

}  // namespace
}  // namespace Tessark::Simulator
