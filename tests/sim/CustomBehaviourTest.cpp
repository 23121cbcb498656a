/*
 * Checks the behaviour tables that tell a pixel material how to move and react, by building tiny
 * worlds and comparing the cells before and after. A test takes inert assets, gives a material its
 * actions through AddAction, and only then hands the assets to a TestWorld and puts pixels in it.
 * Most tests then use RunTable to drive one chosen cell by itself, so nothing else in the world
 * acts; those about falling, gravity and powered behaviour call Step and run the simulation
 * proper. Results are read from two places: the Pixel returned by RunTable, which carries the
 * cell's new position and state, and the world's tiles, which show what happened to its
 * surroundings.
 */
#include <gtest/gtest.h>

#include "TestTables.h"
#include "engine/Log.h"

namespace Tessark::Simulator {
namespace {

using M = PixelMaterialId;
using T = CustomBehaviourType;
using Testing::Asset;
using Testing::InertAssets;
using Testing::TestWorld;

// Appends an action to tile (dx, dy) of a material's table, as authored for upright gravity.
void AddAction(PixelMaterialSO& so, int dx, int dy, T type, std::vector<M> biProducts = {}, float chance = 0,
               std::vector<M> conditions = {}) {
    // With the concrete type cleared, the table is what describes the material. A test that wants
    // both has to set the type after this call or fill the table by hand.
    so.concreteBehaviourType = ConcreteBehaviourType::None;
    // The three rows are made on the first call only, so later calls add to what is there and one
    // tile can hold several actions in call order.
    if (so.customBehaviourArray.empty()) so.customBehaviourArray.resize(3);
    // Both offsets must lie in -1..1. Row 0 is the row below: (0, -1) lands in row 0, column 1,
    // the cell's own tile (0, 0) in row 1, column 1, and (1, 0) in row 1, column 2. The
    // initialiser puts conditions before chance, the reverse of this function's parameters.
    so.customBehaviourArray[static_cast<size_t>(dy + 1)].cols[dx + 1].actions.push_back(
        {type, std::move(biProducts), std::move(conditions), chance});
}

// Runs the cell's normal table on a working copy and writes it back, as the step does.
Pixel RunTable(TestWorld& w, int x, int y, int angle = 0) {
    // This is a copy, so what the table does to the cell itself shows in p first and reaches the
    // world only through UpdatePixel below.
    Pixel p = w.At(x, y);
    auto job = w.Job(7, 1, angle);
    // Passes the normal table explicitly, so a powered behaviour is not considered here; w.rnd is
    // handed on and advances from call to call.
    job.MoveCustom(p, job.MaterialOf(p).methodMap, w.rnd);
    // Without this, tests that look up the cell in the world afterwards would not see its own
    // changes. After a move, p.x and p.y differ from the x and y passed in.
    job.UpdatePixel(p);
    return p;
}

// Water gets three primary moves into the row below and two secondary ones to the sides, with none
// upwards. Left and right are given equally, so tests must accept either side or block one.
std::vector<PixelMaterialSO> LiquidLikeAssets() {
    auto assets = InertAssets();
    auto& water = Asset(assets, M::Water);
    water.pixelState = PixelState::Liquid;
    for (int dx = -1; dx <= 1; ++dx) AddAction(water, dx, -1, T::MovePrimary);
    AddAction(water, -1, 0, T::MoveSecondary);
    AddAction(water, 1, 0, T::MoveSecondary);
    return assets;
}

TEST(CustomBehaviourTest, LiquidLikeTableFallsThenSpreads) {
    auto assets = LiquidLikeAssets();
    TestWorld w(5, 3, assets);
    w.Put(2, 2, M::Water);
    w.Step();
    // Stops the test at once if the water was lost or doubled, since the position checks below
    // would then mean little.
    ASSERT_EQ(w.Count(M::Water), 1);
    int fallenX = -1;
    // From (2, 2) the three tiles below are x = 1, 2 and 3 at y = 1. Which of them is taken is
    // left open, so finding the water in one is enough; -1 means none.
    for (int x = 1; x <= 3; ++x)
        if (w.At(x, 1).materialId == Id(M::Water)) fallenX = x;
    EXPECT_NE(fallenX, -1);

    // A world one row high has nothing below the water, so only the secondary moves remain and it
    // must leave x = 2 for 1 or 3.
    TestWorld floor(5, 1, assets);
    floor.Put(2, 0, M::Water);
    floor.Step();
    EXPECT_EQ(floor.At(2, 0).hasValue, 0);
    EXPECT_TRUE(floor.At(1, 0).materialId == Id(M::Water) || floor.At(3, 0).materialId == Id(M::Water));

    // Rock on both sides and the border below rule out all five moves, so the water has to stay.
    TestWorld boxed(3, 1, assets);
    boxed.Put(0, 0, M::Rock);
    boxed.Put(1, 0, M::Water);
    boxed.Put(2, 0, M::Rock);
    boxed.Step();
    EXPECT_EQ(boxed.At(1, 0).materialId, Id(M::Water));
}

// The rocks at (1, 0) and (1, 2) close two of the three tiles left of the water, leaving (1, 1) as
// the single primary move. Had the table not turned, the water could have dropped to (2, 0)
// instead.
TEST(CustomBehaviourTest, TableTurnsWithGravity) {
    auto assets = LiquidLikeAssets();
    TestWorld w(3, 3, assets);
    w.Put(2, 1, M::Water);
    w.Put(1, 0, M::Rock);
    w.Put(1, 2, M::Rock);
    // Gravity to the left: the three "below" tiles are the column to the left.
    w.Step(7, 1, 2);
    EXPECT_EQ(w.At(1, 1).materialId, Id(M::Water));
}

TEST(CustomBehaviourTest, FlipXMirrorsTheActionsLeftToRight) {
    auto assets = InertAssets();
    AddAction(Asset(assets, M::Sand), -1, 0, T::MovePrimary);
    // The action points to dx = -1, so from x = 1 an unflipped cell goes to 0 and a flipped one to
    // 1 + 1 = 2. The move must leave the flip itself as it was.
    for (uint8_t flip : {0, 1}) {
        TestWorld w(3, 1, assets);
        w.Put(1, 0, M::Sand);
        // Set after Put, so the outcome does not depend on the flip a new pixel starts with.
        w.At(1, 0).flipX = flip;
        Pixel p = RunTable(w, 1, 0);
        EXPECT_EQ(p.x, flip == 1 ? 2 : 0);
        EXPECT_EQ(p.flipX, flip);
    }
}

TEST(CustomBehaviourTest, SupportAllHoldsOnlyWhenEveryCountedTileIsOccupied) {
    auto assets = InertAssets();
    for (int dx = -1; dx <= 1; ++dx) AddAction(Asset(assets, M::Sand), dx, -1, T::SupportAll);
    // The step to the right is the witness: it is open in both rounds, so staying at x = 1 can
    // only come from the support.
    AddAction(Asset(assets, M::Sand), 1, 0, T::MovePrimary);
    for (bool gap : {false, true}) {
        TestWorld w(3, 2, assets);
        for (int x = 0; x < 3; ++x) w.Put(x, 0, M::Rock);
        // One missing corner out of the three counted tiles is enough to end the support, even
        // though the tile straight below is still rock.
        if (gap) w.At(0, 0) = Pixel::Empty(0, 0);
        w.Put(1, 1, M::Sand);
        Pixel p = RunTable(w, 1, 1);
        EXPECT_EQ(p.x, gap ? 2 : 1) << "gap " << gap;
    }
}

// Both tiles hold the same fortified wall and get the same action, so the difference in outcome
// comes from the tile it is aimed at.
TEST(CustomBehaviourTest, ChangeOnTheCentreIgnoresFortificationButNotOnANeighbour) {
    auto assets = InertAssets();
    Asset(assets, M::Wall).fortification = 1;
    AddAction(Asset(assets, M::Wall), 0, 0, T::Change, {M::Ash});
    AddAction(Asset(assets, M::Wall), 1, 0, T::Change, {M::Ash});
    TestWorld w(2, 1, assets);
    w.Put(0, 0, M::Wall);
    w.Put(1, 0, M::Wall);
    // Both walls are made anew each round because the centre has turned to ash. The random state
    // carries on between rounds, so the result is tested over differing draws and not just one.
    for (int i = 0; i < 20; ++i) {
        w.At(1, 0) = w.factory.CreatePixel(1, 0, M::Wall, w.rnd);
        w.At(0, 0) = w.factory.CreatePixel(0, 0, M::Wall, w.rnd);
        Pixel p = RunTable(w, 0, 0);
        EXPECT_EQ(p.materialId, Id(M::Ash));
        EXPECT_EQ(w.At(1, 0).materialId, Id(M::Wall));
    }
}

// An empty condition list accepts whatever occupies the tile. The last case shows that a condition
// can only narrow the choice: naming Empty does not make an empty tile changeable.
TEST(CustomBehaviourTest, ChangeActsOnlyOnAnOccupiedTileThatMeetsItsCondition) {
    struct Case { const char* name; M target; std::vector<M> condition; M after; };
    const Case cases[] = {
        {"empty tile", M::Empty, {}, M::Empty},
        {"occupied", M::Rock, {}, M::Ash},
        {"condition met", M::Rock, {M::Rock}, M::Ash},
        {"condition not met", M::Rock, {M::Sand}, M::Rock},
        {"empty tile, condition of nothing", M::Empty, {M::Empty}, M::Empty},
    };
    for (const Case& c : cases) {
        auto assets = InertAssets();
        AddAction(Asset(assets, M::Acid), 1, 0, T::Change, {M::Ash}, 0, c.condition);
        TestWorld w(2, 1, assets);
        w.Put(0, 0, M::Acid);
        if (c.target != M::Empty) w.Put(1, 0, c.target);
        RunTable(w, 0, 0);
        // Emptiness is judged by hasValue; the material is compared only where a pixel is
        // expected.
        EXPECT_EQ(w.At(1, 0).hasValue != 0, c.after != M::Empty) << c.name;
        if (c.after != M::Empty) {
            EXPECT_EQ(w.At(1, 0).materialId, Id(c.after)) << c.name;
        }
    }
}

TEST(CustomBehaviourTest, HeatingAndCoolingActOnItselfAndOthersButNotItsOwnKind) {
    struct Case { T type; float sign; };
    for (const Case c : {Case{T::Heating, 1.0f}, Case{T::Cooling, -1.0f}}) {
        auto assets = InertAssets();
        // For these two actions the by-product is a number and not a material: it gives the size
        // of the change, here 5. The two side actions have none and fall back to 1, which is what
        // the rock on the left receives.
        AddAction(Asset(assets, M::Heater), 0, 0, c.type, {static_cast<M>(5)});
        AddAction(Asset(assets, M::Heater), 1, 0, c.type);
        AddAction(Asset(assets, M::Heater), -1, 0, c.type);
        TestWorld w(3, 1, assets);
        w.Put(0, 0, M::Rock);
        w.Put(1, 0, M::Heater);
        // This heater is the target of the action at dx = 1 and must stay at 0, as its own kind is
        // passed over. The centre action still works on the acting cell itself.
        w.Put(2, 0, M::Heater);
        Pixel p = RunTable(w, 1, 0);
        EXPECT_FLOAT_EQ(p.temperature, 5 * c.sign) << ToString(c.type);
        EXPECT_FLOAT_EQ(w.At(1, 0).temperature, 5 * c.sign) << ToString(c.type);
        EXPECT_FLOAT_EQ(w.At(2, 0).temperature, 0) << ToString(c.type);
        EXPECT_FLOAT_EQ(w.At(0, 0).temperature, c.sign) << ToString(c.type);
    }
}

// The water goes from 0 to -10, which is under its threshold of -5, so it becomes the material in
// coldMaterials. The ice keeps the -10 that caused the change.
TEST(CustomBehaviourTest, CoolingANeighbourPastItsColdThresholdFreezesIt) {
    auto assets = InertAssets();
    AddAction(Asset(assets, M::Freezer), 1, 0, T::Cooling, {static_cast<M>(10)});
    auto& water = Asset(assets, M::Water);
    water.coldMaterials = {M::Ice};
    water.belowAggregateTemperature = -5;
    TestWorld w(2, 1, assets);
    w.Put(0, 0, M::Freezer);
    w.Put(1, 0, M::Water);
    RunTable(w, 0, 0);
    EXPECT_EQ(w.At(1, 0).materialId, Id(M::Ice));
    EXPECT_FLOAT_EQ(w.At(1, 0).temperature, -10);
}

TEST(CustomBehaviourTest, SelfCreateFillsOnlyAnEmptyTileWithItsOwnMaterial) {
    struct Case { const char* name; bool occupied; };
    for (const Case c : {Case{"empty", false}, Case{"occupied", true}}) {
        auto assets = InertAssets();
        AddAction(Asset(assets, M::Virus), 1, 0, T::SelfCreate);
        AddAction(Asset(assets, M::Virus), -1, 0, T::SelfCreate);  // the border: nothing made
        TestWorld w(2, 1, assets);
        w.Put(0, 0, M::Virus);
        if (c.occupied) w.Put(1, 0, M::Rock);
        RunTable(w, 0, 0);
        // The tile is occupied in both cases, so the material is what tells a new copy from a rock
        // left alone.
        EXPECT_EQ(w.At(1, 0).materialId, Id(c.occupied ? M::Rock : M::Virus)) << c.name;
        EXPECT_EQ(w.At(1, 0).hasValue, 1) << c.name;
        EXPECT_EQ(w.At(0, 0).materialId, Id(M::Virus)) << c.name;
    }
}

// One Reflect action to the right is expected to turn both flipX and flipY, though it looks along
// one axis only. The cell's own kind, powder and the border count as obstacles just as solid rock
// does.
TEST(CustomBehaviourTest, ReflectTurnsAFlippingCellOnlyAtWhatStopsIt) {
    struct Case { const char* name; M what; bool border; bool flips; uint8_t flipped; };
    auto powderAssets = [] {
        auto assets = InertAssets();
        Asset(assets, M::Sand).pixelState = PixelState::Powder;
        return assets;
    };
    const Case cases[] = {
        {"empty", M::Empty, false, true, 0},       {"solid", M::Rock, false, true, 1},
        {"border", M::Empty, true, true, 1},       {"own kind", M::Flash, false, true, 1},
        {"powder", M::Sand, false, true, 1},       {"not a flipper", M::Rock, false, false, 0},
    };
    for (const Case& c : cases) {
        auto assets = powderAssets();
        AddAction(Asset(assets, M::Flash), 1, 0, T::Reflect);
        // On the asset, flipX and flipY say whether the material may flip; on the pixel they hold
        // its current state. The last case forbids flipping and so stays at 0 even against rock.
        Asset(assets, M::Flash).flipX = c.flips;
        Asset(assets, M::Flash).flipY = c.flips;
        // A world one tile wide puts the border where the neighbour would be.
        TestWorld w(c.border ? 1 : 2, 1, assets);
        w.Put(0, 0, M::Flash);
        w.At(0, 0).flipX = 0;
        w.At(0, 0).flipY = 0;
        if (!c.border && c.what != M::Empty) w.Put(1, 0, c.what);
        Pixel p = RunTable(w, 0, 0);
        EXPECT_EQ(p.flipX, c.flipped) << c.name;
        EXPECT_EQ(p.flipY, c.flipped) << c.name;
    }
}

// At the centre the cell is pulled from 80 back to 37. Aimed at the side, the action changes
// neither cell, so the neighbour of the same material reads 80 in both cases.
TEST(CustomBehaviourTest, KeepTempHoldsTheStartTemperatureOnlyFromTheCentreTile) {
    struct Case { const char* name; int dx; float kept; };
    for (const Case c : {Case{"centre", 0, 37.0f}, Case{"side", 1, 80.0f}}) {
        auto assets = InertAssets();
        Asset(assets, M::Body).startTemperature = 37;
        AddAction(Asset(assets, M::Body), c.dx, 0, T::KeepTemp);
        TestWorld w(2, 1, assets);
        w.Put(0, 0, M::Body);
        w.At(0, 0).temperature = 80;
        w.Put(1, 0, M::Body);
        w.At(1, 0).temperature = 80;
        Pixel p = RunTable(w, 0, 0);
        EXPECT_FLOAT_EQ(p.temperature, c.kept) << c.name;
        EXPECT_FLOAT_EQ(w.At(1, 0).temperature, 80) << c.name;
    }
}

// The cell starts at (1, 1), so "diagonal" aims at (2, 2) and "below left" at (0, 0). Each case
// that ends in false departs from the first one in a single respect, which names the rule that
// stopped it.
TEST(CustomBehaviourTest, DeleteTargetAndSelfTakesOnlyADiagonalStrangerItIsAllowedTo) {
    struct Case { const char* name; int dx, dy; M target; bool ignored; float fortification; std::vector<M> condition; bool deleted; };
    const Case cases[] = {
        {"diagonal", 1, 1, M::Rock, false, 0, {}, true},
        {"below left", -1, -1, M::Rock, false, 0, {}, true},
        {"beside", 1, 0, M::Rock, false, 0, {}, false},
        {"above", 0, 1, M::Rock, false, 0, {}, false},
        {"own kind", 1, 1, M::Antimatter, false, 0, {}, false},
        {"ignored", 1, 1, M::Rock, true, 0, {}, false},
        {"fortified", 1, 1, M::Rock, false, 1, {}, false},
        {"condition met", 1, 1, M::Rock, false, 0, {M::Rock}, true},
        {"condition not met", 1, 1, M::Rock, false, 0, {M::Sand}, false},
    };
    for (const Case& c : cases) {
        auto assets = InertAssets();
        AddAction(Asset(assets, M::Antimatter), c.dx, c.dy, T::DeleteTargetAndSelf, {}, 0, c.condition);
        if (c.ignored) Asset(assets, M::Antimatter).ignoreElements = {c.target};
        Asset(assets, c.target).fortification = c.fortification;
        TestWorld w(3, 3, assets);
        w.Put(1, 1, M::Antimatter);
        w.Put(1 + c.dx, 1 + c.dy, c.target);
        Pixel p = RunTable(w, 1, 1);
        // Deletion takes both cells or neither: the working copy, its tile and the target share
        // one expected flag.
        EXPECT_EQ(p.hasValue == 0, c.deleted) << c.name;
        EXPECT_EQ(w.At(1, 1).hasValue == 0, c.deleted) << c.name;
        EXPECT_EQ(w.At(1 + c.dx, 1 + c.dy).hasValue == 0, c.deleted) << c.name;
    }
}

TEST(CustomBehaviourTest, EachMoveLeavesItsOwnKindOfTrailBeforeTheGeneralOne) {
    struct Case {
        const char* name;
        T specific;      // the move-specific trail, besides a general LeaveBehind of smoke
        bool falls;      // the fall (primary) is open; else only the side step (secondary)
        M left;
    };
    const Case cases[] = {
        {"primary trail on a fall", T::LeaveWhenMovePrimary, true, M::Ash},
        {"primary trail ignored on a side step", T::LeaveWhenMovePrimary, false, M::Smoke},
        {"secondary trail on a side step", T::LeaveWhenMoveSecondary, false, M::Ash},
        {"secondary trail ignored on a fall", T::LeaveWhenMoveSecondary, true, M::Smoke},
    };
    for (const Case& c : cases) {
        auto assets = InertAssets();
        auto& ember = Asset(assets, M::Ember);
        // The general trail is added before the specific one, yet ash must win whenever the
        // specific trail fits the move. Smoke is what remains when it does not.
        AddAction(ember, 0, 0, T::LeaveBehind, {M::Smoke});
        AddAction(ember, 0, 0, c.specific, {M::Ash});
        AddAction(ember, 0, -1, T::MovePrimary);
        AddAction(ember, 1, 0, T::MoveSecondary);
        TestWorld w(2, 2, assets);
        w.Put(0, 1, M::Ember);
        // With rock below, the primary move is closed and the cell steps from (0, 1) to (1, 1);
        // otherwise it falls to (0, 0).
        if (!c.falls) w.Put(0, 0, M::Rock);
        Pixel p = RunTable(w, 0, 1);
        EXPECT_EQ(p.x, c.falls ? 0 : 1) << c.name;
        EXPECT_EQ(p.y, c.falls ? 0 : 1) << c.name;
        EXPECT_EQ(w.At(0, 1).materialId, Id(c.left)) << c.name;
        EXPECT_EQ(w.At(0, 1).hasValue, 1) << c.name;
    }
}

TEST(CustomBehaviourTest, MixChangeColorAndRotateOnlyTakeTheirChanceDraw) {
    auto assets = InertAssets();
    for (T type : {T::Mix, T::ChangeColor, T::Rotate}) AddAction(Asset(assets, M::Sand), 0, 0, type, {M::Ash}, 0.5f);
    TestWorld w(3, 3, assets);
    w.Put(1, 1, M::Sand);
    const Pixel before = w.At(1, 1);
    // A copy of the generator is advanced by three draws, one for each action, and must end in the
    // same state as the real one. One draw more or less would shift the random results of
    // everything that runs later.
    SimRandom expected = w.rnd;
    for (int i = 0; i < 3; ++i) expected.NextFloat();
    Pixel p = RunTable(w, 1, 1);
    EXPECT_EQ(w.rnd.state, expected.state);
    EXPECT_EQ(p.materialId, before.materialId);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(p.GetColor(), before.GetColor());
}

TEST(CustomBehaviourTest, MovementListOverflowIsClampedAndLoggedOnce) {
    auto assets = InertAssets();
    // Twenty moves into the same tile overfill the movement list. The cell must still fall, so the
    // entries that fit remain usable.
    for (int i = 0; i < 20; ++i) AddAction(Asset(assets, M::Sand), 0, -1, T::MovePrimary);
    // Declared outside the loop so that it gathers the messages of both rounds. A warning repeated
    // for the second world would bring the count to 2.
    Engine::Log::Capture capture;
    for (int round = 0; round < 2; ++round) {
        TestWorld w(1, 2, assets);
        w.Put(0, 1, M::Sand);
        Pixel p = RunTable(w, 0, 1);
        EXPECT_EQ(p.y, 0);
    }
    int logged = 0;
    // Counts by a piece of the message text, so rewording that log line means changing it here
    // too.
    for (const auto& m : capture.Messages()) logged += m.find("movement list") != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 1);
}

TEST(CustomBehaviourTest, ExplodeConsumesTheCellUnlessFortifiedAndBombsAreSilent) {
    auto assets = InertAssets();
    for (M id : {M::Bomb, M::Tnt}) {
        Asset(assets, id).explosion = 7;
        AddAction(Asset(assets, id), 0, 0, T::Explode, {M::Smoke});
    }
    // Two separate rules are tested at once: fortification lets the Tnt survive its own explosion,
    // while being a Bomb decides which sound flag is set. Both must still scatter smoke.
    Asset(assets, M::Tnt).fortification = 1;
    for (M id : {M::Bomb, M::Tnt}) {
        TestWorld w(15, 15, assets);
        w.Put(7, 7, id);
        Pixel p = RunTable(w, 7, 7);
        const bool bomb = id == M::Bomb;
        EXPECT_EQ(p.hasValue, bomb ? 0 : 1);
        EXPECT_EQ(w.sounds[0].hasBomb, bomb ? 1 : 0);
        EXPECT_EQ(w.sounds[0].hasExplosion, bomb ? 0 : 1);
        EXPECT_GT(w.Count(M::Smoke), 0);
    }
}

TEST(CustomBehaviourTest, SmashIntoNothingClearsTheTargetUnlessFortified) {
    struct Case { float fortification; bool cleared; };
    for (const Case c : {Case{0.0f, true}, Case{1.0f, false}}) {
        auto assets = InertAssets();
        AddAction(Asset(assets, M::Hail), 1, 0, T::Smash);
        // Breaking into Empty has to leave a truly empty tile.
        Asset(assets, M::Glass).breakIntoElements = {M::Empty};
        Asset(assets, M::Glass).fortification = c.fortification;
        TestWorld w(3, 1, assets);
        w.Put(1, 0, M::Hail);
        w.Put(2, 0, M::Glass);
        RunTable(w, 1, 0);
        EXPECT_EQ(w.At(2, 0).hasValue == 0, c.cleared) << c.fortification;
        // Rules out a half-cleared tile that still counts as occupied while its material is 0.
        EXPECT_FALSE(w.At(2, 0).hasValue != 0 && w.At(2, 0).materialId == 0);
    }
}

// The cell swaps from (1, 1) down to (1, 0), but the delete and create still hit (2, 1) and (0,
// 1). Offsets are therefore taken from the tile where the cell started, not from the one it ends
// on.
TEST(CustomBehaviourTest, SwapDeleteAndCreateActOnTheirTiles) {
    auto assets = InertAssets();
    auto& acid = Asset(assets, M::Acid);
    AddAction(acid, 0, -1, T::Swap);
    AddAction(acid, 1, 0, T::Delete);
    AddAction(acid, -1, 0, T::Create, {M::AcidGas});
    TestWorld w(3, 2, assets);
    w.Put(1, 1, M::Acid);
    w.At(1, 1).temperature = 42;
    w.Put(1, 0, M::Water);
    w.Put(2, 1, M::Rock);
    Pixel p = RunTable(w, 1, 1);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(w.At(1, 0).materialId, Id(M::Acid));
    EXPECT_EQ(w.At(1, 1).materialId, Id(M::Water));
    EXPECT_EQ(w.At(2, 1).hasValue, 0);
    EXPECT_EQ(w.At(0, 1).materialId, Id(M::AcidGas));
    // The gas takes over the temperature of the acid that made it.
    EXPECT_FLOAT_EQ(w.At(0, 1).temperature, 42);
}

TEST(CustomBehaviourTest, SwapTakesOnlyAnOccupiedTileThatMeetsItsConditionAndGivesWay) {
    struct Case { const char* name; M above; std::vector<M> condition; float fortification; bool swapped; };
    const Case cases[] = {
        {"water", M::Water, {}, 0, true},
        {"empty", M::Empty, {}, 0, false},
        {"condition met", M::Water, {M::Water}, 0, true},
        {"condition not met", M::Water, {M::Oil}, 0, false},
        {"fortified", M::Water, {}, 1, false},
    };
    for (const Case& c : cases) {
        auto assets = InertAssets();
        // The swap is aimed upwards, so a swapped cell ends at y = 1 with the water in its old
        // place, and a refused one stays at y = 0.
        AddAction(Asset(assets, M::Acid), 0, 1, T::Swap, {}, 0, c.condition);
        Asset(assets, M::Water).fortification = c.fortification;
        TestWorld w(1, 2, assets);
        w.Put(0, 0, M::Acid);
        if (c.above != M::Empty) w.Put(0, 1, c.above);
        Pixel p = RunTable(w, 0, 0);
        EXPECT_EQ(p.y, c.swapped ? 1 : 0) << c.name;
        EXPECT_EQ(w.At(0, 0).materialId, Id(c.swapped ? M::Water : M::Acid)) << c.name;
    }
}

// The shape of each world picks the move: one column leaves only the fall, one row only the side
// step. The change to ash must follow the side step alone, while smoke is left behind either way.
TEST(CustomBehaviourTest, LeaveBehindAndChangeAfterSecondaryMove) {
    auto assets = InertAssets();
    auto& ember = Asset(assets, M::Ember);
    AddAction(ember, 0, 0, T::LeaveBehind, {M::Smoke});
    AddAction(ember, 0, 0, T::ChangeAfterMoveSecondary, {M::Ash});
    AddAction(ember, 1, 0, T::MoveSecondary);
    AddAction(ember, 0, -1, T::MovePrimary);

    TestWorld falls(1, 2, assets);
    falls.Put(0, 1, M::Ember);
    Pixel p = RunTable(falls, 0, 1);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.materialId, Id(M::Ember));
    EXPECT_EQ(falls.At(0, 1).materialId, Id(M::Smoke));

