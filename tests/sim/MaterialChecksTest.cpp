/*
 * Plants faults in a table of harmless material assets, runs the checker on it and looks for the
 * expected text in the problems it returns. A fault must be reported under its own material's file
 * name, and near misses that are allowed must stay silent. The faults of a test share one table,
 * which also shows that one fault does not hide the next. The last test runs the checker on the
 * real content folder and expects an empty list.
 */
#include <gtest/gtest.h>

#include "TestTables.h"
#include "sim/MaterialChecks.h"
#include "sim/MaterialLoader.h"

namespace Tessark::Simulator {
namespace {

using Testing::Asset;

// Matches by substring, so a test can give just the start of a message or a bare file name. An
// empty list gives false.
bool Reports(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

TEST(MaterialChecksTest, ReportsEachFaultWithItsFile) {
    auto a = Testing::InertAssets();
    Asset(a, PixelMaterialId::Sand).density = 0;
    Asset(a, PixelMaterialId::Tnt).explosion = 15;
    Asset(a, PixelMaterialId::Nuke).explosion = 40;  // weapons may reach further
    auto& ice = Asset(a, PixelMaterialId::Ice);
    auto& water = Asset(a, PixelMaterialId::Water);
    // The two thresholds overlap: at 3 degrees water is below 5 and freezes, while the ice is
    // above 0 and melts again, so a cell would flip back and forth.
    ice.hotMaterials = {PixelMaterialId::Water};
    ice.upperAggregateTemperature = 0;
    water.coldMaterials = {PixelMaterialId::Ice};
    water.belowAggregateTemperature = 5;  // water colder than 5 freezes, ice warmer than 0 melts
    Row many;
    // Sixteen actions in the first row are one more than the 15 allowed. The other two rows are
    // empty but keep the array at three rows.
    for (int i = 0; i < 16; ++i) many.cols[0].actions.push_back({CustomBehaviourType::MovePrimary, {}, {}, 0});
    Asset(a, PixelMaterialId::Slime).customBehaviourArray = {many, Row{}, Row{}};
    // Wood meeting Rock leaves Wood and Rock, so the reaction changes nothing.
    ReactionInfo idle;
    idle.target = PixelMaterialId::Rock;
    idle.elem1 = PixelMaterialId::Wood;
    idle.elem2 = PixelMaterialId::Rock;
    Asset(a, PixelMaterialId::Wood).reactions = {idle};

    const auto problems = CheckMaterialAssets(a);
    EXPECT_TRUE(Reports(problems, "materials/Sand.json: density must be above 0"));
    EXPECT_TRUE(Reports(problems, "materials/Tnt.json: explosion 15"));
    EXPECT_FALSE(Reports(problems, "Nuke.json"));
    EXPECT_TRUE(Reports(problems, "materials/Ice.json: Water turns back into it above"));
    EXPECT_TRUE(Reports(problems, "materials/Slime.json: customBehaviourArray adds more than 15"));
    EXPECT_TRUE(Reports(problems, "materials/Wood.json: reaction with Rock always applies"));
}

TEST(MaterialChecksTest, ReportsDensitiesOutsideTheirStateAndLookAlikesAPlayerCompares) {
    auto a = Testing::InertAssets();
    const ColorF orange{1.0f, 0.5f, 0.1f, 1.0f};
    // All of these get one palette, so the groups decide what is reported. GrassSeed is named for
    // both WheatSeed and MushroomSpore, so a group is held against one member.
    for (PixelMaterialId id : {PixelMaterialId::MoltenGold, PixelMaterialId::MoltenSilver, PixelMaterialId::RainCloud,
                               PixelMaterialId::ThunderCloud, PixelMaterialId::Sand, PixelMaterialId::Dirt,
                               PixelMaterialId::ColdBomb, PixelMaterialId::HotBomb, PixelMaterialId::SaltIce,
                               PixelMaterialId::FrozenMeat, PixelMaterialId::HeatRay, PixelMaterialId::FreezeRay,
                               PixelMaterialId::LiquidOxygen, PixelMaterialId::LiquidNitrogen, PixelMaterialId::AcidGas,
                               PixelMaterialId::SodiumGas, PixelMaterialId::Antifire, PixelMaterialId::Antigas,
                               PixelMaterialId::Bomb, PixelMaterialId::GrassSeed, PixelMaterialId::WheatSeed,
                               PixelMaterialId::MushroomSpore})
        Asset(a, id).colors = {orange};
    Asset(a, PixelMaterialId::LedR).colors = {{1.0f, 0.0f, 0.0f, 1.0f}};  // the same as when lit
    Asset(a, PixelMaterialId::Steam).pixelState = PixelState::Gas;
    Asset(a, PixelMaterialId::Steam).density = 1000;  // a gas as heavy as water
    // A density of 13500 is allowed for a liquid, so the liquid range must not stop near water's
    // 1000.
    Asset(a, PixelMaterialId::Mercury).pixelState = PixelState::Liquid;
    Asset(a, PixelMaterialId::Mercury).density = 13500;

    const auto problems = CheckMaterialAssets(a);
    EXPECT_TRUE(Reports(problems, "materials/MoltenSilver.json: same palette as MoltenGold"));
    EXPECT_TRUE(Reports(problems, "materials/ThunderCloud.json: same palette as RainCloud"));
    EXPECT_FALSE(Reports(problems, "materials/Dirt.json: same palette"));  // not a compared group
    EXPECT_TRUE(Reports(problems, "materials/ColdBomb.json: same palette as Bomb"));  // a bomb is one of the bombs
    EXPECT_TRUE(Reports(problems, "materials/WheatSeed.json: same palette as GrassSeed"));
    EXPECT_TRUE(Reports(problems, "materials/MushroomSpore.json: same palette as GrassSeed"));  // a spore is a seed
    EXPECT_TRUE(Reports(problems, "materials/SaltIce.json: same palette as FrozenMeat"));
    EXPECT_TRUE(Reports(problems, "materials/FreezeRay.json: same palette as HeatRay"));
    EXPECT_TRUE(Reports(problems, "materials/LiquidNitrogen.json: same palette as LiquidOxygen"));
    EXPECT_TRUE(Reports(problems, "materials/SodiumGas.json: same palette as AcidGas"));
    EXPECT_TRUE(Reports(problems, "materials/Antigas.json: same palette as Antifire"));
    EXPECT_TRUE(Reports(problems, "materials/LedR.json: lit colour looks like"));
    EXPECT_TRUE(Reports(problems, "materials/Steam.json: density"));
    EXPECT_FALSE(Reports(problems, "Mercury.json: density"));
}

TEST(MaterialChecksTest, ShippedContentHasNoProblems) {
    auto assets = LoadMaterialAssets(TESSARK_CONTENT_DIR);
    // Reading the value of a failed load is undefined, so the test has to stop here on an error.
    ASSERT_TRUE(assets.has_value()) << assets.error();
    const auto problems = CheckMaterialAssets(*assets);
    // One failure per problem lists all faults of the content in a single run.
    for (const auto& p : problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace Tessark::Simulator