    TestWorld slides(2, 1, assets);
    slides.Put(0, 0, M::Ember);
    p = RunTable(slides, 0, 0);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.materialId, Id(M::Ash));
    // The trail is the LeaveBehind material, not the ash the cell has turned into.
    EXPECT_EQ(slides.At(0, 0).materialId, Id(M::Smoke));
}

TEST(CustomBehaviourTest, HeldCellsDoNotMove) {
    struct Case {
        const char* name;
        T holder;
        std::vector<M> biProducts;
    };
    // SupportAny is satisfied by the rock without naming it, whereas Stick needs the rock in its
    // by-product list. The tile below is open, so only the holder can keep the cell at y = 1.
    for (const Case& c : {Case{"SupportAny", T::SupportAny, {}}, Case{"Stick", T::Stick, {M::Rock}}}) {
        auto assets = InertAssets();
        AddAction(Asset(assets, M::Slime), 1, 0, c.holder, c.biProducts);
        AddAction(Asset(assets, M::Slime), 0, -1, T::MovePrimary);
        TestWorld w(2, 2, assets);
        w.Put(0, 1, M::Slime);
        w.Put(1, 1, M::Rock);
        Pixel p = RunTable(w, 0, 1);
        EXPECT_EQ(p.y, 1) << c.name;
    }
}

// The by-products of Stick list the materials it clings to. Being listed is not enough: the cell's
// own kind, an ignored element and an empty tile do not hold it, and an empty list holds to
// nothing.
TEST(CustomBehaviourTest, StickHoldsOnlyToItsOwnMaterialUnlessIgnored) {
    struct Case { const char* name; M neighbour; bool ignored; std::vector<M> list; bool held; };
    const Case cases[] = {
        {"its material", M::Rock, false, {M::Rock}, true},
        {"another material", M::Sand, false, {M::Rock}, false},
        {"ignored", M::Rock, true, {M::Rock}, false},
        {"own kind", M::Slime, false, {M::Slime}, false},
        {"nothing beside", M::Empty, false, {M::Empty}, false},
        {"no material named", M::Rock, false, {}, false},
    };
    for (const Case& c : cases) {
        auto assets = InertAssets();
        AddAction(Asset(assets, M::Slime), 1, 0, T::Stick, c.list);
        AddAction(Asset(assets, M::Slime), 0, -1, T::MovePrimary);
        if (c.ignored) Asset(assets, M::Slime).ignoreElements = {c.neighbour};
        TestWorld w(2, 2, assets);
        w.Put(0, 1, M::Slime);
        if (c.neighbour != M::Empty) w.Put(1, 1, c.neighbour);
        Pixel p = RunTable(w, 0, 1);
        EXPECT_EQ(p.y, c.held ? 1 : 0) << c.name;
    }
}

TEST(CustomBehaviourTest, CloneOnTouchLearnsThenCopies) {
    auto assets = InertAssets();
    // The right tile is added first on purpose: tiles are taken by their place in the table, not
    // in the order of these calls. Were the right one handled first, the cloner would have nothing
    // learned to copy yet.
    AddAction(Asset(assets, M::Cloner), 1, 0, T::CloneOnTouch);
    AddAction(Asset(assets, M::Cloner), -1, 0, T::CloneOnTouch);
    TestWorld w(3, 1, assets);
    w.Put(1, 0, M::Cloner);
    w.Put(0, 0, M::Salt);
    w.At(0, 0).temperature = 30;
    // The left tile comes first: it learns there and copies into the empty right tile.
    Pixel p = RunTable(w, 1, 0);
    EXPECT_EQ(p.clone, Id(M::Salt));
    // Learning also takes the temperature, so the cloner and the copy both end at the salt's 30.
    EXPECT_FLOAT_EQ(p.temperature, 30);
    EXPECT_EQ(w.At(2, 0).materialId, Id(M::Salt));
    EXPECT_FLOAT_EQ(w.At(2, 0).temperature, 30);
}

TEST(CustomBehaviourTest, ElectrifyChargesAConductorAndFlipTogglesOnlyWhenTheMaterialFlips) {
    auto assets = InertAssets();
    Asset(assets, M::Wire).electricConductivity = 1;
    AddAction(Asset(assets, M::Battery), 1, 0, T::Electrify);
    AddAction(Asset(assets, M::Battery), 0, 0, T::FlipX);
    AddAction(Asset(assets, M::Battery), 0, 0, T::FlipY);
    // Only flipY is allowed for the battery, so of the two flip actions at the centre FlipY turns
    // 0 into 1 and FlipX leaves 0 alone.
    Asset(assets, M::Battery).flipY = true;
    TestWorld w(2, 1, assets);
    w.Put(0, 0, M::Battery);
    w.At(0, 0).flipX = 0;
    w.At(0, 0).flipY = 0;
    w.Put(1, 0, M::Wire);
    Pixel p = RunTable(w, 0, 0);
    EXPECT_FLOAT_EQ(w.At(1, 0).electricCharge, 1.0f);
    EXPECT_EQ(p.flipX, 0);
    EXPECT_EQ(p.flipY, 1);
}

// A charged cell runs its powered behaviour instead of its normal one: the powered concrete
// type when it has one, else the powered table; uncharged, or with neither, the normal one.
TEST(CustomBehaviourTest, AChargedCellRunsItsPoweredBehaviour) {
    struct Case { const char* name; bool charged, poweredType, poweredTable; bool fell, smoked; };
    const Case cases[] = {
        {"uncharged", false, true, true, false, false},
        {"charged, powered table", true, false, true, false, true},
        {"charged, powered type first", true, true, true, true, false},
        {"charged, nothing powered", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        auto assets = InertAssets();
        auto& bulb = Asset(assets, M::LightBulb);
        // The normal behaviour is Solid, so a bulb that neither falls nor makes smoke has run its
        // normal one.
        bulb.concreteBehaviourType = ConcreteBehaviourType::Solid;
        if (c.poweredType) bulb.poweredConcreteBehaviourType = ConcreteBehaviourType::Powder;
        if (c.poweredTable) {
            // Filled by hand because AddAction writes to the normal table and would clear the
            // Solid type set above. Row 2, column 1 is the tile straight above, so the smoke
            // appears at (0, 2).
            bulb.customBehaviourWhenPoweredArray.resize(3);
            bulb.customBehaviourWhenPoweredArray[2].cols[1].actions.push_back({T::Create, {M::Smoke}, {}, 0});
        }
        TestWorld w(1, 3, assets);
        w.Put(0, 1, M::LightBulb);
        if (c.charged) w.At(0, 1).electricCharge = 1;
        // A full step is needed here, because RunTable goes straight to the normal table and would
        // skip the choice being tested.
        w.Step();
        EXPECT_EQ(w.At(0, 0).materialId == Id(M::LightBulb), c.fell) << c.name;
        // In the third case the powered type makes the bulb fall and no smoke may appear, so the
        // powered table must not run in addition.
        EXPECT_EQ(w.At(0, 2).materialId == Id(M::Smoke), c.smoked) << c.name;
    }
}

}  // namespace
}  // namespace Tessark::Simulator
